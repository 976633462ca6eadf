// The Install button: the space and folder checks, then the copy with its progress lines
// and the desktop icon.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "install/desktop_entry.h"
#include "install/install.h"
#include "install/install_dialog.h"
#include "install/install_server.h"
#include "install/install_space.h"
#include "install/program_files.h"
#include "install/target_path.h"
#include "platform/control.h"
#include "platform/message_queue.h"
#include "platform/services/beep.h"
#include "platform/services/drives.h"
#include "platform/services/process_paths.h"

namespace install {

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kBoxId = 4100;
constexpr std::uint16_t kBoxText = 4101;

// Centres the box as it opens and leaves the rest, its OK button included, to the default
// procedure.
MResult boxProc(WindowHandle box, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    Rect r = windowRect(box);
    ScreenSize s = screenSize();
    setWindowRect(box, {(s.cx - r.cx) / 2, (s.cy - r.cy) / 2, r.cx, r.cy});
  }
  return defaultDialogProc(box, m, mp1, mp2);
}

// Cancel is left out because it stays on as Exit; the drive buttons are hidden by a loop over
// their ids.
const std::uint16_t kHiddenOnInstall[] = {kEntryLabel,    kEntryField,     kDesktopIcon, kDriveGroup,
                                          kDirectoryGroup, kDirectoryList, kSpaceFreeLabel, kSpaceFree,
                                          kSpaceNeededLabel, kSpaceNeeded, kDefaults,    kHelp, kInstall};

// Writing to the same n again replaces the text, which is how a file's line gains its "Done".
// Valid values are 0 to 7, where 7 is the installed line.
void line(WindowHandle dlg, const APPDATA& ad, int n, const std::string& text) {
  std::uint16_t id = static_cast<std::uint16_t>(kFirstLine + n);
  setDialogItemText(dlg, id, text);
  showWindow(dialogItem(dlg, id), true);
  if (ad.setup.report) ad.setup.report(text);
}

// Compares the folders themselves, so a link to the source folder counts as the same. If the file
// system can't tell, the cleaned-up paths are compared: "/a/./b" equals "/a/b".
bool sameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  bool same = fs::equivalent(a, b, ec);
  return !ec ? same : a.lexically_normal() == b.lexically_normal();
}

}  // namespace

void errorBox(WindowHandle owner, const char* title, const char* text) {
  DialogTemplate t{kBoxId, title, ws::Visible, {0, 0, 260, 62}, {}};
  t.controls.push_back({kBoxText, ControlKind::Static, text, ws::Visible, {8, 8, 244, 28}});
  t.controls.push_back({kDidOk, ControlKind::PushButton, "OK", ws::Visible | ws::Group | cs::DefaultButton, {105, 42, 50, 14}});
  beep(440, 100);
  dialogBox(kDesktop, owner, boxProc, t);
}

// Everything that can be refused is checked before any control is hidden, so after an error box
// the user can change the path and try again. Once the controls are hidden, only Exit remains.
void runInstall(WindowHandle dlg, APPDATA& ad) {
  bool wantIcon = sendDialogItemMessage(dlg, kDesktopIcon, msg::ButtonQueryCheck) != 0;
  // The typed text counts as checked even when Install comes before the server's answer.
  std::string target = normaliseTarget(dialogItemText(dlg, kEntryField), rulesFor(ad, ad.sCurrentDrive.load()));
  {
    MutexGuard hold(ad.hsemPools);
    ad.szEntryBox = target;
  }
  setDialogItemText(dlg, kEntryField, target);

  // The room is judged on the file system the files go to, even when the server has not yet
  // answered for a drive the typed path just chose.
  std::uint64_t freeKB = ad.ulSpaceFree.load(), neededKB = ad.ulSpaceNeeded.load();
  // Measured afresh for the drive of the target; the server's figures serve only if this query
  // fails.
  FreeSpace space;
  std::string root = deepestRoot(target, ad.setup.drives.roots);
  if (!root.empty() && !ad.setup.freeSpace(root, space)) {
    freeKB = spaceFreeKB(space.unitsFree, space.bytesPerUnit);
    neededKB = spaceNeededKB(ad.ulSizes, space.bytesPerUnit);
  }
  // Exactly enough space is accepted. A target outside the offered drives is refused whatever the
  // figures say.
  if (freeKB < neededKB || root.empty()) {
    errorBox(dlg, kNoSpaceTitle, kNoSpaceText);
    return;
  }
  const fs::path source = ad.pszInstallDirectory;
  const bool same = sameFolder(target, source);
  bool created = false;
  if (!same) {
    std::error_code ec;
    if (!fs::is_directory(target, ec)) {
      // With "/a" missing, "/a/b" can't be made, and neither can a folder whose name a file
      // already has.
      if (::mkdir(target.c_str(), 0755) != 0) {  // one level only
        errorBox(dlg, kNoDirTitle, kNoDirText);
        return;
      }
      created = true;
    }
  }

  for (std::uint16_t id : kHiddenOnInstall) showWindow(dialogItem(dlg, id), false);
  for (std::uint16_t id = kFirstDrive; id <= kLastDrive; ++id) showWindow(dialogItem(dlg, id), false);
  setDialogItemText(dlg, kCancel, "Exit");
  // The control that had the focus may be among those just hidden.
  setFocus(dialogItem(dlg, kCancel));

  // The files are already in place, so they are only listed; copying would make each file its own
  // target.
  if (same) {
    line(dlg, ad, 0, "Installation into current directory ---> " + source.string());
    line(dlg, ad, 1, "Program Files already exist");
    line(dlg, ad, 2, kProgramFile);
    line(dlg, ad, 3, kHelpFile);
    line(dlg, ad, 4, kDataFile);
    line(dlg, ad, 5, kLibraryFile);
  } else {
    line(dlg, ad, 0, target + (created ? "  Directory has been created" : "  Directory already exists"));
    line(dlg, ad, 1, "Copying Files...");
    int n = 2;
    for (const CopyStep& step : copySteps(source)) {
      std::string shown = (fs::path(target) / step.name).string();
      line(dlg, ad, n, shown);
      // A true result means failure. The return then skips the icon and the installed text, and
      // files copied before it stay in the target folder.
      if (copyStep(step, target)) {
        line(dlg, ad, n, shown + "   Failed!! (install aborted)");
        line(dlg, ad, 6, kCheckFilesText);
        return;
      }
      line(dlg, ad, n, shown + "   Done");
      ++n;
    }
  }
  if (wantIcon) {
    // A true result is a failure here too. It costs only the icon: a beep replaces the message and
    // the installation still counts as done.
    if (!createDesktopIcon(target)) line(dlg, ad, 6, kIconDoneText);
    else beep(800, 3000);
  }
  showWindow(dialogItem(dlg, kProgramIcon), true);
  line(dlg, ad, kInstalledLine - kFirstLine, kInstalledText);
}

// An unset HOME becomes an empty string, with which chooseDrives falls back to the first root. The
// help and report callbacks aren't set here; the code that uses them tests them first.
InstallSetup systemSetup() {
  InstallSetup s;
  s.sourceDir = programDirectory();
  const char* home = std::getenv("HOME");
  s.home = home ? home : "";
  s.drives = systemDriveChoice(s.home);
  return s;
}

}  // namespace install
