// The Disk Manager on the program's threads: an import from a packet folder answered with
// command 708, the status texts on the main window, a rebuild from a reader's record, the
// connect log sent month by month, the unread mark and the connect command's removal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "news/area_rebuild.h"
#include "news/connect_dialog.h"
#include "news/header_review_dialog.h"
#include "news/disk_messages.h"
#include "news/soup_import.h"
#include "news_fixture.h"
#include "pensiro/main_window_messages.h"
#include "platform/control.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "shell/shell_fixtures.h"
#include "shell/testing/headless_program.h"

namespace news {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace std::chrono_literals;
using shell::Manager;
using shell::testing::HeadlessProgram;
using newstest::slurp;
using newstest::spill;

// Guards statusTexts and removedItems: StatusSpy fills them on the main window's thread while the
// tests read them from their own.
std::mutex seenMutex;
std::vector<std::string> statusTexts;
std::vector<std::uint16_t> removedItems;
// The main window's own procedure, as subclassWindow returned it; StatusSpy passes each message on
// to it, so the program behaves as usual.
std::atomic<WindowProc> mainProc{nullptr};
MResult StatusSpy(WindowHandle w, MsgId m, MParam a, MParam b) {
  if (m == UM_STATUS_TEXT && a) {
    std::lock_guard lock(seenMutex);
    statusTexts.emplace_back(mpToPtr<const char>(a));
  }
  if (m == msg::User && lowWord(a) == UC_REMOVE_MENU_ITEM) {
    std::lock_guard lock(seenMutex);
    removedItems.push_back(lowWord(b));
  }
  return mainProc.load()(w, m, a, b);
}

// A requester and a connect dialog on the test thread.
struct Seen {
  std::vector<std::uint16_t> commands;
  std::vector<MonthSummary> months;
  std::vector<std::uint16_t> codes;
};
// ListenerProc is a plain function and reaches the running test's record through this pointer;
// start() sets it and TearDown clears it.
Seen* seen = nullptr;
MResult ListenerProc(WindowHandle w, MsgId m, MParam a, MParam b) {
  if (m == msg::Command) seen->commands.push_back(lowWord(a));
  if (m == msg::User) {
    seen->codes.push_back(lowWord(a));
    if (lowWord(a) == UC_MONTH_SUMMARY && b) seen->months.push_back(*mpToPtr<const MonthSummary>(b));
  }
  return defaultWindowProc(w, m, a, b);
}

// Each test calls start() itself, so that it can choose whether a log exists and lay out files
// beforehand. Requests go out through post(), answers arrive at the listener window and status
// texts at StatusSpy.
class DiskManager : public newstest::TempDir {
 protected:
  void start(bool withLog) {
    programDir = root / "program";
    etc = root / "etc";
    fs::create_directories(programDir);
    fs::create_directories(etc);
    shell::testing::installShippedDataFile(programDir);
    std::ofstream(programDir / "PENSIRO.INI") << "[ORVELL]\nPrintDirectory=" << (root / "listings").string()
                                              << "\nNewsrcFile=" << (root / "newsrc").string()
                                              << "\nRequestFile=" << (root / "requests").string() << "\n";
    setenv("CUPS_SERVER", "127.0.0.1:9", 1);  // no server there: only the PDF queue
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    if (withLog)
      spill(etc / "CONNECT.LOG", "04/01 10:00:00 Gateway: 10.0.0.1\n04/01 10:30:00 Disconnected after 00:01:40\n"
                                 "05/02 10:00:00 Gateway: 10.0.0.1\n");
    // The program takes its packet folder and log folder from the environment, so both are set
    // before it starts.
    setenv("SOUPFILES", dir.c_str(), 1);
    setenv("ETC", etc.c_str(), 1);
    // The spy is in place before the managers start, so it sees the Disk Manager's creation.
    shell::testing::HeadlessSetup setup = shell::testing::setupIn(programDir);
    setup.onRunning = [](shell::AppContext& ctx) { mainProc = subclassWindow(ctx.hwndMain, StatusSpy); };
    program = std::make_unique<HeadlessProgram>(setup);
    ASSERT_TRUE(program->startAndWaitRunning());
    // Set before the listener exists, since ListenerProc uses the pointer without a check.
    seen = &record;
    registerClass("news listener", ListenerProc, 0, 1);
    WindowSpec spec;
    spec.parent = kObjectRoot;
    spec.className = "news listener";
    listener = createWindow(spec);
  }
  void TearDown() override {
    if (listener) destroyWindow(listener);
    if (program) {
      program->beginShutdown();
      const shell::ProgramResult r = program->finish();
      EXPECT_EQ(r.code, 0);
      // The program has finished, so a block still in the pool was not freed by anyone and fails
      // the test.
      EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << r.poolAtEnd.blocks.size() << " pool blocks left";
    }
    seen = nullptr;
    unsetenv("SOUPFILES");
    unsetenv("ETC");
    unsetenv("CUPS_SERVER");
    std::lock_guard lock(seenMutex);
    statusTexts.clear();
    removedItems.clear();
    TempDir::TearDown();
  }
  // Waits for the Disk Manager to finish, so a test can look at files and answers right after the
  // call. A failed ASSERT here ends this helper, not the calling test.
  void post(std::uint16_t code, MParam mp2) {
    postMessage(program->manager(Manager::Disk), msg::User, code, mp2);
    ASSERT_TRUE(program->settle(Manager::Disk));
  }
  std::vector<std::string> statuses() {
    std::lock_guard lock(seenMutex);
    return statusTexts;
  }
  std::vector<std::uint16_t> removed() {
    std::lock_guard lock(seenMutex);
    return removedItems;
  }
  fs::path programDir, etc;
  std::unique_ptr<HeadlessProgram> program;
  WindowHandle listener = 0;
  Seen record;
};

TEST_F(DiskManager, ImportsThePacketAndAnswersWithMessageAreas) {
  start(true);
  // The second line names a packet outside the folder, so that area is refused while the first is
  // still imported.
  spill(dir / "areas", "001\talt.test\n../x\tescape\n");
  spill(dir / "001.MSG", "#! rnews 1\nSubject: hello\n\nbody\n");
  post(UC_IMPORT_SOUP, listener);
  EXPECT_EQ(record.commands, (std::vector<std::uint16_t>{cmd::MessageAreas}));
  EXPECT_EQ(slurp(dir / "alt.test"), "#! rnews 1\nSubject: hello\n\nbody\n");
  EXPECT_FALSE(fs::exists(dir / "areas"));
  // The refusal shows after the good area's text, and a single blank wipes the status line at the
  // end.
  EXPECT_EQ(statuses(), (std::vector<std::string>{"Adding new messages to: alt.test",
                                                  "Area refused, its name is not a plain file name: escape", " "}));
  // Nothing waiting: still answered.
  post(UC_IMPORT_SOUP, listener);
  EXPECT_EQ(record.commands.size(), 2u);
}

TEST_F(DiskManager, RebuildsFromTheReadersRecord) {
  start(true);
  spill(dir / "areas", "001\talt.test\n");
  spill(dir / "001.MSG", "#! rnews 1\nSubject: one\n\nbody\n#! rnews 2\nSubject: two\n\nbody 2\n");
  // Imported directly, not through the Disk Manager, so that the status texts below come from the
  // rebuild alone.
  ASSERT_TRUE(importPackets(dir, [](const std::string&) {}).areasDeleted);
  AreaIndex idx;
  ASSERT_FALSE(readIndexFile(indexPathOf(dir / "alt.test"), idx));
  auto* data = new FORUMDATA;  // the Disk Manager deletes it
  std::strcpy(data->szAreaPath, (dir / "alt.test").c_str());
  data->cRecords = 1;
  // Just the second article is handed over, in an array of its own whose length is cRecords; the
  // first one drops out of the area.
  data->pRecords = new ARTICLEINDEX[1]{idx.records[1]};
  setSubject(data->pRecords[0], "renamed");
  post(UC_REBUILD_AREA, mpFromPtr(data));
  EXPECT_EQ(slurp(dir / "alt.test"), "#! rnews 2\nSubject: renamed\n\nbody 2\n");
  EXPECT_EQ(statuses(), (std::vector<std::string>{"Re-Building: " + (dir / "alt.test").string(), ""}));
}

TEST_F(DiskManager, SendsTheConnectLogMonthByMonth) {
  start(true);
  // The command is removed, if at all, while the Disk Manager starts, so the check waits for it to
  // settle.
  ASSERT_TRUE(program->settle(Manager::Disk));
  EXPECT_TRUE(removed().empty());
  post(UC_CONNECT_LOG, listener);
  ASSERT_EQ(record.months.size(), 2u);
  EXPECT_STREQ(record.months[0].szMonth, "April");
  // 00:01:40 is 100 s. The May line has no disconnect after it and counts as an open connection.
  EXPECT_EQ(record.months[0].exactSeconds, 100u);
  EXPECT_STREQ(record.months[1].szMonth, "May");
  EXPECT_EQ(record.months[1].openConnections, 1u);
  EXPECT_EQ(record.codes, (std::vector<std::uint16_t>{UC_MONTH_SUMMARY, UC_MONTH_SUMMARY}));
}

TEST_F(DiskManager, NoLogRemovesTheCommandAndAnswersMissing) {
  start(false);
  ASSERT_TRUE(program->settle(Manager::Disk));
  EXPECT_EQ(removed(), (std::vector<std::uint16_t>{cmd::ConnectTime}));
  post(UC_CONNECT_LOG, listener);
  EXPECT_EQ(record.codes, (std::vector<std::uint16_t>{UC_LOG_MISSING}));
  // A disconnect without a gateway line counts no connection, so the file exists but has no month
  // to show. The log is read at the request: this one was written after the start.
  spill(etc / "CONNECT.LOG", "06/01 10:00:00 Disconnected after 00:01:40\n");
  post(UC_CONNECT_LOG, listener);
  EXPECT_EQ(record.codes, (std::vector<std::uint16_t>{UC_LOG_MISSING, UC_LOG_EMPTY}));
}

// The dialogs live on the program's main thread, so they are opened, operated and read there.
template <class F> auto onMain(HeadlessProgram& p, F f) { return p.onMain(f); }

// The user opens Internet Connect Time, switches the rounding and closes with OK.
TEST_F(DiskManager, ConnectTimeDialogShowsMonthsAndKeepsTheOption) {
  start(true);
  const WindowHandle d = onMain(*program, [&] { return openConnectDialog(program->context()); });
  ASSERT_NE(d, 0u);
  std::vector<std::string> rows;
  // The months come from the Disk Manager after the dialog has opened, so the list is read again
  // until both rows are in, at most 2000 times.
  for (int i = 0; i < 2000 && rows.size() < 2; ++i) {
    program->settle(Manager::Disk);
    rows = onMain(*program, [&] { return platform::testing::items(d, kConnectList); });
  }
  EXPECT_EQ(onMain(*program, [&] { return windowText(d); }), "Analysis of Internet Connect Log ");
  // 100 s rounds up to 108 s of decimal hours: 1 minute; April's only row.
  ASSERT_EQ(rows, (std::vector<std::string>{"April         1         0:01              ",
                                            "May           1         0:00           1  "}));
  EXPECT_TRUE(onMain(*program, [&] { return platform::testing::isChecked(d, 721); }));
  rows = onMain(*program, [&] {
    // 100 s cut to whole minutes is still 0:01; the nearest minute, chosen next with 720, makes it
    // (100 + 30) / 60 = 2.
    platform::testing::click(d, 719);
    return platform::testing::items(d, kConnectList);
  });
  EXPECT_EQ(rows[0], "April         1         0:01              ");
  onMain(*program, [&] {
    platform::testing::click(d, 720);
    return 0;
  });
  EXPECT_EQ(onMain(*program, [&] { return platform::testing::items(d, kConnectList); })[0],
            "April         1         0:02              ");
  // Print: the PDF queue is the only one, so no printer dialog asks which.
  onMain(*program, [&] { return platform::testing::click(d, kConnectPrint); });
  fs::path pdf;
  // The listing is written on the Print Manager's side and takes a while. Its folder may not exist
  // yet, and the error_code form of the iterator then gives an empty range instead of throwing.
  for (int i = 0; i < 2000 && pdf.empty(); ++i) {
    program->settle(Manager::Print, 5s);
    ASSERT_EQ(systemModalWindow(), 0u) << "a printer dialog for the only queue: " << windowText(systemModalWindow());
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root / "listings", ec))
      if (e.path().extension() == ".pdf") pdf = e.path();
  }
  ASSERT_FALSE(pdf.empty());
  std::string text;
  // The page's text is searched, not its layout; 0:02 shows that the print follows the rounding
  // chosen in the dialog. If pdftotext cannot run, the text stays empty and the checks below fail.
  if (FILE* f = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    pclose(f);
  }
  for (const char* t : {"Summary of Internet Usage", "Rounded to the Nearest Minute", "April", "0:02", "Open Connections"})
    EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  const std::vector<std::string> seenStatus = statuses();
  EXPECT_NE(std::find(seenStatus.begin(), seenStatus.end(), "Preparing printer listing..."), seenStatus.end());
  EXPECT_TRUE(onMain(*program, [&] {
    const bool clicked = platform::testing::click(d, kDidOk);
    platform::testing::processPending();
    return clicked;
  })) << "modal: " << onMain(*program, [&] { return systemModalWindow(); });
  // OK hides the dialog without destroying it, so the test does that itself.
  EXPECT_FALSE(onMain(*program, [&] { return isWindowVisible(d); }));
  onMain(*program, [&] { return destroyWindow(d); });
  std::uint8_t option[2] = {};
  onMain(*program, [&] { return program->context().profile->queryData("ORVELL", "Internet", option, 2).value_or(0); });
  // The option is the chosen button's number in two bytes, low byte first: 208 + 2 * 256 = 720.
  EXPECT_EQ(option[0] | option[1] << 8, 720);
}

// The reader's list: the Disk Manager blanks an item's unread mark.
TEST_F(DiskManager, UnmarksAListItem) {
  start(true);
  DialogTemplate t;
  t.rect = {0, 0, 100, 100};
  ControlTemplate list;
  list.id = 10;
  list.kind = ControlKind::ListBox;
  list.rect = {0, 0, 100, 100};
  t.controls = {list};
  // Made on the test thread, so the Disk Manager has to change a list that belongs to another
  // thread.
  const WindowHandle d = loadDialog(kDesktop, 0, defaultDialogProc, t);
  ASSERT_NE(d, 0u);
  insertItem(dialogItem(d, 10), "first");
  insertItem(dialogItem(d, 10), "*Warp 4");
  // The first parameter is the list, the second the item's index; the star of item 1 becomes a
  // blank, so the text keeps its column.
  postMessage(program->manager(Manager::Disk), UM_UNMARK_ITEM, dialogItem(d, 10), 1);
  ASSERT_TRUE(program->settle(Manager::Disk));
  EXPECT_EQ(platform::testing::items(d, 10), (std::vector<std::string>{"first", " Warp 4"}));
  destroyWindow(d);
}

// The header review lists the new headers, advances the newsrc at once, and requests and
// deletes the lines the user picks.
TEST_F(DiskManager, HeaderReviewListsRequestsAndDeletes) {
  fs::create_directories(dir / "titles");
  spill(dir / "titles" / "areas", "001\tcomp.os.os2.misc\n002\talt.test\n");
  // Neither the leading x nor RE: reaches the list, and the subjects come out sorted: apple before
  // zebra, though it stands second in the file.
  spill(dir / "titles" / "001.IDX", "xzebra\tann\t1600\nxRE: apple\tbob\t1550\n");
  spill(dir / "titles" / "002.IDX", "xonly\t3\n");
  spill(root / "newsrc", "comp.os.os2.misc: 1-1500,1502\nalt.test: 7\nalt.empty:\n");
  start(true);
  const WindowHandle d = onMain(*program, [&] {
    return loadDialog(kDesktop, program->mainWindow(), HeaderReviewProc, reviewDialogTemplate(), &program->context());
  });
  ASSERT_NE(d, 0u);
  using platform::testing::items;
  EXPECT_EQ(onMain(*program, [&] { return items(d, kReviewList); }),
            (std::vector<std::string>{"comp.os.os2.misc", "     apple", "     zebra", "alt.test", "     only"}));
  // A group with headers is marked read up to its highest number: 1600 closes the gap at 1501,
  // while alt.test ends at 7 because its header is number 3. alt.empty has no headers and keeps
  // its line.
  EXPECT_EQ(slurp(root / "newsrc"), "comp.os.os2.misc: 1-1600\nalt.test: 1-7\nalt.empty:\n");
  EXPECT_EQ(onMain(*program, [&] { return dialogItemText(d, kReviewText); }), "Select Articles to be Downloaded");

  onMain(*program, [&] {
    platform::testing::chooseItem(d, kReviewList, 0);  // the group line: removed, not requested
    platform::testing::toggleItem(d, kReviewList, 2);
    platform::testing::toggleItem(d, kReviewList, 4);
    return platform::testing::click(d, kReviewRequest);
  });
  // The group line writes no request; each article goes out under its group with its number and
  // its subject in capitals.
  EXPECT_EQ(slurp(root / "requests"), "comp.os.os2.misc:    1600       ZEBRA\nalt.test:       3       ONLY\n");
  EXPECT_EQ(onMain(*program, [&] { return items(d, kReviewList); }),
            (std::vector<std::string>{"     apple", "alt.test"}));
  onMain(*program, [&] {
    // Index 1 is now alt.test: the list closed up after the request.
    platform::testing::chooseItem(d, kReviewList, 1);
    return platform::testing::click(d, kReviewDelete);
  });
  EXPECT_EQ(onMain(*program, [&] { return items(d, kReviewList); }), (std::vector<std::string>{"     apple"}));
  onMain(*program, [&] { return destroyWindow(d); });
}

}  // namespace
}  // namespace news
