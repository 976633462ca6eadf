/*
 * Does the dialog's slow work on a thread of its own, one message at a time. Results go into
 * APPDATA first and a message is posted afterwards, so the dialog finds them in place when it
 * reads them. The mutex covers the folder area and the shared texts and is released before
 * posting. The loop runs until the thread-close message makes the window procedure post the quit
 * message.
 */
#include "install/install_server.h"

#include <filesystem>
#include <vector>

#include "install/install.h"
#include "install/install_space.h"
#include "install/target_path.h"
#include "platform/message_queue.h"
#include "platform/services/process_paths.h"
#include "platform/window.h"

namespace install {

using namespace platform;
namespace fs = std::filesystem;

// A failed post counts as a full queue as long as the window exists. The closing test lets finish
// wait for this thread without reading the dialog's queue.
bool postUntilAccepted(const APPDATA& ad, WindowHandle to, MsgId m, MParam mp1, MParam mp2) {
  while (!postMessage(to, m, mp1, mp2)) {
    if (!isWindow(to) || ad.closing.load()) return false;
    sleepMs(1);
  }
  return true;
}

TargetRules rulesFor(const APPDATA& ad, int drive) {
  const DriveChoice& d = ad.setup.drives;
  TargetRules r;
  // Any other index, such as -1 for no drive, leaves the chosen root at its initial value.
  if (drive >= 0 && drive < static_cast<int>(d.roots.size())) r.chosenRoot = d.roots[drive];
  r.usableRoots = d.roots;
  r.otherMounts = d.otherMounts;
  r.home = ad.setup.home;
  return r;
}

namespace {

void computeSpace(APPDATA& ad) {
  int drive = ad.sCurrentDrive.load();
  const auto& roots = ad.setup.drives.roots;
  FreeSpace space;
  std::uint64_t cluster = 4096;
  std::uint64_t freeKB = 0;
  // A true result from freeSpace means failure. Then, as with no drive, free space is 0 and the
  // need is worked out with 4096-byte clusters.
  if (drive >= 0 && drive < static_cast<int>(roots.size()) && !ad.setup.freeSpace(roots[drive], space)) {
    cluster = space.bytesPerUnit;
    freeKB = spaceFreeKB(space.unitsFree, cluster);
  }
  ad.ulSpaceFree = freeKB;
  ad.ulSpaceNeeded = spaceNeededKB(ad.ulSizes, cluster);
  postUntilAccepted(ad, ad.hMain, ad.atomFreeSpace, ad.areaGeneration.load());
}

// Lists one level below the search path. The lock is held throughout, so the area can't be
// replaced midway and the generation belongs to the area the entries went into.
void searchDirectories(APPDATA& ad) {
  std::vector<const char*> added;
  std::uint32_t generation;
  {
    MutexGuard hold(ad.hsemPools);
    generation = ad.areaGeneration.load();
    int drive = ad.sCurrentDrive.load();
    const auto& roots = ad.setup.drives.roots;
    if (drive < 0 || drive >= static_cast<int>(roots.size()) || !ad.pListBoxStrings) return;
    const std::string& root = roots[drive];
    const std::string search = ad.pszSearchString;
    std::error_code ec;
    // An error ends the listing without a message; folders found until then are still sent.
    for (fs::directory_iterator it(search, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      std::error_code sec;
      // Names starting with a dot are skipped. symlink_status looks at the link itself, so links
      // to folders are left out.
      if (name.empty() || name[0] == '.' || !fs::is_directory(it->symlink_status(sec))) continue;
      std::string path = joinPath(search, name);
      // Opening the same folder again would otherwise list its subfolders twice.
      if (ad.pListBoxStrings->find(path)) continue;
      int depth = depthBelow(path, root);
      if (depth < 0) continue;
      if (const char* e = ad.pListBoxStrings->append(path, name, static_cast<std::uint16_t>(depth)))
        added.push_back(e);
    }
  }
  // Posted with the pools free, so a dialog waiting for them never stalls a full queue.
  for (const char* e : added)
    if (!postUntilAccepted(ad, ad.hMain, ad.atomAddToBox, generation, mpFromPtr(e))) break;
}

void checkEntry(APPDATA& ad) {
  {
    MutexGuard hold(ad.hsemPools);
    // Read, checked and stored under one lock, so text the dialog stores meanwhile isn't
    // overwritten by an older result.
    ad.szEntryBox = normaliseTarget(ad.szEntryBox, rulesFor(ad, ad.sCurrentDrive.load()));
  }
  postUntilAccepted(ad, ad.hMain, ad.atomCheckEntry);
}

}  // namespace

MResult ServerProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Create) {
    auto* ad = mpToPtr<APPDATA>(mp1);
    setWindowPtr(w, 0, ad);
    ad->ulSizes = sourceSizes(copySteps(ad->setup.sourceDir));
    ad->ulSizes.push_back(kFolderAllowance);
    // Set after the sizes are complete, because the dialog takes this handle as the sign that the
    // server is ready.
    ad->hServer = w;
    postMessage(w, ad->atomFreeSpace);
    postMessage(w, ad->atomDirSearch);
    return 0;
  }
  auto* ad = windowPtr<APPDATA>(w, 0);
  if (!ad) return defaultWindowProc(w, m, mp1, mp2);
  if (m == ad->atomFreeSpace) computeSpace(*ad);
  else if (m == ad->atomDirSearch) searchDirectories(*ad);
  else if (m == ad->atomCheckEntry) checkEntry(*ad);
  else if (m == ad->atomThreadClose) {
    // Requests still queued after this get the default handling instead of reaching APPDATA.
    setWindowPtr<APPDATA>(w, 0, nullptr);
    postMessage(w, msg::Quit);
  } else {
    return defaultWindowProc(w, m, mp1, mp2);
  }
  return 0;
}

void ServerThread(APPDATA* ad) {
  MessageQueue queue;
  registerClass(kServerClass, ServerProc);
  WindowSpec spec;
  spec.parent = kObjectRoot;
  spec.className = kServerClass;
  spec.id = kServerWindowId;
  spec.createData = ad;
  // Without a window the thread simply ends, which also ends the dialog's wait for it.
  if (!createWindow(spec)) return;
  QueueMessage m;
  while (queue.getMessage(m)) queue.dispatchMessage(m);
}

}  // namespace install
