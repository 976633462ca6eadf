// The installer's dialog driven as a user does, headless, with its real server thread and
// stand-in program files on temporary "file systems" (folders given as drive buttons).
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <chrono>
#include <functional>

#include "install/app_data.h"
#include "install/desktop_entry.h"
#include "install/install.h"
#include "install/install_dialog.h"
#include "platform/atom.h"
#include "platform/message_queue.h"
#include "platform/services/process_paths.h"
#include "platform/testing/user_input.h"
#include "tests/install/install_fixture.h"

namespace install {
namespace {

namespace fs = std::filesystem;
using namespace platform;
namespace ui = platform::testing;
using install::testing::makeTempDir;
using install::testing::makeProgramFiles;
using install::testing::writeFile;

// Handles the waiting messages, then tests the condition, about once a millisecond for up to ten
// seconds. The dialog lives on this thread, so what the server thread reports to it by message
// takes effect only while messages are being handled; a plain sleep would wait in vain. Returns
// false when the time runs out.
bool waitFor(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    ui::processPending();
    if (done()) return true;
    sleepMs(1);
  }
  return false;
}

// Answers the installer's error box as a user would (Enter on its OK), noting its title.
std::string gBoxTitle, gBoxText;
int gBoxTries = 0;
constexpr MsgId kAnswerBox = msg::User + 1;
// The request is posted before the click that brings up the box, and it posts itself again until
// the box has the focus. That way the box is answered from inside message handling, while the
// click that opened it is still under way.
MResult boxAnswerer(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m != kAnswerBox) return defaultWindowProc(w, m, mp1, mp2);
  // The focus is on a control inside the box, so the search climbs through the parents to the
  // window with id 4100. Ending at 0 or at the desktop means there is no box yet.
  WindowHandle f = focusWindow();
  while (f && f != kDesktop && windowId(f) != 4100) f = parentOf(f);
  if (f && f != kDesktop) {
    // Title and text are taken before Enter, which closes the box. A title that is no longer empty
    // also tells the waiting test that the box was answered.
    gBoxTitle = windowText(f);
    gBoxText = dialogItemText(f, 4101);
    ui::pressKey(ui::Key::Enter);
  } else if (++gBoxTries < 5000) {
    // The pause keeps the repeated posting from spinning, and 5000 tries bound it to some seconds
    // if no box comes.
    sleepMs(1);
    postMessage(w, kAnswerBox);  // the box is not up yet
  }
  return 0;
}

// Sets up two folders that act as drives, a source folder with program files and the window that
// answers boxes. The dialog itself is opened by open(), separately, so that a test can first
// change `setup` or the source files.
class InstallDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    work = makeTempDir("inst");
    diskA = work / "diskA";
    diskB = work / "diskB";
    // These folders fix the list contents the tests expect: three on the first drive (apps, home,
    // src) and one on the second (opt). The default target home/PENSIRO is deliberately not among
    // them.
    for (const fs::path& p : {diskA / "src", diskA / "home", diskA / "apps/tools", diskB / "opt"})
      fs::create_directories(p);
    makeProgramFiles(diskA / "src");
    ::setenv("HOME", (diskA / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);  // no desktop folder
    setup.sourceDir = diskA / "src";
    setup.home = (diskA / "home").string();
    setup.drives.roots = {diskA.string(), diskB.string()};
    setup.drives.defaultDrive = 0;
    setup.drives.defaultTarget = (diskA / "home/PENSIRO").string();
    registerClass("InstallTestAnswerer", boxAnswerer);
    WindowSpec spec;
    spec.parent = kObjectRoot;
    spec.className = "InstallTestAnswerer";
    answerer = createWindow(spec);
    // The globals outlive a test, and an old title would pass for a new box.
    gBoxTitle.clear();
    gBoxTries = 0;
  }
  // The dialog works on a copy of `setup`, so later changes to the fixture's own do not reach it.
  // The wait ends once the needed space is shown, which means the first figures have arrived.
  void open() {
    ad = std::make_unique<APPDATA>();
    ad->setup = setup;
    dlg = loadDialog(kDesktop, kDesktop, InstallProc, installTemplate(), ad.get());
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(waitFor([&] { return !ui::text(dlg, kSpaceNeeded).empty(); }));
  }
  // A dialog still open is cancelled first, because that ends the server thread, which must not
  // outlive the window and the data it uses. A mounted file system has to go before the tree is
  // removed, as a mount point in use cannot be deleted.
  void TearDown() override {
    if (dlg && !isDialogDismissed(dlg)) ui::click(dlg, kCancel);
    if (dlg) destroyWindow(dlg);
    destroyWindow(answerer);
    if (!mounted.empty()) ::umount(mounted.c_str());
    fs::remove_all(work);
  }
  // The old text is cleared since typing adds to what is there. The focus stays in the field, so
  // the path is not yet checked; that takes Enter, Tab or Install.
  void setTarget(const std::string& text) {
    setDialogItemText(dlg, kEntryField, "");
    ui::focus(dlg, kEntryField);
    ui::typeText(text);
  }
  void installExpectingBox() {
    postMessage(answerer, kAnswerBox);
    ui::click(dlg, kInstall);
    waitFor([] { return !gBoxTitle.empty(); });
  }
  std::string line(int n) { return ui::text(dlg, static_cast<std::uint16_t>(kFirstLine + n)); }

  // Declared before the dialog's data and so destroyed after it; it also exists before SetUp
  // creates the first window.
  MessageQueue queue{kQueueSize};
  fs::path work, diskA, diskB;
  std::string mounted;
  InstallSetup setup;
  std::unique_ptr<APPDATA> ad;
  WindowHandle dlg = 0, answerer = 0;
};

TEST_F(InstallDialog, OpensWithTheDefaultTargetTheDriveButtonsAndTheDrivesFolders) {
  open();
  EXPECT_EQ(ui::text(dlg, kEntryField), (diskA / "home/PENSIRO").string());
  EXPECT_TRUE(ui::isChecked(dlg, kDesktopIcon));
  EXPECT_TRUE(ui::isChecked(dlg, kFirstDrive));
  EXPECT_EQ(ui::text(dlg, kFirstDrive + 1), diskB.string());
  EXPECT_FALSE(ui::isVisible(dlg, kFirstDrive + 2));
  // The folder list is filled after the dialog opens, so its size is awaited before the names are
  // compared.
  EXPECT_TRUE(waitFor([&] { return ui::items(dlg, kDirectoryList).size() == 3; }));
  EXPECT_EQ(ui::items(dlg, kDirectoryList), (std::vector<std::string>{"apps", "home", "src"}));
  EXPECT_NE(findAtom(kCheckEntryName), 0u);
  EXPECT_FALSE(ui::isVisible(dlg, kFirstLine));
}

TEST_F(InstallDialog, EnterInTheEntryFieldMovesOnAndShowsTheCheckedPathWithoutInstalling) {
  open();
  // The path names no drive and ends in two slashes: it is placed on the chosen drive and the
  // slashes are dropped, giving diskA/newdir.
  setTarget("newdir//");
  ui::pressKey(ui::Key::Enter);
  EXPECT_EQ(ui::focusId(), kDesktopIcon);
  EXPECT_TRUE(waitFor([&] { return ui::text(dlg, kEntryField) == (diskA / "newdir").string(); }));
  EXPECT_FALSE(ui::isVisible(dlg, kFirstLine));
  EXPECT_FALSE(fs::exists(diskA / "newdir"));

  // A path on the other drive makes it the chosen one, with its own folders.
  setTarget((diskB / "opt").string());
  ui::pressKey(ui::Key::Tab);
  EXPECT_TRUE(waitFor([&] { return ui::isChecked(dlg, kFirstDrive + 1) && ui::items(dlg, kDirectoryList).size() == 1; }));
  EXPECT_FALSE(ui::isChecked(dlg, kFirstDrive));
  EXPECT_EQ(ui::text(dlg, kEntryField), (diskB / "opt").string());

  ui::click(dlg, kDefaults);
  EXPECT_TRUE(waitFor([&] { return ui::isChecked(dlg, kFirstDrive) && ui::items(dlg, kDirectoryList).size() == 3; }));
  EXPECT_EQ(ui::text(dlg, kEntryField), (diskA / "home/PENSIRO").string());
}

TEST_F(InstallDialog, HelpShowsItsPanelAndF1AsksForTheFocusControlsOwn) {
  std::vector<std::uint16_t> panels, focused;
  // The callbacks must be set before open(), which copies them along with the rest of the setup.
  setup.showHelp = [&](std::uint16_t p) { panels.push_back(p); };
  setup.contextHelp = [&](WindowHandle w) { focused.push_back(windowId(w)); };
  open();
  ui::focus(dlg, kEntryField);
  ui::pressKey(ui::Key::F1);
  ui::focus(dlg, kDesktopIcon);
  ui::pressKey(ui::Key::F1);
  ui::click(dlg, kHelp);
  EXPECT_EQ(panels, std::vector<std::uint16_t>{kHelpPanel});
  EXPECT_EQ(focused, (std::vector<std::uint16_t>{kEntryField, kDesktopIcon}));
}

TEST_F(InstallDialog, EnterOnAFolderListsItsSubfoldersBeneathIt) {
  open();
  ASSERT_TRUE(waitFor([&] { return ui::items(dlg, kDirectoryList).size() == 3; }));
  ui::chooseItem(dlg, kDirectoryList, "apps");
  EXPECT_EQ(ui::text(dlg, kEntryField), (diskA / "apps").string());
  ui::pressKey(ui::Key::Enter);
  EXPECT_TRUE(waitFor([&] { return ui::items(dlg, kDirectoryList).size() == 4; }));
  // The subfolder goes directly below its parent, indented by four blanks, so the list grows from
  // three items to four.
  EXPECT_EQ(ui::items(dlg, kDirectoryList), (std::vector<std::string>{"apps", "    tools", "home", "src"}));
  EXPECT_FALSE(ui::isVisible(dlg, kFirstLine));  // Enter in the list installs nothing
}

TEST_F(InstallDialog, InstallIntoANewFolderCopiesEachFileAndMakesTheIcon) {
  open();
  const fs::path target = diskB / "PENSIRO";
  setTarget(target.string());
  ui::pressKey(ui::Key::Tab);
  // Waits until the second drive is chosen and its free space is known, so the installation starts
  // from settled values.
  ASSERT_TRUE(waitFor([&] { return ui::isChecked(dlg, kFirstDrive + 1) && !ui::text(dlg, kSpaceFree).empty(); }));
  ui::click(dlg, kInstall);
  EXPECT_EQ(line(0), target.string() + "  Directory has been created");
  EXPECT_EQ(line(1), "Copying Files...");
  int n = 2;
  for (const char* f : {"pensiro", "PENSIRO.DAT", "PENSIRO.HLP", "libpensiro.so"})
    EXPECT_EQ(line(n++), (target / f).string() + "   Done");
  EXPECT_EQ(line(6), kIconDoneText);
  EXPECT_TRUE(ui::isVisible(dlg, kInstalledLine));
  EXPECT_EQ(ui::text(dlg, kCancel), "Exit");
  for (std::uint16_t id : {kEntryField, kDesktopIcon, kDirectoryList, kInstall, kDefaults, kHelp, kFirstDrive})
    EXPECT_FALSE(ui::isVisible(dlg, id)) << id;
  EXPECT_EQ(install::testing::readFile(target / "PENSIRO.DAT"), std::string(5000, 'd'));
  EXPECT_TRUE(fs::is_symlink(target / "libpensiro.so"));
  // The library step shows a single line named after libpensiro.so but brings the other library
  // and the links along.
  EXPECT_TRUE(fs::exists(target / "liborvello-platform.so"));
  EXPECT_NE(install::testing::readFile(work / "data/applications/orvello.desktop").find((target / "pensiro").string()),
            std::string::npos);

  // The same button, now labelled Exit, closes the dialog, and with it go the atom and the server
  // thread.
  ui::click(dlg, kCancel);
  EXPECT_TRUE(isDialogDismissed(dlg));
  EXPECT_EQ(findAtom(kCheckEntryName), 0u);
  EXPECT_FALSE(threadRunning(ad->stidServer));
}

TEST_F(InstallDialog, TheFolderTheInstallerRunsFromCopiesNothing) {
  open();
  const auto before = fs::last_write_time(diskA / "src/PENSIRO.DAT");
  // The trailing slash must not hide that this is the source folder; copying there would write the
  // files over themselves.
  setTarget((diskA / "src/").string());
  ui::click(dlg, kInstall);
  EXPECT_EQ(line(0), "Installation into current directory ---> " + (diskA / "src").string());
  EXPECT_EQ(line(1), "Program Files already exist");
  EXPECT_EQ(line(2), "pensiro");
  EXPECT_EQ(line(5), "libpensiro.so");
  EXPECT_EQ(fs::last_write_time(diskA / "src/PENSIRO.DAT"), before);
  EXPECT_TRUE(install::testing::dotFiles(diskA / "src").empty());
}

TEST_F(InstallDialog, OnlyOneFolderLevelIsCreated) {
  open();
  // Two levels are missing here. Creating the last one would need its parent, so the request is
  // refused before anything is made.
  setTarget((diskA / "no/such").string());
  installExpectingBox();
  EXPECT_EQ(gBoxTitle, kNoDirTitle);
  EXPECT_EQ(gBoxText, kNoDirText);
  EXPECT_FALSE(fs::exists(diskA / "no"));
  EXPECT_TRUE(ui::isVisible(dlg, kEntryField));  // still choosing
  EXPECT_FALSE(ui::isVisible(dlg, kFirstLine));
}

TEST_F(InstallDialog, AFileSystemWithTooLittleRoomRefuses) {
  fs::path small = work / "small";
  fs::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs here";
  // Set only after the mount succeeded, so TearDown unmounts nothing else.
  mounted = small.string();
  writeFile(diskA / "src/PENSIRO.DAT", std::string(100000, 'd'));
  setup.drives.roots.push_back(small.string());
  open();
  // Install straight after typing: the room is judged where the files would go.
  setTarget((small / "PENSIRO").string());
  installExpectingBox();
  EXPECT_EQ(gBoxTitle, kNoSpaceTitle);
  EXPECT_FALSE(fs::exists(small / "PENSIRO"));
  // Without this reset the next wait would end at once on the title of the first box.
  gBoxTitle.clear();
  gBoxTries = 0;

  ui::click(dlg, kFirstDrive);
  ui::click(dlg, kFirstDrive + 2);
  EXPECT_EQ(ui::text(dlg, kEntryField), (small / "PENSIRO").string());
  ASSERT_TRUE(waitFor([&] { return ad->ulSpaceFree.load() == 64 && ui::text(dlg, kSpaceFree) == "64 K"; }));
  // Each file is rounded up to whole clusters: 100000 bytes take 25 and 9000 take 3, while the
  // library links add none. The sum is 32 clusters, or 128 K, against 64 K free.
  EXPECT_EQ(ui::text(dlg, kSpaceNeeded), "128 K");  // 1 + 25 + 1 + 1 + 3 clusters of 4 K, and 1 for the folder
  installExpectingBox();
  EXPECT_EQ(gBoxTitle, kNoSpaceTitle);
  EXPECT_EQ(gBoxText, kNoSpaceText);
  EXPECT_FALSE(fs::exists(small / "PENSIRO"));
}

TEST_F(InstallDialog, AFileThatCannotBeCopiedStopsTheInstallation) {
  fs::remove(diskA / "src/PENSIRO.HLP");
  open();
  setTarget((diskA / "target").string());
  ui::click(dlg, kInstall);
  EXPECT_EQ(line(3), (diskA / "target/PENSIRO.DAT").string() + "   Done");
  EXPECT_EQ(line(4), (diskA / "target/PENSIRO.HLP").string() + "   Failed!! (install aborted)");
  EXPECT_EQ(line(6), kCheckFilesText);
  EXPECT_FALSE(ui::isVisible(dlg, kFirstLine + 5));
  EXPECT_FALSE(ui::isVisible(dlg, kInstalledLine));
  EXPECT_TRUE(fs::exists(diskA / "target/PENSIRO.DAT"));  // what was copied stays
  EXPECT_TRUE(install::testing::dotFiles(diskA / "target").empty());
  EXPECT_FALSE(fs::exists(work / "data/applications/orvello.desktop"));
}

}  // namespace
}  // namespace install
