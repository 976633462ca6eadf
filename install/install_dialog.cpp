/*
 * Handles the dialog's side of an exchange with the server thread. Initialisation registers the
 * messages, fills the controls and starts the server last; after that, requests and answers travel
 * as posted messages while most of their data stays in the shared APPDATA. The typed text, search
 * path and folder area are guarded by its mutex, and the drive, generation and space figures are
 * atomics. Choosing a drive replaces the folder area, and the generation number tells late answers
 * from current ones. Ending the dialog waits for the server before taking down what it uses.
 */
#include "install/install_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "install/install.h"
#include "install/install_server.h"
#include "install/install_space.h"
#include "install/target_path.h"
#include "platform/atom.h"
#include "platform/control.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/services/process_paths.h"
#include "platform/window_input.h"

namespace install {

using namespace platform;

// The template is built on the first call and shared afterwards. Controls without ws::Visible
// start hidden: the drive buttons until initialise finds a root for them, the progress controls
// until the install runs. The progress lines occupy the same area as the choice controls, so the
// two sets can't be shown together.
const DialogTemplate& installTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d{kInstallDialog, kDialogTitle, ws::Visible, {0, 0, 320, 196}, {}};
    auto add = [&](std::uint16_t id, ControlKind k, std::string text, std::uint32_t style, Rect r) {
      d.controls.push_back({id, k, std::move(text), style, r});
    };
    add(kEntryLabel, ControlKind::Static, "Install into Directory:", ws::Visible, {6, 8, 92, 10});
    add(kEntryField, ControlKind::EntryField, "", ws::Visible | ws::Group, {100, 6, 214, 12});
    add(kDesktopIcon, ControlKind::CheckBox, "Create a Desktop Icon", ws::Visible | ws::Group | cs::AutoCheck, {6, 24, 140, 12});
    add(kDriveGroup, ControlKind::GroupBox, "Available Drives", ws::Visible, {6, 40, 150, 112});
    // Two columns of six: button 7 lands at x = 12 + 72 = 84, y = 52 + 16 = 68. The letters are
    // placeholders that initialise replaces with the root paths. Just the first button carries
    // ws::Group, which makes the twelve one group.
    for (int i = 0; i < 12; ++i) {
      std::string name(1, static_cast<char>('C' + i));
      add(static_cast<std::uint16_t>(kFirstDrive + i), ControlKind::RadioButton, name + ":",
          (i == 0 ? ws::Group : 0) | cs::AutoCheck, {12 + 72 * (i / 6), 52 + 16 * (i % 6), 68, 12});
    }
    add(kDirectoryGroup, ControlKind::GroupBox, "Existing Directories", ws::Visible, {162, 40, 152, 112});
    add(kDirectoryList, ControlKind::ListBox, "", ws::Visible | ws::Group, {168, 52, 140, 94});
    add(kSpaceFreeLabel, ControlKind::Static, "Space Available:", ws::Visible, {6, 158, 70, 10});
    add(kSpaceFree, ControlKind::Static, "", ws::Visible, {78, 158, 78, 10});
    add(kSpaceNeededLabel, ControlKind::Static, "Space Required:", ws::Visible, {162, 158, 70, 10});
    add(kSpaceNeeded, ControlKind::Static, "", ws::Visible, {234, 158, 80, 10});
    for (int i = 0; i <= kLastLine - kFirstLine; ++i)
      add(static_cast<std::uint16_t>(kFirstLine + i), ControlKind::Static, "", 0, {6, 8 + 14 * i, 308, 10});
    add(kProgramIcon, ControlKind::Image, "", 0, {6, 112, 20, 20});
    add(kInstalledLine, ControlKind::Static, kInstalledText, 0, {30, 116, 284, 12});
    add(kInstall, ControlKind::PushButton, "Install", ws::Visible | ws::Group | cs::DefaultButton, {6, 176, 56, 14});
    add(kDefaults, ControlKind::PushButton, "Defaults", ws::Visible, {70, 176, 56, 14});
    add(kCancel, ControlKind::PushButton, "Cancel", ws::Visible, {134, 176, 56, 14});
    add(kHelp, ControlKind::PushButton, "Help", ws::Visible, {198, 176, 56, 14});
    return d;
  }();
  return t;
}

// Passes a changed message on to the control's former procedure, kept in window word 0. Only the
// press of Enter or Newline becomes Tab; the release and other keys go through as they came.
MResult EnterKeyPreProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  auto previous = reinterpret_cast<WindowProc>(windowWord(w, 0));
  if (m == msg::Char) {
    KeyInput k = keyFromParams(mp1, mp2);
    if ((k.flags & key::VirtualKey) && !(k.flags & key::KeyUp) && (k.vk == vk::Enter || k.vk == vk::Newline))
      return previous(w, m, key::VirtualKey, makeParam(0, vk::Tab));
  }
  return previous(w, m, mp1, mp2);
}

// Takes Enter away from the list and reports it to the dialog as a notification. The notification
// is posted, not sent, so the dialog handles it after this key message has finished.
MResult ListboxPreProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  auto previous = reinterpret_cast<WindowProc>(windowWord(w, 0));
  if (m == msg::Char) {
    KeyInput k = keyFromParams(mp1, mp2);
    if ((k.flags & key::VirtualKey) && (k.vk == vk::Enter || k.vk == vk::Newline)) {
      if (!(k.flags & key::KeyUp))
        postMessage(ownerOf(w), msg::Control, makeParam(windowId(w), notify::Enter), w);
      // Press and release are both swallowed, so the former procedure sees neither half of the
      // keystroke.
      return 1;
    }
  }
  return previous(w, m, mp1, mp2);
}

namespace {

// Window word 0 belongs to the subclass procedures from here on, and they read it on each message.
// It has to be filled before the control gets its next one.
void subclass(WindowHandle control, WindowProc proc) {
  WindowProc previous = subclassWindow(control, proc);
  setWindowWord(control, 0, reinterpret_cast<MParam>(previous));
}

// There is no range check: the caller must pass a valid index into roots, never -1.
std::string rootOf(const APPDATA& ad, int drive) { return ad.setup.drives.roots[drive]; }

// Tree order: folder by folder, letters compared without case first, so a subfolder
// always follows its parent and precedes the parent's next sibling.
bool treeLess(std::string_view a, std::string_view b) {
  // Cuts the next folder name off the front of the path, skipping repeated slashes; an empty
  // result means the path is used up. Comparing by name matters: as plain text "/a-b" would sort
  // between "/a" and "/a/b", because '-' comes before '/'.
  auto next = [](std::string_view& p) {
    while (!p.empty() && p.front() == '/') p.remove_prefix(1);
    std::size_t n = p.find('/');
    std::string_view part = p.substr(0, n);
    p.remove_prefix(n == std::string_view::npos ? p.size() : n);
    return part;
  };
  for (;;) {
    std::string_view x = next(a), y = next(b);
    // A path that ends first is the parent and sorts first; two paths that end together are equal,
    // so neither is less.
    if (x.empty() || y.empty()) return x.empty() && !y.empty();
    // Lowers ASCII letters only; other bytes keep their value.
    auto lower = [](std::string_view s) {
      std::string out(s);
      for (char& c : out) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      return out;
    };
    std::string lx = lower(x), ly = lower(y);
    if (lx != ly) return lx < ly;
    // Names that differ just in case are ordered by their bytes, so "B" and "b" stay separate
    // folders and their subfolders don't mix.
    if (x != y) return x < y;
  }
}

// The address is usable only while the area it points into exists, so the list must be emptied
// before that area is replaced.
const char* entryAt(WindowHandle list, MResult index) {
  return mpToPtr<const char>(sendMessage(list, msg::ListQueryItemHandle, static_cast<MParam>(index)));
}

// Scans for the first item that sorts after the new path and inserts before it, which keeps the
// list in tree order whatever order the entries arrive in. The name is indented four spaces per
// level: depth 2 gives eight.
void addToList(WindowHandle dlg, const char* e) {
  WindowHandle list = dialogItem(dlg, kDirectoryList);
  std::string_view path = DirectoryStrings::pathOf(e);
  MResult n = itemCount(list), at = 0;
  while (at < n && !treeLess(path, DirectoryStrings::pathOf(entryAt(list, at)))) ++at;
  std::string text(4u * DirectoryStrings::depthOf(e), ' ');
  text += DirectoryStrings::nameOf(e);
  MResult index = insertItem(list, text, static_cast<MParam>(at));
  // The handle goes on the index the list returned, and a failed insertion has no item to carry
  // one.
  if (index != kListNone) sendMessage(list, msg::ListSetItemHandle, static_cast<MParam>(index), mpFromPtr(e));
}

// Keeps the shared text and the field in step. The lock covers just the shared copy, which the
// server rewrites, and is released before the window call.
void showEntry(WindowHandle dlg, APPDATA& ad, const std::string& text) {
  {
    MutexGuard hold(ad.hsemPools);
    ad.szEntryBox = text;
  }
  setDialogItemText(dlg, kEntryField, text);
}

// Makes `drive` the chosen one with a new, empty folder list, and asks the server for its
// space and folders.
void chooseDrive(WindowHandle dlg, APPDATA& ad, int drive) {
  // Must come before the old area is replaced below, since the items hold addresses inside it.
  sendDialogItemMessage(dlg, kDirectoryList, msg::ListDeleteAll);
  for (int i = 0; i <= kLastDrive - kFirstDrive; ++i)
    sendDialogItemMessage(dlg, static_cast<std::uint16_t>(kFirstDrive + i), msg::ButtonSetCheck, i == drive);
  {
    MutexGuard hold(ad.hsemPools);
    ad.sCurrentDrive = drive;
    ad.pszSearchString = rootOf(ad, drive);
    ad.pListBoxStrings = std::make_unique<DirectoryStrings>();
    // Entries of the old area may still be waiting in the dialog's queue. With the number raised
    // from 3 to 4, say, those posted under 3 no longer match and InstallProc drops them unread. It
    // changes under the same lock as the area, so the server sees a matching pair.
    ++ad.areaGeneration;
  }
  postMessage(ad.hServer, ad.atomFreeSpace);
  postMessage(ad.hServer, ad.atomDirSearch);
}

// Selects the item whose path matches exactly, or clears the selection when the folder isn't
// listed.
void selectListPath(WindowHandle dlg, const std::string& path) {
  WindowHandle list = dialogItem(dlg, kDirectoryList);
  for (MResult i = 0, n = itemCount(list); i < n; ++i)
    if (DirectoryStrings::pathOf(entryAt(list, i)) == path) {
      sendMessage(list, msg::ListSelectItem, static_cast<MParam>(i), 1);
      return;
    }
  sendMessage(list, msg::ListSelectItem, static_cast<MParam>(kListNone), 0);
}

// Starting the server comes last because its window procedure uses the message atoms, and its
// first search needs the drive, the search path and the folder area set up here.
void initialise(WindowHandle dlg, APPDATA& ad) {
  ad.hMain = dlg;
  Rect r = windowRect(dlg);
  ScreenSize s = screenSize();
  // Centres the dialog: 640 wide on a 1024 screen puts it at x = 192.
  setWindowRect(dlg, {(s.cx - r.cx) / 2, (s.cy - r.cy) / 2, r.cx, r.cy});
  ad.atomFreeSpace = addAtom(kFreeSpaceName);
  ad.atomThreadClose = addAtom(kThreadCloseName);
  ad.atomDirSearch = addAtom(kDirSearchName);
  ad.atomAddToBox = addAtom(kAddToBoxName);
  ad.atomCheckEntry = addAtom(kCheckEntryName);
  subclass(dialogItem(dlg, kEntryField), EnterKeyPreProc);
  subclass(dialogItem(dlg, kDesktopIcon), EnterKeyPreProc);
  for (std::uint16_t id = kFirstDrive; id <= kLastDrive; ++id) subclass(dialogItem(dlg, id), EnterKeyPreProc);
  subclass(dialogItem(dlg, kDirectoryList), ListboxPreProc);
  sendDialogItemMessage(dlg, kEntryField, msg::EntrySetTextLimit, kEntryLimit);
  Accelerator f1;
  f1.key = vk::F1;
  f1.command = kHelpKey;
  setAcceleratorTable(dlg, {f1});
  ad.pszInstallDirectory = ad.setup.sourceDir.string();
  ad.pListBoxStrings = std::make_unique<DirectoryStrings>();

  const DriveChoice& drives = ad.setup.drives;
  // chooseDrives limits the roots to twelve, so the ids stay within the buttons; buttons without a
  // root remain hidden.
  for (int i = 0; i < static_cast<int>(drives.roots.size()); ++i) {
    WindowHandle b = dialogItem(dlg, static_cast<std::uint16_t>(kFirstDrive + i));
    setWindowText(b, drives.roots[i]);
    showWindow(b, true);
  }
  ad.sCurrentDrive = ad.sDefaultDrive = drives.defaultDrive;
  // The index is -1 when no drive qualified; then no button is checked and the search path isn't
  // set.
  if (drives.defaultDrive >= 0) {
    sendDialogItemMessage(dlg, static_cast<std::uint16_t>(kFirstDrive + drives.defaultDrive), msg::ButtonSetCheck, 1);
    ad.pszSearchString = rootOf(ad, drives.defaultDrive);
  }
  ad.szEntryBox = drives.defaultTarget;
  setDialogItemText(dlg, kEntryField, ad.szEntryBox);
  sendDialogItemMessage(dlg, kDesktopIcon, msg::ButtonSetCheck, 1);

  // The wait below lasts at most 5000 sleeps of one millisecond and stops early if the thread ends
  // without creating its window. The server stores its handle after measuring the files, so a
  // handle seen here also means the sizes are ready.
  ad.stidServer = startThread([p = &ad] { ServerThread(p); });
  // The server's window exists within moments; its work then runs while the user chooses.
  for (int i = 0; i < 5000 && ad.stidServer && !ad.hServer.load() && threadRunning(ad.stidServer); ++i) sleepMs(1);
}

// The order matters. The closing flag goes first because this thread stops reading its queue while
// it waits, and a server retrying a post to a full queue would otherwise never return. Atoms and
// folder area go only after the thread has ended.
void finish(WindowHandle dlg, APPDATA& ad, std::uint16_t code) {
  ad.closing = true;
  if (WindowHandle server = ad.hServer.load()) postMessage(server, ad.atomThreadClose);
  if (ad.stidServer) waitThread(ad.stidServer);
  for (MsgId a : {ad.atomFreeSpace, ad.atomThreadClose, ad.atomDirSearch, ad.atomAddToBox, ad.atomCheckEntry})
    deleteAtom(a);
  {
    MutexGuard hold(ad.hsemPools);
    ad.pListBoxStrings.reset();
  }
  // Messages that still arrive during dismissal find no APPDATA and get the default handling.
  setWindowPtr<APPDATA>(dlg, 0, nullptr);
  dismissDialog(dlg, code);
}

// Leaving the entry field stores its text and asks the server to check it; onEntryChecked takes
// the answer. Selecting a folder puts its path in the field, and Enter on it also has its
// subfolders searched, to be added beneath it.
MResult onControl(WindowHandle dlg, APPDATA& ad, std::uint16_t id, std::uint16_t code) {
  if (id == kEntryField && code == notify::KillFocus) {
    {
      MutexGuard hold(ad.hsemPools);
      ad.szEntryBox = dialogItemText(dlg, kEntryField);
    }
    postMessage(ad.hServer, ad.atomCheckEntry);
  } else if (id == kDirectoryList && (code == notify::Select || code == notify::Enter)) {
    WindowHandle list = dialogItem(dlg, kDirectoryList);
    MResult i = selectedItem(list);
    if (i == kListNone) return 0;
    std::string path(DirectoryStrings::pathOf(entryAt(list, i)));
    showEntry(dlg, ad, path);
    if (code == notify::Enter) {
      {
        MutexGuard hold(ad.hsemPools);
        ad.pszSearchString = path;
      }
      postMessage(ad.hServer, ad.atomDirSearch);
    }
  } else if (id >= kFirstDrive && id <= kLastDrive && code == notify::Clicked) {
    int drive = id - kFirstDrive;
    // Clicking the drive already chosen keeps the list and the typed path as they are.
    if (drive != ad.sCurrentDrive.load() && drive < static_cast<int>(ad.setup.drives.roots.size())) {
      chooseDrive(dlg, ad, drive);
      showEntry(dlg, ad, defaultTargetOn(rootOf(ad, drive), ad.setup.drives, ad.setup.home));
    }
  }
  return 0;
}

// Shows the checked path, then makes the drive buttons and list follow it. A path on another drive
// starts a new listing; otherwise its folder is selected if listed.
void onEntryChecked(WindowHandle dlg, APPDATA& ad) {
  std::string text;
  {
    MutexGuard hold(ad.hsemPools);
    text = ad.szEntryBox;
  }
  setDialogItemText(dlg, kEntryField, text);
  const auto& roots = ad.setup.drives.roots;
  std::string root = deepestRoot(text, roots);
  // With no root found this equals roots.size(), which is no valid index; the test for an empty
  // root comes first so that chooseDrive never gets it.
  int drive = static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
  if (root.empty() || drive == ad.sCurrentDrive.load()) selectListPath(dlg, text);
  else chooseDrive(dlg, ad, drive);
}

// If the default drive is already chosen, its folder list is kept and just the selection cleared;
// otherwise the list is built anew.
void onDefaults(WindowHandle dlg, APPDATA& ad) {
  showEntry(dlg, ad, ad.setup.drives.defaultTarget);
  sendDialogItemMessage(dlg, kDesktopIcon, msg::ButtonSetCheck, 1);
  if (ad.sDefaultDrive < 0) return;
  if (ad.sCurrentDrive.load() == ad.sDefaultDrive)
    sendDialogItemMessage(dlg, kDirectoryList, msg::ListSelectItem, static_cast<MParam>(kListNone), 0);
  else chooseDrive(dlg, ad, ad.sDefaultDrive);
}

}  // namespace

// The registered messages get their numbers at run time, so they are compared one by one ahead of
// the switch. Without an APPDATA pointer, before initialisation and after finish, messages take
// the default path.
MResult InstallProc(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    auto* ad = mpToPtr<APPDATA>(mp2);
    setWindowPtr(dlg, 0, ad);
    initialise(dlg, *ad);
    return 0;
  }
  auto* ad = windowPtr<APPDATA>(dlg, 0);
  if (!ad) return defaultDialogProc(dlg, m, mp1, mp2);
  if (m == ad->atomAddToBox) {
    // The generation is compared before the address is used: an entry from a replaced area points
    // to discarded memory.
    if (static_cast<std::uint32_t>(mp1) == ad->areaGeneration.load()) addToList(dlg, mpToPtr<const char>(mp2));
    return 0;
  }
  if (m == ad->atomCheckEntry) {
    onEntryChecked(dlg, *ad);
    return 0;
  }
  if (m == ad->atomFreeSpace) {
    // The figures come from APPDATA, so the latest stored values are shown even if several of
    // these messages were queued.
    setDialogItemText(dlg, kSpaceFree, spaceText(ad->ulSpaceFree.load()));
    setDialogItemText(dlg, kSpaceNeeded, spaceText(ad->ulSpaceNeeded.load()));
    return 0;
  }
  switch (m) {
    case msg::Control:
      return onControl(dlg, *ad, lowWord(mp1), highWord(mp1));
    case msg::Command:
      switch (lowWord(mp1)) {
        case kInstall: runInstall(dlg, *ad); return 0;
        case kDefaults: onDefaults(dlg, *ad); return 0;
        case kHelp:
          if (ad->setup.showHelp) ad->setup.showHelp(kHelpPanel);
          return 0;
        case kHelpKey:
          if (ad->setup.contextHelp) ad->setup.contextHelp(focusWindow());
          return 0;
        case kCancel: finish(dlg, *ad, kCancel); return 0;
        default: return 0;
      }
    case msg::Close:
      finish(dlg, *ad, kCancel);
      return 0;
    default:
      break;
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

}  // namespace install
