#include "housekeeping/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "housekeeping/search_rules.h"
#include "platform/services/archive_mark.h"

namespace housekeeping {

namespace {

struct Walker {
  SearchKind kind;
  ResultSet& set;
  const std::vector<std::string>& otherMounts;
  dev_t device;
  std::size_t rootLength;  // the rules look below the root, so a chosen folder is searched wherever it lies
  WalkStats stats;

  bool isOtherMount(const std::string& path) const {
    return std::find(otherMounts.begin(), otherMounts.end(), path) != otherMounts.end();
  }

  bool selects(const std::string& dir, const char* name, const struct stat& st) {
    switch (kind) {
      case SEARCH_TEMP:
        // Below the root too: a chosen folder that lies under a "tmp" folder is a drive of its own.
        return isTemporaryFile(std::string_view(dir).substr(rootLength - 1), name, static_cast<std::uint64_t>(st.st_size));
      case SEARCH_BACKUP:
        return needsBackupSelection(name, platform::isArchived(dir + name, st));
      case SEARCH_DUPLICATES:
        return true;
    }
    return false;
  }

  void addFile(const char* dirString, const std::string& dir, const char* name, const struct stat& st) {
    ++stats.files;
    if (!selects(dir, name, st)) return;
    FOUNDFILE* f = set.addFile(dirString, name);
    if (!f) return;
    f->cbFile = st.st_size;
    f->device = st.st_dev;
    f->inode = st.st_ino;
    f->mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    packFileTime(f->mtimeNs, f->fdateLastWrite, f->ftimeLastWrite);
  }

  // fd: the folder, opened; taken over and closed here.
  void walk(int fd, const std::string& dir, const char* dirString) {
    ++stats.folders;
    DIR* d = fdopendir(fd);
    if (!d) {
      close(fd);
      return;
    }
    while (dirent* e = readdir(d)) {
      const char* name = e->d_name;
      if (name[0] == '.' || e->d_type == DT_LNK) continue;  // hidden, ".", "..", links
      struct stat st{};
      if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        std::string path = dir + name + "/";
        if (st.st_dev == device && !isSkippedFolder(std::string_view(path).substr(rootLength - 1)) && !isOtherMount(path)) {
          const int child = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
          if (child >= 0) {
            const char* s = set.addDirectory(path);
            if (s)
              walk(child, path, s);
            else
              close(child);
          }
        }
      } else if (S_ISREG(st.st_mode) && st.st_dev == device) {
        addFile(dirString, dir, name, st);
      }
      if (set.cancelled()) break;
    }
    closedir(d);
  }
};

}  // namespace

std::string canonicalFolder(const std::string& dir) {
  char buf[PATH_MAX];
  if (!realpath(dir.c_str(), buf)) return {};
  struct stat st{};
  if (stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::string s = buf;
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

std::vector<std::string> mountPointsBelow(const std::string& root, const std::vector<platform::MountEntry>& mounts) {
  std::string base = root;
  if (base.empty() || base.back() != '/') base += '/';
  std::vector<std::string> out;
  for (const auto& m : mounts) {
    std::string p = m.mountPoint;
    if (p.empty() || p.back() != '/') p += '/';
    if (p.size() > base.size() && p.compare(0, base.size(), base) == 0) out.push_back(p);
  }
  return out;
}

bool walkDrive(const std::string& root, SearchKind kind, ResultSet& set, const std::vector<std::string>& otherMounts,
               WalkStats* stats) {
  std::string dir = root;
  if (dir.empty() || dir.back() != '/') dir += '/';
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    close(fd);
    return false;
  }
  const char* s = set.addDirectory(dir);
  if (!s) {
    close(fd);
    return false;
  }
  Walker w{kind, set, otherMounts, st.st_dev, dir.size(), {}};
  w.walk(fd, dir, s);
  if (stats) *stats = w.stats;
  return true;
}

}  // namespace housekeeping
