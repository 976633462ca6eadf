/*
 * Reads, locks and replaces the profile on disk with plain POSIX calls. A writer resolves links
 * first, takes the folder lock, reads the text and passes the new text to replaceProfileFile,
 * which fills a temporary file in the same folder and renames it over the target. Errors come back
 * as codes, either errno values or the two profile errors defined here. The lock is advisory and
 * is not taken by the read or replace functions themselves.
 */
#include "platform/services/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>

namespace platform {
namespace {

constexpr int kStaleSeconds = 60;

std::error_code lastError() { return {errno, std::system_category()}; }

class ProfileCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "profile"; }
  std::string message(int e) const override {
    switch (static_cast<ProfileFileError>(e)) {
      case ProfileFileError::NotRegularFile: return "the profile is not a regular file";
      case ProfileFileError::TooLarge: return "the profile is larger than 1 MiB";
    }
    return "profile error";
  }
};

std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

bool isOurTemporary(const std::string& entry, const std::string& name) {
  // The 8 extra characters are two dots and the six that mkostemp fills in: for "PENSIRO.INI", 11
  // characters, a match such as ".PENSIRO.INI.a1B2c3" has 19.
  if (entry.size() != name.size() + 8 || entry[0] != '.' || entry.compare(1, name.size(), name) != 0 ||
      entry[name.size() + 1] != '.')
    return false;
  for (std::size_t i = name.size() + 2; i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

void removeStaleTemporaries(const std::filesystem::path& target) {
  const std::string name = target.filename().string();
  const int dfd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  // From here the stream owns dfd, and closedir closes it; only a failed fdopendir leaves that to
  // us.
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
    // The age limit spares a file that another writer may still be filling, and the owner check
    // spares other users' files.
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && now - st.st_mtime > kStaleSeconds)
      ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(dir);
}

std::error_code writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    // write may take only part of the text, so the next round goes on from there.
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

std::error_code make_error_code(ProfileFileError e) {
  static const ProfileCategory category;
  return {static_cast<int>(e), category};
}

std::filesystem::path resolveProfileTarget(const std::filesystem::path& file) {
  std::error_code ec;
  // The weak form accepts a path whose last parts do not exist yet, as before the first write.
  const auto resolved = std::filesystem::weakly_canonical(file, ec);
  return ec ? file : resolved;
}

std::error_code readProfileFile(const std::filesystem::path& target, std::string& text, bool* missing) {
  text.clear();
  if (missing) *missing = false;
  // Without waiting: a FIFO would block until someone wrote to it.
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is no error: the caller gets empty text, which parses to an empty profile.
    if (errno == ENOENT) {
      if (missing) *missing = true;
      return {};
    }
    return lastError();
  }
  struct stat st {};
  std::error_code ec;
  if (::fstat(fd, &st) != 0) {
    ec = lastError();
  } else if (!S_ISREG(st.st_mode)) {
    // Checked on the open descriptor, so the answer concerns the very file that is read below.
    ec = ProfileFileError::NotRegularFile;
  } else if (static_cast<std::uint64_t>(st.st_size) > kMaxProfileBytes) {
    ec = ProfileFileError::TooLarge;
  }
  char chunk[8192];
  while (!ec) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      ec = lastError();
    } else if (n == 0) {
      break;
    } else if (text.size() + static_cast<std::size_t>(n) > kMaxProfileBytes) {
      ec = ProfileFileError::TooLarge;  // grew while being read
    } else {
      text.append(chunk, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  // Text from a read that failed midway is never handed out.
  if (ec) text.clear();
  return ec;
}

ProfileLock::ProfileLock(const std::filesystem::path& target) {
  const std::filesystem::path dir = folderOf(target);
  // An existing folder is the usual case, so EEXIST passes; a path that is no folder fails at the
  // open below.
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    ec_ = lastError();
    return;
  }
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    ec_ = lastError();
    return;
  }
  // Waits until the present holder is done. A flock lock belongs to the open descriptor, so two
  // profiles in one process also exclude each other.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ec_ = lastError();
    return;
  }
}

ProfileLock::~ProfileLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

std::error_code replaceProfileFile(const std::filesystem::path& target, const std::string& text) {
  removeStaleTemporaries(target);
  const std::filesystem::path dir = folderOf(target);
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  // In the target's own folder, because rename is atomic only within one file system. mkostemp
  // overwrites the X's in this string, which then names the real file.
  std::string tmp = (dir / name).string();
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return lastError();
  std::error_code ec = writeAll(fd, text);
  // The new file stands in for the old one: same owner, group and mode.
  struct stat old {};
  const bool haveOld = ::stat(target.c_str(), &old) == 0;
  struct stat mine {};
  if (!ec && ::fstat(fd, &mine) != 0) ec = lastError();
  if (!ec && haveOld && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0)
    ec = lastError();
  // Done after fchown, which may clear the set-id bits. mkostemp creates the file as 0600, so a
  // new profile needs its 0644 set here.
  if (!ec && ::fchmod(fd, haveOld ? (old.st_mode & 07777) : 0644) != 0) ec = lastError();
  // The contents must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (!ec && ::fsync(fd) != 0) ec = lastError();
  if (::close(fd) != 0 && !ec) ec = lastError();
  if (!ec && ::rename(tmp.c_str(), target.c_str()) != 0) ec = lastError();
  if (ec) {
    ::unlink(tmp.c_str());
    return ec;
  }
  // Syncing the folder makes the rename itself durable. The target is already replaced by now, so
  // a failure here is not reported.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

}  // namespace platform
