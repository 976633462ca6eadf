// The news tools as desktop dialogs: the connect time dialog minimised into the main window
// and restored from the task list, the keys of the connect and header review dialogs, the
// review's full-screen layout and its entry dialog's help, and the forum list's "E-MAIL" pairs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "datafile/data_sources.h"
#include "dialogs/box_driver.h"
#include "dialogs/entry_dialog.h"
#include "news/connect_data.h"
#include "news/connect_dialog.h"
#include "news/forum_list.h"
#include "news/header_review_dialog.h"
#include "news_fixture.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "platform/window_list.h"
#include "shell/testing/headless_program.h"

namespace news {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using platform::testing::charInput;
using platform::testing::Key;
using platform::testing::keyInput;
using platform::testing::press;
using platform::testing::processPending;
using shell::testing::HeadlessProgram;
using newstest::spill;

// Commands the dialog is given, swallowed so that none of them acts.
std::vector<std::uint16_t> seenCommands;
WindowProc spiedProc = nullptr;
MResult CommandSpy(WindowHandle w, MsgId m, MParam a, MParam b) {
  if (m == msg::Command) {
    seenCommands.push_back(lowWord(a));
    return 0;
  }
  return spiedProc(w, m, a, b);
}

struct KeyCase {
  KeyInput key;
  std::uint16_t command;
};
const std::vector<KeyCase> kHelpKeys = {
    {charInput('?', {.alt = true}), 998}, {charInput('/', {.alt = true}), 998}, {charInput('?', {.ctrl = true}), 998},
    {charInput('/', {.ctrl = true}), 998}, {keyInput(Key::F1), 998},
};

// Each key from the focus control of `d`; the commands that reached the dialog.
std::vector<std::uint16_t> commandsOf(WindowHandle d, std::uint16_t focusId, const std::vector<KeyCase>& keys) {
  seenCommands.clear();
  spiedProc = subclassWindow(d, CommandSpy);
  setFocus(dialogItem(d, focusId));
  for (const KeyCase& k : keys) press(k.key);
  subclassWindow(d, spiedProc);
  return seenCommands;
}
std::vector<std::uint16_t> expectedOf(const std::vector<KeyCase>& keys) {
  std::vector<std::uint16_t> out;
  for (const KeyCase& k : keys) out.push_back(k.command);
  return out;
}

class NewsTools : public newstest::TempDir {
 protected:
  // The program over a data file built from our sources with `mail` as its "E-MAIL" packet.
  void start(const datafile::Bytes& mail, bool withSoup = true) {
    const fs::path programDir = root / "program";
    fs::create_directories(programDir);
    std::string error;
    std::optional<datafile::DataSources> sources = datafile::readDataSources(ORVELLO_DATA_SOURCES, &error);
    ASSERT_TRUE(sources) << error;
    for (datafile::SourcePacket& p : sources->packets)
      if (p.name == kMailPacket) p.data = mail;
    const auto image = datafile::buildDataFileImage(*sources, datafile::kShippedPacketSlots, &error);
    ASSERT_TRUE(image) << error;
    std::ofstream(programDir / "PENSIRO.DAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(image->data()), std::streamsize(image->size()));
    std::ofstream(programDir / "PENSIRO.INI") << "[ORVELL]\nNewsrcFile=" << (root / "newsrc").string()
                                              << "\nRequestFile=" << (root / "requests").string() << "\n";
    if (withSoup) setenv("SOUPFILES", dir.c_str(), 1);
    else unsetenv("SOUPFILES");
    unsetenv("ETC");
    shell::testing::HeadlessSetup setup = shell::testing::setupIn(programDir);
    setup.adjust = [](shell::ProgramOptions& o) {
      o.createHelp = true;
      o.helpLibrary = ORVELLO_SHIPPED_HLP;
    };
    program = std::make_unique<HeadlessProgram>(setup);
    ASSERT_TRUE(program->startAndWaitRunning());
  }
  void TearDown() override {
    if (program) {
      program->beginShutdown();
      const shell::ProgramResult r = program->finish();
      EXPECT_EQ(r.code, 0);
      EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << r.poolAtEnd.blocks.size() << " pool blocks left";
    }
    unsetenv("SOUPFILES");
    TempDir::TearDown();
  }
  template <class F> auto onMain(F f) { return program->onMain(f); }
  std::uint16_t helpShown() { return lastHelpPanel(program->context().helpInstance); }
  static SwitchEntry entryOf(WindowHandle d) {
    for (const SwitchEntry& e : switchEntries())
      if (e.window == d) return e;
    return {};
  }
  std::unique_ptr<HeadlessProgram> program;
};

TEST_F(NewsTools, ConnectDialogMinimisesIntoTheMainWindowAndRestoresCentred) {
  ASSERT_NO_FATAL_FAILURE(start({}));
  const WindowHandle main = program->mainWindow();
  const WindowHandle d = onMain([&] { return openConnectDialog(program->context()); });
  ASSERT_NE(d, 0u);
  auto* r = windowPtr<CONNECTDATA>(d, 0);
  EXPECT_EQ(entryOf(d).title, "Internet Connect Time");
  // The default font (7 wide, 16 high) on 1024 x 768: 585 x 384 units, the dialog 300 x 200.
  EXPECT_EQ(r->xRestore, 142);
  EXPECT_EQ(r->yRestore, 92);
  EXPECT_EQ(windowRect(d), (Rect{142, 92, 300, 200}));

  onMain([&] {
    setWindowRect(d, {10, 10, 300, 200});  // the user moved it
    postSysCommand(d, sc::Minimize);
    processPending();
    return 0;
  });
  EXPECT_EQ(windowState(d), WindowState::Minimized);
  EXPECT_EQ(parentOf(d), main) << "an icon inside the main window";
  EXPECT_TRUE(isWindowVisible(d));
  EXPECT_EQ(onMain([] { return focusWindow(); }), main);
  EXPECT_EQ(r->fInTransition, 0u);

  // While one change is under way another is not started.
  onMain([&] {
    r->fInTransition = 1;
    sendMessage(d, msg::SysCommand, sc::Restore, 0);
    r->fInTransition = 0;
    return 0;
  });
  EXPECT_EQ(windowState(d), WindowState::Minimized);
  EXPECT_EQ(parentOf(d), main);

  // The task list restores it as a desktop window at the centre again.
  onMain([&] {
    switchTo(entryOf(d).handle);
    processPending();
    return 0;
  });
  EXPECT_EQ(windowState(d), WindowState::Normal);
  EXPECT_EQ(parentOf(d), kDesktop);
  EXPECT_EQ(windowRect(d), (Rect{142, 92, 300, 200}));
  EXPECT_TRUE(isWindowVisible(d));
  EXPECT_EQ(r->fInTransition, 0u);

  // The view's own minimise (the title bar's button) goes the same way.
  onMain([&] {
    setWindowState(d, WindowState::Minimized);
    processPending();
    return 0;
  });
  EXPECT_EQ(parentOf(d), main);
  onMain([&] {
    postMessage(d, msg::Command, kDidOk, cmdsrc::Other);
    processPending();
    return destroyWindow(d);
  });
}

TEST_F(NewsTools, ConnectDialogKeysAndCloseRemovingItsEntry) {
  ASSERT_NO_FATAL_FAILURE(start({}));
  const WindowHandle d = onMain([&] { return openConnectDialog(program->context()); });
  ASSERT_NE(d, 0u);
  std::vector<KeyCase> keys = kHelpKeys;
  keys.push_back({keyInput(Key::F3), kDidOk});
  keys.push_back({keyInput(Key::Escape), kDidCancel});
  EXPECT_EQ(onMain([&] { return commandsOf(d, 721, keys); }), expectedOf(keys));

  onMain([&] {
    press(keyInput(Key::F1));
    return 0;
  });
  EXPECT_EQ(helpShown(), kConnectHelpPanel);
  ASSERT_NE(entryOf(d).handle, 0u);
  onMain([&] {
    setFocus(dialogItem(d, 721));
    press(keyInput(Key::F3));
    return 0;
  });
  EXPECT_EQ(entryOf(d).handle, 0u) << "the task list entry goes with it";
  EXPECT_TRUE(acceleratorTableOf(d).empty());
  EXPECT_EQ(windowPtr<CONNECTDATA>(d, 0), nullptr);
  EXPECT_FALSE(isWindowVisible(d));
  onMain([&] { return destroyWindow(d); });
}

TEST_F(NewsTools, HeaderReviewFillsTheScreenAndTakesItsKeys) {
  fs::create_directories(dir / "titles");
  spill(dir / "titles" / "areas", "001\talt.test\n");
  spill(dir / "titles" / "001.IDX", "xzebra\t3\nxapple\t4\n");
  ASSERT_NO_FATAL_FAILURE(start({}));
  const WindowHandle d = onMain([&] {
    return loadDialog(kDesktop, program->mainWindow(), HeaderReviewProc, reviewDialogTemplate(), &program->context());
  });
  ASSERT_NE(d, 0u);
  // 585 x 384 units (see above): the list between the separator and the buttons, 8 units in
  // from either side; the buttons 6 units above the bottom.
  EXPECT_EQ(windowRect(d), (Rect{0, 0, 585, 384}));
  EXPECT_EQ(windowRect(dialogItem(d, kReviewSeparator)), (Rect{0, 16, 585, 2}));
  EXPECT_EQ(windowRect(dialogItem(d, kReviewList)), (Rect{8, 22, 569, 336}));
  EXPECT_EQ(windowRect(dialogItem(d, kReviewHelp)).y, 364);

  std::vector<KeyCase> keys = kHelpKeys;
  for (KeyCase k : std::vector<KeyCase>{{charInput('s', {.alt = true}), kReviewSearch},
                                        {charInput('S', {.ctrl = true}), kReviewSearch},
                                        {keyInput(Key::Delete), kReviewDelete},
                                        {keyInput(Key::F3), kDidOk},
                                        {keyInput(Key::Escape), kDidCancel}})
    keys.push_back(k);
  EXPECT_EQ(onMain([&] { return commandsOf(d, kReviewList, keys); }), expectedOf(keys));

  // The Delete key removes the chosen line.
  EXPECT_EQ(onMain([&] {
              platform::testing::chooseItem(d, kReviewList, 1);
              press(keyInput(Key::Delete));
              return platform::testing::items(d, kReviewList);
            }),
            (std::vector<std::string>{"alt.test", "     zebra"}));

  // Help in Search's entry dialog shows its panel.
  onMain([&] {
    boxtest::BoxDriver driver;
    driver.run(
        [](WindowHandle entry) {
          platform::testing::click(entry, orv::dialogs::kEntryHelp);
          platform::testing::click(entry, orv::dialogs::kEntryCancel);
        },
        [&] { return sendMessage(d, msg::Command, kReviewSearch, cmdsrc::Other); });
    processPending();
    return 0;
  });
  EXPECT_EQ(helpShown(), kSearchHelpPanel);
  onMain([&] { return destroyWindow(d); });
}

TEST_F(NewsTools, ForumListEndsWithTheMailPacketsPairs) {
  spill(dir / "alt.test", "#! rnews 1\n");
  ASSERT_NO_FATAL_FAILURE(start(datafile::encodeStringPairs({{"/mail/in", "  In box"}, {"/mail/out", "* Out box"}})));
  const FORUMLIST list = onMain([&] { return forumListFor(program->context()); });
  std::vector<std::string> shown;
  for (const ForumEntry& e : list.forums) shown.push_back(e.path + "|" + e.display);
  EXPECT_EQ(shown, (std::vector<std::string>{(dir / "alt.test").string() + "|  alt.test", "/mail/in|  In box",
                                             "/mail/out|* Out box"}));
  EXPECT_EQ(list.selection, kForumListUnbuilt);
}

// Without a packet folder the list is the packet alone, and a packet larger than the block
// gives the whole pairs that fit.
TEST_F(NewsTools, AnOversizedMailPacketGivesThePairsThatFit) {
  datafile::StringPairs pairs;
  for (int i = 0; i < 120; ++i) {
    char path[30], label[30];
    std::snprintf(path, sizeof path, "/mail/%023d", i);   // 29 characters
    std::snprintf(label, sizeof label, "  box %023d", i);  // 29 characters
    pairs.emplace_back(path, label);
  }
  ASSERT_NO_FATAL_FAILURE(start(datafile::encodeStringPairs(pairs), false));
  const FORUMLIST list = onMain([&] { return forumListFor(program->context()); });
  // 60 bytes a pair after the 4-byte head, with 1 byte for the closing text: 99 pairs.
  ASSERT_EQ(list.forums.size(), 99u);
  EXPECT_EQ(list.forums.back().path, pairs[98].first);
  EXPECT_LE(forumListBytes(list.forums), kForumListBlock);
}

TEST(MailPacket, TakesTheWholePairsThatAreThereAndFit) {
  struct Case {
    std::string bytes;
    std::size_t room;
    std::vector<std::string> paths;
  };
  using S = std::string;
  const std::vector<Case> cases = {
      {S("a\0A\0b\0B\0\0junk", 14), 100, {"a", "b"}},  // ends at the empty text
      {S("a\0A\0b\0B\0", 8), 100, {"a", "b"}},         // no empty text: the packet's end
      {S("a\0A\0b\0B", 7), 100, {"a"}},                // a text cut off
      {S("a\0A\0b\0", 6), 100, {"a"}},                 // a path without its display text
      {S("a\0\0b\0B\0", 7), 100, {"a", "b"}},          // an empty display text is a text
      {S("a\0A\0b\0B\0", 8), 7, {"a"}},                // the second pair would not fit
      {S("a\0A\0b\0B\0", 8), 8, {"a", "b"}},
      {S(), 100, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> paths;
    for (const ForumEntry& e : packetForums({reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()}, c.room))
      paths.push_back(e.path);
    EXPECT_EQ(paths, c.paths) << c.bytes.size() << " bytes, room " << c.room;
  }
}

}  // namespace
}  // namespace news
