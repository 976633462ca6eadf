/*
 * Opens a folder, then an entry relative to it, and keeps both descriptors with the entry's fstat
 * result as a snapshot. Later questions about the file are answered from that snapshot, while a
 * mode change goes through the /proc name of the entry's descriptor and not its path. The object
 * owns both descriptors: a move hands them over and leaves -1 behind.
 */
#include "platform/services/pinned_entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

}  // namespace

PinnedEntry PinnedEntry::open(const std::filesystem::path& path, std::error_code& ec) {
  PinnedEntry e;
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") {
    ec = std::make_error_code(std::errc::invalid_argument);
    return e;
  }
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  e.dir_ = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (e.dir_ < 0) {
    ec = lastError();
    return e;
  }
  e.fd_ = ::openat(e.dir_, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (e.fd_ < 0 || ::fstat(e.fd_, &e.st_) != 0) {
    // Read before reset, whose close calls could change errno.
    ec = lastError();
    e.reset();
    return e;
  }
  e.name_ = name;
  e.self_ = "/proc/self/fd/" + std::to_string(e.fd_);
  ec.clear();
  return e;
}

PinnedEntry::~PinnedEntry() { reset(); }

// The members start at -1, so the reset inside the assignment closes nothing.
PinnedEntry::PinnedEntry(PinnedEntry&& other) noexcept { *this = std::move(other); }

PinnedEntry& PinnedEntry::operator=(PinnedEntry&& other) noexcept {
  if (this != &other) {
    reset();
    dir_ = std::exchange(other.dir_, -1);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    self_ = std::move(other.self_);
    st_ = other.st_;
  }
  return *this;
}

void PinnedEntry::reset() {
  if (fd_ >= 0) ::close(fd_);
  if (dir_ >= 0) ::close(dir_);
  fd_ = dir_ = -1;
}

std::error_code PinnedEntry::refresh() {
  if (::fstat(fd_, &st_) != 0) return lastError();
  return {};
}

bool PinnedEntry::stillNamed() const {
  struct stat now{};
  // The open descriptor keeps the inode number from being reused, so equal device and inode mean
  // the same file.
  return ::fstatat(dir_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st_.st_dev &&
         now.st_ino == st_.st_ino;
}

std::error_code PinnedEntry::setMode(mode_t mode) const {
  if (isLink()) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
  // An O_PATH descriptor takes no fchmod; its /proc link names the same inode.
  if (::chmod(self_.c_str(), mode) != 0) return lastError();
  return {};
}

}  // namespace platform
