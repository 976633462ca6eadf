/*
 * Decides which mounted file systems get a drive button and where the program goes by default.
 * Mounts that aren't offered are kept as well, because a path can lie below an offered root and
 * still be on another file system. systemDriveChoice feeds the running machine's mounts into
 * chooseDrives, which leaves the default folder to defaultTargetOn.
 */
#include "install/install_drives.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "install/target_path.h"

namespace install {

DriveChoice chooseDrives(const std::vector<platform::Drive>& drives,
                         const std::vector<platform::MountEntry>& mounts,
                         const std::function<bool(const std::string&)>& writable,
                         const std::string& home) {
  DriveChoice c;
  for (const platform::Drive& d : drives)
    if (static_cast<int>(c.roots.size()) < kMaxDrives && writable(d.root)) c.roots.push_back(d.root);
  // Read-only mounts and those past the twelfth land here too.
  for (const platform::MountEntry& m : mounts)
    if (std::find(c.roots.begin(), c.roots.end(), m.mountPoint) == c.roots.end())
      c.otherMounts.push_back(m.mountPoint);
  if (c.roots.empty()) return c;
  c.defaultDrive = 0;
  if (!home.empty() && home[0] == '/') {
    // With "/" offered and "/home" not, a home of "/home/ann" has the deeper mount "/home" (5
    // characters against 1), so the first root stays the default.
    std::string homeRoot = deepestRoot(home, c.roots);
    std::string homeOther = deepestRoot(home, c.otherMounts);
    if (!homeRoot.empty() && homeRoot.size() >= homeOther.size())
      c.defaultDrive = static_cast<int>(std::find(c.roots.begin(), c.roots.end(), homeRoot) - c.roots.begin());
  }
  c.defaultTarget = defaultTargetOn(c.roots[c.defaultDrive], c, home);
  return c;
}

std::string defaultTargetOn(const std::string& root, const DriveChoice& choice, const std::string& home) {
  if (!home.empty() && home[0] == '/' && deepestRoot(home, choice.roots) == root &&
      deepestRoot(home, choice.otherMounts).size() <= root.size())
    return joinPath(home, "PENSIRO");
  return joinPath(root, "PENSIRO");
}

DriveChoice systemDriveChoice(const std::string& home) {
  std::ifstream in("/proc/self/mounts");
  std::stringstream text;
  text << in.rdbuf();
  auto mounts = platform::parseMounts(text.str());
  // A root that can't be queried is left out like a read-only one.
  auto writable = [](const std::string& root) {
    struct statvfs st {};
    return ::statvfs(root.c_str(), &st) == 0 && !(st.f_flag & ST_RDONLY);
  };
  return chooseDrives(platform::selectDrives(mounts, platform::systemDriveProbe()), mounts, writable, home);
}

}  // namespace install
