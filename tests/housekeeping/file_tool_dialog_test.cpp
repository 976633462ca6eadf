// The file tools dialog driven as a user does, against a running headless program whose
// profile replaces the drives by a folder the test builds.
#include "housekeeping/dialog/file_tool_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "housekeeping/search_threads.h"
#include "platform/message_queue.h"
#include "platform/services/archive_mark.h"
#include "platform/testing/user_input.h"
#include "platform/window.h"
#include "shell/testing/headless_program.h"
#include "shell_fixtures.h"
#include "tree_fixture.h"

namespace housekeeping {
namespace {

using namespace platform;
using namespace std::chrono_literals;
namespace ui = platform::testing;

// Answers the next modal dialog of this thread by a click on `button`, from inside its loop.
MResult AnswerProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  // The message brings the id of the button to press in mp1 and the caller's vector in mp2, which
  // receives the paths the confirmation shows.
  if (m == msg::User) {
    const WindowHandle focus = focusWindow();
    const WindowHandle dialog = focus ? parentOf(focus) : 0;
    // Only a dialog that holds ConfirmList is answered. Another dialog may have the focus while
    // the confirmation is still coming up, and it must not get the click.
    if (dialog && dialogItem(dialog, ftd::ConfirmList)) {
      *mpToPtr<std::vector<std::string>>(mp2) = ui::items(dialog, ftd::ConfirmList);
      ui::click(dialog, static_cast<std::uint16_t>(mp1));
    } else {
      // Posting again puts the request behind the messages already waiting, so those that bring
      // the confirmation up are handled before the next try.
      postMessage(w, m, mp1, mp2);  // not up yet
    }
    return 0;
  }
  return defaultWindowProc(w, m, mp1, mp2);
}

class FileToolDialogTest : public ::testing::Test {
 protected:
  // The environment and the profile file are in place before the program is built, and the search
  // folder is set before a test opens the dialog, so its search stays within tree_.
  void SetUp() override {
    shell::testing::installShippedDataFile(dir_.path());
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    setenv("CUPS_SERVER", "127.0.0.1:9", 1);  // the PDF queue only
    // PrintDirectory names the folder in which the print test later looks for its PDF.
    std::ofstream(dir_.path() / "PENSIRO.INI") << "[ORVELL]\nPrintDirectory=" << (dir_.path() / "listings").string()
                                                << "\n";
    program_ = std::make_unique<shell::testing::HeadlessProgram>(shell::testing::setupIn(dir_.path()));
    ASSERT_TRUE(program_->startAndWaitRunning());
    ctx().profile->writeString(kSearchProfileApp, kSearchFoldersKey, tree_.rootDir());
    registerClass("#file-tool-answer", AnswerProc);
    // The answerer is made on the test's own thread, so a modal loop running there also dispatches
    // what is posted to it.
    WindowSpec spec;
    spec.parent = kObjectRoot;
    spec.className = "#file-tool-answer";
    answerer_ = createWindow(spec);
  }
  void TearDown() override {
    // A test may have closed the dialog itself, as the one that cancels does, and dialog_ then
    // still holds the old handle. Both windows go before the program is shut down.
    if (dialog_ && isWindow(dialog_)) destroyWindow(dialog_);
    if (answerer_) destroyWindow(answerer_);
    program_->beginShutdown(0);
    program_->finish();
  }
  shell::AppContext& ctx() { return program_->context(); }
  WindowHandle open(SearchKind kind) {
    dialog_ = openFileToolDialog(ctx(), program_->mainWindow(), kind);
    return dialog_;
  }
  // Handles pending messages between two looks at the condition, because the dialog makes progress
  // on this thread. The deadline is looked at only while the condition is unmet; after 20 seconds
  // the result is false and the test reports the failure.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ui::processPending();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // The list is ready when no search runs, no sort thread is left and Sort is enabled. The backup
  // search hides Sort, so the test is on enabled, not on visible. A missing record counts as not
  // ready and ends in the timeout.
  bool waitListed() {
    return pumpUntil([&] {
      const FILETOOLDATA* f = fileToolData(dialog_);
      return f && f->cRunning == 0 && f->sortThread == 0 && isWindowEnabled(dialogItem(dialog_, ftd::Sort));
    });
  }
  // Call this before the click or key that opens the confirmation: that call may not return until
  // the dialog is answered, and the posted message is then found by the dialog's own loop. The
  // answer overwrites confirmed_ rather than adding to it.
  void answerNextConfirmation(std::uint16_t button) {
    postMessage(answerer_, msg::User, button, mpFromPtr(&confirmed_));
  }

  // Members are destroyed in reverse order, so the program object goes before the two folders it
  // works in.
  housekeeping::testing::TempTree tree_;
  shell::testing::TempDir dir_;
  std::unique_ptr<shell::testing::HeadlessProgram> program_;
  WindowHandle dialog_ = 0, answerer_ = 0;
  std::vector<std::string> confirmed_;
};

TEST_F(FileToolDialogTest, DuplicatesMovedDownAndDeletedAreGoneAndTheRestStay) {
  // Of these six files four are listed. The setup.exe pair agrees in size and fill, main.c in a
  // and b agrees in size only, c/main.c has 6 bytes instead of 5, and alone.txt has no namesake.
  tree_.file("a/setup.exe", 10, 'p');
  tree_.file("b/setup.exe", 10, 'p');
  tree_.file("a/main.c", 5, 'm');
  tree_.file("b/main.c", 5, 'n');
  tree_.file("c/main.c", 6);
  tree_.file("a/alone.txt", 3);
  const WindowHandle d = open(SEARCH_DUPLICATES);
  ASSERT_TRUE(d);
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(windowState(d), WindowState::Minimized) << "an icon until the user restores it";
  EXPECT_EQ(windowText(d), "4 Duplicate Files Found");
  const std::string r = tree_.rootDir();
  EXPECT_EQ(ui::items(d, ftd::UpperList),
            (std::vector<std::string>{
                "main.c   in dir: " + r + "a/   size = 5   (content differs from every other copy)",
                "main.c   in dir: " + r + "b/   size = 5   (content differs from every other copy)",
                "setup.exe   in dir: " + r + "a/   size = 10   (same content as another copy)",
                "setup.exe   in dir: " + r + "b/   size = 10   (same content as another copy)"}));
  postMessage(d, msg::SysCommand, sc::Restore, 0);
  ui::processPending();
  EXPECT_EQ(windowState(d), WindowState::Normal);
  EXPECT_EQ(windowText(d), "Duplicate Files");
  EXPECT_FALSE(ui::isEnabled(d, ftd::Act)) << "nothing to delete yet";
  // Rows count from 0 in the order checked above, so 1 and 3 are the two copies in b/.
  ASSERT_TRUE(ui::toggleItem(d, ftd::UpperList, 1));
  ASSERT_TRUE(ui::toggleItem(d, ftd::UpperList, 3));
  ASSERT_TRUE(ui::click(d, ftd::Add));
  ui::processPending();
  ASSERT_EQ(ui::items(d, ftd::LowerList).size(), 2u);
  EXPECT_EQ(ui::items(d, ftd::UpperList).size(), 2u);
  ASSERT_TRUE(ui::isEnabled(d, ftd::Act));
  answerNextConfirmation(ftd::Yes);
  ASSERT_TRUE(ui::click(d, ftd::Act));
  ui::processPending();
  // The confirmation shows bare paths here, without the folder, size and content remarks of the
  // upper list.
  EXPECT_EQ(confirmed_, (std::vector<std::string>{r + "b/main.c", r + "b/setup.exe"}));
  EXPECT_FALSE(std::filesystem::exists(r + "b/main.c"));
  EXPECT_FALSE(std::filesystem::exists(r + "b/setup.exe"));
  for (const char* kept : {"a/setup.exe", "a/main.c", "c/main.c", "a/alone.txt"})
    EXPECT_TRUE(std::filesystem::exists(r + kept)) << kept;
  EXPECT_TRUE(ui::items(d, ftd::LowerList).empty());
  // A deletion that failed would have left a box.
  EXPECT_TRUE(program_->boxes().shown().empty());
}

TEST_F(FileToolDialogTest, TemporaryFilesAFailedDeletionShowsItsBoxAndTheRestGoOn) {
  tree_.file("x/a.tmp", 4);
  tree_.file("x/b.bak", 0);
  tree_.file("x/keep.txt", 4);
  const WindowHandle d = open(SEARCH_TEMP);
  ASSERT_TRUE(waitListed());
  const std::string r = tree_.rootDir();
  EXPECT_EQ(windowText(d), "2 Possible Temporary Files");
  EXPECT_EQ(ui::items(d, ftd::UpperList), (std::vector<std::string>{r + "x/a.tmp", r + "x/b.bak   size = 0 bytes"}));
  postMessage(d, msg::SysCommand, sc::Restore, 0);
  ui::processPending();
  ASSERT_TRUE(ui::toggleItem(d, ftd::UpperList, 0));
  ASSERT_TRUE(ui::toggleItem(d, ftd::UpperList, 1));
  ASSERT_TRUE(ui::click(d, ftd::Add));
  ui::processPending();
  // a.tmp is replaced after the search: it is not the file that was found.
  std::filesystem::remove(r + "x/a.tmp");
  // The new file has the old name and size, so those two alone could not tell it from the file
  // that was found.
  tree_.file("x/a.tmp", 4);
  answerNextConfirmation(ftd::Yes);
  // F3 starts the deletion here in place of a click on Act, so the answer is posted before the
  // key.
  ui::pressKey(ui::Key::F3);
  ui::processPending();
  EXPECT_EQ(confirmed_, (std::vector<std::string>{r + "x/a.tmp", r + "x/b.bak   size = 0 bytes"}));
  // One box for two chosen files: a.tmp, first in the list, fails, and b.bak after it is still
  // deleted.
  ASSERT_EQ(program_->boxes().count(), 1u);
  EXPECT_EQ(program_->boxes().shown()[0].title, "Unable to Delete File!");
  EXPECT_EQ(program_->boxes().shown()[0].text, r + "x/a.tmp");
  EXPECT_TRUE(std::filesystem::exists(r + "x/a.tmp"));
  EXPECT_FALSE(std::filesystem::exists(r + "x/b.bak")) << "deleted under its plain path";
  EXPECT_TRUE(std::filesystem::exists(r + "x/keep.txt"));
}

TEST_F(FileToolDialogTest, BackupMarkingAndNoToTheConfirmationChangesNothing) {
  // A newly written file carries the archive mark, which is what makes it need a backup.
  const auto f = tree_.file("docs/report.txt", 4);
  const WindowHandle d = open(SEARCH_BACKUP);
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(windowText(d), "1 Files Needing Backup");
  EXPECT_FALSE(ui::isVisible(d, ftd::Sort));
  EXPECT_EQ(ui::text(d, ftd::Act), "Mark Files");
  postMessage(d, msg::SysCommand, sc::Restore, 0);
  ui::processPending();
  ASSERT_TRUE(ui::toggleItem(d, ftd::UpperList, 0));
  ASSERT_TRUE(ui::click(d, ftd::Add));
  ui::processPending();
  // After No the entry stays in the lower list and the mark stays on the file, so the second round
  // can press Act again without choosing anew.
  answerNextConfirmation(ftd::No);
  ASSERT_TRUE(ui::click(d, ftd::Act));
  ui::processPending();
  EXPECT_EQ(ui::items(d, ftd::LowerList).size(), 1u);
  EXPECT_TRUE(isArchived(f));
  answerNextConfirmation(ftd::Yes);
  ASSERT_TRUE(ui::click(d, ftd::Act));
  ui::processPending();
  EXPECT_TRUE(ui::items(d, ftd::LowerList).empty());
  // The probe finds out whether this file system can clear the mark at all. Where it cannot, the
  // emptied list is all that can be checked.
  const bool supported = clearArchive(tree_.file("probe.txt")) != std::errc::operation_not_supported;
  if (supported) {
    // The mark is polled for, since it need not be gone at the moment the list is empty.
    EXPECT_TRUE(pumpUntil([&] { return !isArchived(f); }));
  }
}

TEST_F(FileToolDialogTest, RestoreDuringTheSearchIsRefusedAndCancelStopsIt) {
  // This makes 900 files of one byte, with the names f0 to f29 repeated in 30 folders, to keep the
  // search busy while the icon is restored. The test therefore does not call waitListed.
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j) tree_.file("d" + std::to_string(i) + "/f" + std::to_string(j), 1);
  const WindowHandle d = open(SEARCH_DUPLICATES);
  ASSERT_TRUE(d);
  // Restoring the icon while the searches run: the busy box, and it stays an icon.
  sendMessage(d, msg::SysCommand, sc::Restore, 0);
  // sendMessage returns after the handler has run, so the box can be counted without handling
  // messages first.
  ASSERT_EQ(program_->boxes().count(), 1u);
  EXPECT_EQ(program_->boxes().shown()[0].title, "Searching for Duplicate Files");
  EXPECT_EQ(program_->boxes().shown()[0].text,
            "This routine is currently busy!!! Please wait until background searching has completed.");
  ui::processPending();
  EXPECT_EQ(windowState(d), WindowState::Minimized);
  // The time covers the click and the messages it leaves, so a Cancel that waited for a long
  // search to finish would break the limit.
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(ui::click(d, ftd::Cancel));
  ui::processPending();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  EXPECT_EQ(fileToolData(d), nullptr) << "the record is released";
}

// Returns what the command writes to standard output, or an empty string if it cannot be started.
// The exit status is dropped, so a failed command shows up as text that is not found.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST_F(FileToolDialogTest, PrintListsTheWholeResultSetAndASecondPrintWhileItRunsIsRefused) {
  // The size has seven digits so that the listing must group them, as 1,234,567. No row is chosen
  // before printing, because the whole result set is printed.
  tree_.file("p/a.tmp", 1234567);
  tree_.file("p/b.old", 3);
  const WindowHandle d = open(SEARCH_TEMP);
  ASSERT_TRUE(waitListed());
  postMessage(d, msg::SysCommand, sc::Restore, 0);
  ui::processPending();
  ASSERT_TRUE(ui::click(d, ftd::Print));
  WindowHandle printer = 0;
  // The condition also stores the window it finds, which is needed for the click further down.
  ASSERT_TRUE(pumpUntil([&] { return (printer = systemModalWindow()) != 0; }));
  // The printer dialog holds the user's input; the dialog's own Print is asked for again.
  postMessage(d, msg::Command, ftd::Print, cmdsrc::PushButton);
  ui::processPending();
  ASSERT_EQ(program_->boxes().count(), 1u);
  EXPECT_EQ(program_->boxes().shown()[0].title, "Unable to Start Print Job");
  ASSERT_TRUE(ui::click(printer, 1));
  const std::filesystem::path out = dir_.path() / "listings";
  std::filesystem::path pdf;
  // A PDF that exists may still be being written, so the print job must be over too. The error
  // code keeps the iterator from throwing while the folder does not exist yet; the loop then has
  // nothing to visit.
  ASSERT_TRUE(pumpUntil([&] {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(out, ec))
      if (e.path().extension() == ".pdf") pdf = e.path();
    return !pdf.empty() && fileToolData(d)->fPrintBusy.load() == 0;
  }));
  // The closing dash sends the text to standard output, where run collects it.
  const std::string text = run("pdftotext -layout '" + pdf.string() + "' -");
  EXPECT_NE(text.find("Possible Temporary Files Found on System"), std::string::npos) << text;
  EXPECT_NE(text.find(tree_.rootDir() + "p/a.tmp"), std::string::npos) << text;
  EXPECT_NE(text.find("1,234,567"), std::string::npos) << text;
  EXPECT_EQ(windowState(d), WindowState::Minimized) << "an icon while it printed";
}

}  // namespace
}  // namespace housekeeping
