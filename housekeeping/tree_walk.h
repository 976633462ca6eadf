// The walk of one drive: depth first, in the order the file system keeps its entries,
// through directory handles (openat/fstatat), so no path is resolved twice. Hidden entries
// (names beginning with "."), symbolic links and anything that is neither a file nor a
// folder are never listed nor followed; a walk never enters another mount, neither one
// of another device nor one of the mount points it is told of (bind mounts of the same
// file system); the desktop's folders are skipped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "housekeeping/found_file.h"
#include "housekeeping/result_set.h"
#include "platform/services/drives.h"

namespace housekeeping {

struct WalkStats {
  std::uint64_t folders = 0, files = 0;
};

// root: an absolute folder. Selected files go into the set. Stops early once its cancel
// flag is set. False when the root cannot be opened (nothing found then). With threads > 1
// that many walkers share the drive; the records come in another order, but after any of
// the sorts they stand exactly as after a walk on one thread.
bool walkDrive(const std::string& root, SearchKind kind, ResultSet& set,
               const std::vector<std::string>& otherMounts = {}, WalkStats* stats = nullptr, int threads = 1);

// The mount points strictly below root (ending in "/"), from a mount table.
std::vector<std::string> mountPointsBelow(const std::string& root, const std::vector<platform::MountEntry>& mounts);

// "dir" made absolute and canonical, ending in "/"; empty when it is not a folder.
std::string canonicalFolder(const std::string& dir);

}  // namespace housekeeping
