/*
 * Swaps a file's contents by filling a temporary beside the target and renaming it into place. The
 * path helpers split at the last slash for both the writer and the cleanup, so the names the
 * cleanup matches are the ones mkostemp makes here. A failure before the rename removes the
 * temporary and leaves the target alone. The target should have gone through resolveTarget
 * beforehand, because rename would replace a link itself and not the file it names.
 */
#include "datafile/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace datafile {
namespace {

std::string folderOf(const std::string& target) {
  const auto slash = target.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a" the part before the slash is empty, so the root is named outright.
  return slash == 0 ? "/" : target.substr(0, slash);
}

std::string nameOf(const std::string& target) {
  const auto slash = target.rfind('/');
  return slash == std::string::npos ? target : target.substr(slash + 1);
}

bool isOurTemporary(const std::string& entry, const std::string& name) {
  // The 8 extra characters are two dots and six filled in by mkostemp: "a.dat" (5) gives
  // ".a.dat.Xy12Zq" (13).
  if (entry.size() != name.size() + 8 || entry[0] != '.' || entry.compare(1, name.size(), name) != 0 ||
      entry[name.size() + 1] != '.')
    return false;
  for (std::size_t i = name.size() + 2; i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

}  // namespace

std::string resolveTarget(const std::string& path) {
  char buf[PATH_MAX];
  // realpath fails when the file does not exist yet; weakly_canonical then resolves as much of the
  // path as exists.
  if (::realpath(path.c_str(), buf)) return buf;
  std::error_code ec;
  const auto p = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  return ec ? path : p.string();
}

void removeStaleTemporaries(const std::string& target, int ageSeconds) {
  const std::string name = nameOf(target);
  const int dfd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  // On success the stream owns dfd and closedir closes it; the failure branch has to close it
  // directly.
  DIR* dir = ::fdopendir(dfd);
  if (!dir) {
    ::close(dfd);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* e = ::readdir(dir)) {
    if (!isOurTemporary(e->d_name, name)) continue;
    struct stat st {};
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A young temporary may belong to a writer still at work, so it is left.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime <= ageSeconds) continue;
    ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(dir);
}

int replaceFileContents(const std::string& target, std::span<const std::uint8_t> bytes, const ReplaceOptions& options,
                        std::string* error) {
  struct stat old {};
  bool haveOld = false;
  if (options.old) {
    old = *options.old;
    haveOld = true;
  } else {
    haveOld = ::stat(target.c_str(), &old) == 0;
  }
  if (haveOld && !S_ISREG(old.st_mode)) {
    *error = target + ": not a regular file";
    return -1;
  }
  removeStaleTemporaries(target);
  const std::string folder = folderOf(target);
  std::string temp = folder + "/." + nameOf(target) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = target + ": cannot create a temporary file beside it: " + std::strerror(errno);
    return -1;
  }
  // The message is built first because close and unlink may change errno.
  auto failWith = [&](const std::string& what) {
    *error = target + ": " + what + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return -1;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered, so the loop goes on from `done`.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failWith("write failed");
    }
    done += static_cast<std::size_t>(n);
  }
  // The new file takes the place of the old one: same owner, group and permissions.
  mode_t mode = 0;
  if (haveOld) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once; 022 gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  struct stat mine {};
  if (::fstat(fd, &mine) != 0) return failWith("cannot query the temporary file");
  if (haveOld && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0)
    return failWith("cannot keep the file's owner");
  // This follows fchown, which may clear the set-user-ID and set-group-ID bits.
  if (::fchmod(fd, mode) != 0) return failWith("cannot keep the file's permissions");
  if (::fsync(fd) != 0) return failWith("flush failed");
  // Locked while it still has its temporary name, so no other writer can open it by the target's
  // name and lock it first.
  if (options.lockNew && ::flock(fd, LOCK_EX | LOCK_NB) != 0) return failWith("cannot lock the new file");
  if (::rename(temp.c_str(), target.c_str()) != 0) return failWith("cannot replace the file");
  // The rename has already happened, so a failure to flush the folder is not reported.
  if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  if (options.keepOpen) return fd;
  ::close(fd);  // flushed already: the new file is in place
  return 0;
}

}  // namespace datafile
