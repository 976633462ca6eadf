// The forum reader as the user drives it: the forum selection, the topic list over a real
// imported area (sort, search, delete, close with the Disk Manager's rebuild) and the reader.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "dialogs/box_driver.h"
#include "news/article_reader_dialog.h"
#include "news/forum_select_dialog.h"
#include "news/soup_import.h"
#include "news/topic_list_dialog.h"
#include "news/topic_search.h"
#include "news_fixture.h"
#include "platform/control.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "platform/window_view.h"
#include "shell/shell_fixtures.h"
#include "shell/testing/headless_program.h"

namespace news {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using platform::testing::click;
using platform::testing::items;
using shell::testing::HeadlessProgram;
using newstest::spill;

// The articles are out of date order and two subjects differ in case alone, so the sorts can be
// told apart: by date Apple, Warp, warp; by sender Apple, warp, Warp. The third article has the
// word warp three times, for the search.
const char* const kPacket =
    "#! rnews 1\nSubject: warp speed\nFrom: bob@x.org\nDate: 3 Mar 1996 10:00:00\n\nWARP is here\n"
    "#! rnews 1\nSubject: Apple\nFrom: ann@x.org\nDate: 1 Mar 1996 09:00:00\n\nfirst\n"
    "#! rnews 1\nSubject: Warp speed\nFrom: cy@x.org\nDate: 2 Mar 1996 08:00:00\n\nsaid Warp twice warp\n";

// Each test gets a freshly imported area of three unread articles and a running program. Dialogs
// belong to the program's main thread, so they are opened, clicked and read through onMain.
class ForumReader : public newstest::TempDir {
 protected:
  void SetUp() override {
    TempDir::SetUp();
    programDir = root / "program";
    fs::create_directories(programDir);
    shell::testing::installShippedDataFile(programDir);
    std::ofstream(programDir / "PENSIRO.INI") << "[ORVELL]\nPrintDirectory=" << (root / "listings").string() << "\n";
    setenv("SOUPFILES", dir.c_str(), 1);
    spill(dir / "areas", "0000001\tcomp.test\tu\n");
    spill(dir / "0000001.MSG", kPacket);
    // The import is done on the test thread before the program starts, so nothing else uses the
    // folder.
    ASSERT_EQ(importPackets(dir, [](const std::string&) {}).imported, 1);
    area = dir / "comp.test";
    program = std::make_unique<HeadlessProgram>(shell::testing::setupIn(programDir));
    ASSERT_TRUE(program->startAndWaitRunning());
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed ASSERT, and then there may be no program
    // yet.
    if (program) {
      program->beginShutdown();
      EXPECT_EQ(program->finish().code, 0);
    }
    unsetenv("SOUPFILES");
    TempDir::TearDown();
  }
  template <class F> auto onMain(F f) { return program->onMain(f); }
  WindowHandle openTopics() {
    // The dialog receives the address of this member, which must outlive it; a second call
    // overwrites it, so the lists are opened one after another.
    data = {&program->context(), area.string()};
    return onMain([&] { return loadDialog(kDesktop, program->mainWindow(), TopicListProc, topicDialogTemplate(), &data); });
  }
  std::vector<std::string> subjects(WindowHandle d) {
    std::vector<std::string> out;
    // Skips the two characters of the unread mark and takes ten of the subject column, the length
    // of "warp speed"; "Apple" therefore comes with five blanks.
    for (const std::string& line : onMain([&] { return items(d, kTopicList); })) out.push_back(line.substr(2, 10));
    return out;
  }
  fs::path programDir, area;
  std::unique_ptr<HeadlessProgram> program;
  TopicListData data;
};

TEST_F(ForumReader, SelectionMarksUnreadForumsAndSkipsEmptyFiles) {
  spill(dir / "empty.group", "");
  FORUMLIST forums;
  forums.forums = buildForumList(dir);
  ASSERT_EQ(forums.forums.size(), 1u);
  EXPECT_EQ(forums.forums[0].display, "* comp.test");
  const WindowHandle d = onMain([&] { return loadDialog(kDesktop, 0, ForumSelectProc, forumDialogTemplate(), &forums); });
  EXPECT_FALSE(onMain([&] { return platform::testing::isEnabled(d, kDidOk); }));
  onMain([&] { return platform::testing::chooseItem(d, kForumListBox, 0); });
  EXPECT_TRUE(onMain([&] { return click(d, kDidOk); }));
  EXPECT_EQ(forums.selection, 0);
  onMain([&] { return destroyWindow(d); });
  // Back from the topic list: the forum read last shows without its mark.
  const WindowHandle again = onMain([&] { return loadDialog(kDesktop, 0, ForumSelectProc, forumDialogTemplate(), &forums); });
  // No article was opened; the selection left in forums is enough to drop the mark, so the same
  // FORUMLIST has to be used again.
  EXPECT_EQ(onMain([&] { return items(again, kForumListBox); }), (std::vector<std::string>{"  comp.test"}));
  onMain([&] { return destroyWindow(again); });
}

TEST_F(ForumReader, TopicListSortsAndDeletesThroughTheRebuild) {
  const WindowHandle d = openTopics();
  ASSERT_NE(d, 0u);
  EXPECT_EQ(onMain([&] { return windowText(d); }), area.string() + "   -   3 messages");
  EXPECT_EQ(subjects(d), (std::vector<std::string>{"warp speed", "Apple     ", "Warp speed"}));
  EXPECT_EQ(onMain([&] { return items(d, kTopicList); })[1].substr(0, 2), "* ");
  onMain([&] { return click(d, kTopicDateSort); });
  EXPECT_EQ(subjects(d), (std::vector<std::string>{"Apple     ", "Warp speed", "warp speed"}));
  onMain([&] { return click(d, kTopicTitleSort); });  // case ignored: equal subjects keep date order
  EXPECT_EQ(subjects(d), (std::vector<std::string>{"Apple     ", "Warp speed", "warp speed"}));
  onMain([&] { return click(d, kTopicSenderSort); });
  EXPECT_EQ(subjects(d), (std::vector<std::string>{"Apple     ", "warp speed", "Warp speed"}));

  onMain([&] {
    // Apple and cy's Warp speed are selected; bob's article remains.
    platform::testing::chooseItem(d, kTopicList, 0);
    platform::testing::toggleItem(d, kTopicList, 2);
    return click(d, kTopicDelete);
  });
  EXPECT_EQ(subjects(d), (std::vector<std::string>{"warp speed"}));
  EXPECT_EQ(onMain([&] { return windowText(d); }), area.string() + "   -   1 messages");
  EXPECT_TRUE(onMain([&] { return click(d, kTopicClose); }));
  // Close hands the remaining records to the Disk Manager, which rebuilds on its own thread; the
  // index on disk is current once that has settled.
  ASSERT_TRUE(program->settle(shell::Manager::Disk));
  onMain([&] { return destroyWindow(d); });
  AreaIndex idx;
  ASSERT_FALSE(readIndexFile(dir / "headers" / "comp.test", idx));
  ASSERT_EQ(idx.records.size(), 1u);
  EXPECT_STREQ(idx.records[0].szSubject, "warp speed");
}

// Enter on the list reads the chosen articles once: the list reports it, and the key must not
// also press the default button (Read), which would open the reader a second time.
TEST_F(ForumReader, EnterOnTheListOpensTheReaderOnce) {
  const WindowHandle d = openTopics();
  // Closes every reader that comes up, a bounded number of turns of the main loop.
  static int turns = 0, readers = 0;
  static WindowHandle topics = 0;
  // The lambda below captures nothing, so it reaches these as statics; they are reset here because
  // a repeated run would find the old counts.
  turns = 0;
  readers = 0;
  topics = d;
  registerClass("#reader-closer", [](WindowHandle w, MsgId m, MParam mp1, MParam mp2) -> MResult {
    if (m != msg::User) return defaultWindowProc(w, m, mp1, mp2);
    const WindowHandle reader = frameOf(focusWindow());
    // A frame other than the topic list that is still open is a reader; one already dismissed must
    // not be counted twice.
    if (reader && reader != topics && !isDialogDismissed(reader)) {
      ++readers;
      click(reader, kReaderDone);
    }
    // Posting to itself keeps the closer running while a reader is open, until 40 turns are done.
    // The remaining turns also catch a second reader that comes up after the first.
    if (++turns < 40) postMessage(w, msg::User);
    return 0;
  }, 0, 0);
  WindowSpec spec;
  spec.parent = kObjectRoot;
  spec.className = "#reader-closer";
  const WindowHandle closer = onMain([&] { return createWindow(spec); });
  onMain([&] {
    platform::testing::focus(d, kTopicList);
    platform::testing::chooseItem(d, kTopicList, 1);
    // Queued before the key, because the key press may not return until the reader it opens has
    // been closed.
    postMessage(closer, msg::User);
    platform::testing::pressKey(platform::testing::Key::Enter);
    return 0;
  });
  while (onMain([&] { return turns; }) < 40) {
  }
  EXPECT_EQ(readers, 1);
  // The Disk Manager clears the mark on its own thread: give it up to 5 s.
  std::string mark;
  for (int i = 0; i < 500 && (mark = onMain([&] { return items(d, kTopicList); })[1].substr(0, 2)) != "  "; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(mark, "  ");  // read
  onMain([&] {
    destroyWindow(closer);
    click(d, kTopicQuit);
    return destroyWindow(d);
  });
}

// Rename asks once, starting from the first article's subject, and renames every selected one.
TEST_F(ForumReader, RenameGivesEverySelectedArticleTheNewSubject) {
  const WindowHandle d = openTopics();
  std::string shown;
  onMain([&] {
    platform::testing::chooseItem(d, kTopicList, 0);
    platform::testing::toggleItem(d, kTopicList, 1);
    boxtest::BoxDriver driver;
    // The second function sends the command and does not return until the entry box closes; the
    // first works that box while it is up.
    return driver.run(
        [&](WindowHandle entry) {
          shown = windowText(focusWindow());
          setWindowText(focusWindow(), "Warp drive");
          click(entry, 1);
        },
        [&] { return sendMessage(d, msg::Command, kTopicRename, cmdsrc::PushButton); });
  });
  EXPECT_EQ(shown, "warp speed");
  // File order is in force, so the renamed articles keep their places.
  EXPECT_EQ(subjects(d), (std::vector<std::string>{"Warp drive", "Warp drive", "Warp speed"}));
  onMain([&] { return click(d, kTopicQuit); });
  onMain([&] { return destroyWindow(d); });
}

// Title order: the renamed articles move, the list's top item stays where it was.
TEST_F(ForumReader, RenameInTitleOrderRefillsAndKeepsTheTopItem) {
  const WindowHandle d = openTopics();
  onMain([&] {
    click(d, kTopicTitleSort);
    // Sorted, the list reads Apple, Warp speed, warp speed; item 1 is put at the top and item 0
    // renamed, so the refill moves each article.
    sendDialogItemMessage(d, kTopicList, msg::ListSetTopIndex, 1);
    return platform::testing::chooseItem(d, kTopicList, 0);  // "Apple"
  });
  onMain([&] {
    boxtest::BoxDriver driver;
    return driver.run(
        [&](WindowHandle entry) {
          setWindowText(focusWindow(), "zebra");
          click(entry, 1);
        },
        [&] { return sendMessage(d, msg::Command, kTopicRename, cmdsrc::PushButton); });
  });
  EXPECT_EQ(subjects(d), (std::vector<std::string>{"Warp speed", "warp speed", "zebra     "}));
  // The index is kept, not the article: item 1 is now bob's warp speed, where cy's was before.
  EXPECT_EQ(onMain([&] { return sendDialogItemMessage(d, kTopicList, msg::ListQueryTopIndex); }), 1u);
  onMain([&] { return click(d, kTopicQuit); });
  onMain([&] { return destroyWindow(d); });
}

// A forum that ends in unread articles opens with the first of that last run at the top.
TEST_F(ForumReader, TopicListOpensAtTheLastRunOfUnreadArticles) {
  const struct {
    // 1 stands for a read article. {0, 1, 0} ends in an unread run that starts at 2; {0, 0, 1}
    // ends in a read article, so the list opens at 0; in {0, 0, 0} the run starts at 0 itself.
    std::vector<std::uint32_t> read;
    MResult top;
  } cases[] = {
      {{1, 0, 0}, 1}, {{0, 1, 0}, 2}, {{1, 1, 0}, 2}, {{0, 0, 1}, 0}, {{1, 1, 1}, 0}, {{0, 0, 0}, 0},
  };
  const fs::path index = dir / "headers" / "comp.test";
  for (const auto& c : cases) {
    AreaIndex idx;
    ASSERT_FALSE(readIndexFile(index, idx));
    for (std::size_t i = 0; i < c.read.size(); ++i) idx.records[i].fRead = c.read[i];
    const std::vector<unsigned char> bytes = encodeIndex(idx);
    spill(index, std::string(bytes.begin(), bytes.end()));
    const WindowHandle d = openTopics();
    EXPECT_EQ(onMain([&] { return sendDialogItemMessage(d, kTopicList, msg::ListQueryTopIndex); }), c.top)
        << c.read[0] << c.read[1] << c.read[2];
    onMain([&] { return click(d, kTopicQuit); });
    onMain([&] { return destroyWindow(d); });
  }
}

namespace {
class PointerView final : public WindowView {
 public:
  void windowChanged(WindowHandle, Change) override {}
  void focusChanged(WindowHandle, WindowHandle) override {}
  void pointerChanged(bool wait) override { shown.push_back(wait); }
  std::vector<bool> shown;
};
}  // namespace

TEST_F(ForumReader, OpeningAndMarkAllShowTheWaitPointerUntilDone) {
  PointerView view;
  // The queue is that of the calling thread, so this has to run on the main one; the comma gives
  // the lambda a value to return.
  onMain([&] { return MessageQueue::current()->setView(&view), 0; });
  const WindowHandle d = openTopics();
  onMain([&] { return click(d, kTopicMarkAll); });
  onMain([&] { return click(d, kTopicQuit); });
  onMain([&] { return destroyWindow(d); });
  // The view is a local of this test and must be taken off the queue before it goes.
  onMain([&] { return MessageQueue::current()->setView(nullptr), 0; });
  // One on and off for the opening, one for Mark All; Quit adds none.
  EXPECT_EQ(view.shown, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ForumReader, QuitKeepsTheForumAsItWas) {
  const WindowHandle d = openTopics();
  onMain([&] { return click(d, kTopicMarkAll); });
  EXPECT_EQ(onMain([&] { return items(d, kTopicList); })[0].substr(0, 1), " ");
  onMain([&] { return click(d, kTopicQuit); });
  // A rebuild, had Quit asked for one, would be finished after this, so the forum list below shows
  // what stays on disk.
  ASSERT_TRUE(program->settle(shell::Manager::Disk));
  onMain([&] { return destroyWindow(d); });
  EXPECT_EQ(buildForumList(dir)[0].display, "* comp.test");
}

// Title order ignores case; a thread starts at every subject that differs in any character.
TEST(TopicOrder, ThreadDateSortTellsCaseApart) {
  auto record = [](const char* subject, std::uint32_t date) {
    ARTICLEINDEX r;
    setSubject(r, subject);
    r.ulDate = date;
    return r;
  };
  std::vector<ARTICLEINDEX> records = {record("Warp", 5), record("WARP", 1), record("Apple", 3)};
  auto order = [&] {
    std::vector<std::string> out;
    for (const ARTICLEINDEX& r : records) out.push_back(r.szSubject);
    return out;
  };
  sortTopics(records, kTitleSort, kFileSort);
  // The two Warps count as equal, and the older date, 1, goes first although it came second in the
  // vector.
  EXPECT_EQ(order(), (std::vector<std::string>{"Apple", "WARP", "Warp"}));
  sortTopics(records, kThreadDateSort, kTitleSort);
  // Here Warp and WARP are two threads, placed by dates 5 and 1 with Apple's 3 between them;
  // ignoring case would have kept them together.
  EXPECT_EQ(order(), (std::vector<std::string>{"WARP", "Apple", "Warp"}));
  // A thread of one article takes that article's date.
  EXPECT_EQ(records[2].ulThreadDate, 5u);
  ARTICLEINDEX undated = record("ab", 0);  // no date: six blanks
  setTime(undated, "9:05");
  setSender(undated, "ann");
  EXPECT_EQ(topicLine(undated, 4), "* ab   " + std::string(6, ' ') + "  9:05   ann");
}

TEST_F(ForumReader, SearchFindsEachArticleOnceRegardlessOfCase) {
  AreaIndex idx;
  ASSERT_FALSE(readIndexFile(dir / "headers" / "comp.test", idx));
  const auto found = searchArticles(area, "WARP", idx.records);
  ASSERT_TRUE(found);
  // The results are positions in idx.records. Article 2 matches in its subject and twice in its
  // body, yet appears once.
  EXPECT_EQ(*found, (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(searchArticles(area, "nowhere", idx.records)->size(), 0u);
  // An area that cannot be read gives no result, unlike the empty list for a word that is not
  // found.
  EXPECT_FALSE(searchArticles(dir / "missing", "x", idx.records));
}

TEST_F(ForumReader, ReaderPagesSplitsLongLinesAndDeletes) {
  std::string body = "#! rnews 1\nSubject: long\nFrom: d@x.org\n\n" + std::string(230, 'a') + "\nlast\n";
  spill(dir / "areas", "0000002\tcomp.test\tu\n");
  spill(dir / "0000002.MSG", body);
  // The second packet is for the same area, so its article is added behind the three as
  // records[3].
  importPackets(dir, [](const std::string&) {});
  const WindowHandle topics = openTopics();
  // The topic list keeps its ForumState in window pointer 0; the reference is good until that
  // dialog is destroyed.
  ForumState& s = *windowPtr<ForumState>(topics, 0);
  ASSERT_EQ(s.records.size(), 4u);
  // The queue holds the articles to read, and position counts from 1: records[3] shows first, then
  // Apple.
  s.queue = {s.records[3], s.records[1]};
  s.position = 1;
  const WindowHandle r = onMain([&] { return loadDialog(kDesktop, topics, ArticleReaderProc, readerDialogTemplate(), &s); });
  const std::vector<std::string> lines = onMain([&] { return items(r, kReaderList); });
  ASSERT_GE(lines.size(), 3u);
  // A row takes at most 199 characters: 230 = 199 + 31.
  EXPECT_EQ(lines[lines.size() - 3], std::string(199, 'a'));
  EXPECT_EQ(lines[lines.size() - 2], std::string(31, 'a'));
  EXPECT_EQ(lines.back(), "last");
  EXPECT_EQ(onMain([&] { return windowText(r); }), "long");
  onMain([&] { return click(r, kReaderDelete); });  // on to the next; the topic list loses it
  EXPECT_EQ(onMain([&] { return windowText(r); }), "Apple");
  EXPECT_EQ(s.records.size(), 3u);
  onMain([&] { return click(r, kReaderPrevious); });
  // The deleted article stays in the queue, so Previous still reaches it, under a changed title.
  EXPECT_EQ(onMain([&] { return windowText(r); }), "DELETED MESSAGE!!!   --> long");
  onMain([&] { return click(r, kReaderDone); });
  EXPECT_TRUE(s.queue.empty());
  onMain([&] { return destroyWindow(r); });
  onMain([&] { return click(topics, kTopicQuit); });
  onMain([&] { return destroyWindow(topics); });
}

// The reader's list starts in the font chosen last and the font buttons switch it.
TEST_F(ForumReader, ReaderFontButtonsSwitchTheListsFont) {
  const WindowHandle topics = openTopics();
  ForumState& s = *windowPtr<ForumState>(topics, 0);
  auto openReader = [&] {
    // Done empties the queue, so each opening fills it again.
    s.queue = {s.records[0]};
    s.position = 1;
    return onMain([&] { return loadDialog(kDesktop, topics, ArticleReaderProc, readerDialogTemplate(), &s); });
  };
  auto font = [&](WindowHandle r) { return onMain([&] { return windowFont(dialogItem(r, kReaderList)); }); };
  WindowHandle r = openReader();
  EXPECT_EQ(font(r), "10.System Proportional");
  onMain([&] { return click(r, kReaderFixed); });
  EXPECT_EQ(font(r), "10.System Monospaced");
  EXPECT_FALSE(s.proportional);  // printing takes the same face
  // Destroyed without Done, which would reset the face, so the next reader opens with the fixed
  // font.
  onMain([&] { return destroyWindow(r); });
  r = openReader();
  EXPECT_EQ(font(r), "10.System Monospaced");
  onMain([&] { return click(r, kReaderProportional); });
  EXPECT_EQ(font(r), "10.System Proportional");
  onMain([&] { return click(r, kReaderFixed); });
  onMain([&] { return click(r, kReaderDone); });  // Done goes back to the proportional face
  EXPECT_TRUE(s.proportional);
  onMain([&] { return destroyWindow(r); });
  onMain([&] { return click(topics, kTopicQuit); });
  onMain([&] { return destroyWindow(topics); });
}

}  // namespace
}  // namespace news
