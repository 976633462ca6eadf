#include "platform/services/file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/services/archive_mark.h"
#include "platform/services/pinned_entry.h"

namespace platform {
namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

FileTime fromTimespec(const timespec& t) { return FileTime{t.tv_sec}; }

// Read-only: the owner's own file without its write bit, or one this user may not write.
// accessPath names the file itself; a link's target is never asked.
bool isReadOnly(const struct stat& st, const char* accessPath, int flags) {
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  if (st.st_uid == ::geteuid() && !(st.st_mode & S_IWUSR)) return true;
  return ::faccessat(AT_FDCWD, accessPath, W_OK, AT_EACCESS | flags) != 0 && (errno == EACCES || errno == EROFS);
}

// Copies the open source into the open target; false with errno set on a failure.
bool copyContents(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
}

// A new file beside the target, named so that no search of ours takes it for the user's.
int createTemporary(int dir, const std::string& name, std::string& tempName) {
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = "." + name + ".orvello-copy-" + std::to_string(seed() % 1000000000u);
    const int fd = ::openat(dir, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

File File::open(const std::filesystem::path& path, FileAccess access, OpenAction action,
                std::error_code& ec) {
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
  }
  switch (action) {
    case OpenAction::OpenExisting: break;
    case OpenAction::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case OpenAction::OpenOrCreate: flags |= O_CREAT; break;
    case OpenAction::Replace: flags |= O_CREAT | O_TRUNC; break;
  }
  if (action == OpenAction::Replace && access == FileAccess::Read) {
    ec = std::make_error_code(std::errc::invalid_argument);
    return {};
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    ec = lastError();
    return {};
  }
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    ec = std::make_error_code(std::errc::is_a_directory);
    return {};
  }
  ec.clear();
  return File(fd);
}

std::size_t File::read(void* buffer, std::size_t size, std::error_code& ec) {
  ec.clear();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ec = lastError();
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t File::write(const void* data, std::size_t size, std::error_code& ec) {
  ec.clear();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, static_cast<const char*>(data) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ec = lastError();
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::int64_t File::seek(std::int64_t offset, SeekOrigin origin, std::error_code& ec) {
  const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  const off_t pos = ::lseek(fd_, offset, whence);
  if (pos < 0) {
    ec = lastError();
    return -1;
  }
  ec.clear();
  return pos;
}

std::int64_t File::size(std::error_code& ec) const {
  struct stat st{};
  if (::fstat(fd_, &st) != 0) {
    ec = lastError();
    return -1;
  }
  ec.clear();
  return st.st_size;
}

std::error_code File::flush() {
  if (::fsync(fd_) != 0) return lastError();
  return {};
}

std::error_code File::close() {
  if (fd_ < 0) return {};
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) return lastError();
  return {};
}

DateTime FileTime::local() const {
  std::tm tm{};
  ::localtime_r(&seconds, &tm);
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hours = tm.tm_hour;
  t.minutes = tm.tm_min;
  t.seconds = tm.tm_sec;
  t.weekday = tm.tm_wday;
  return t;
}

namespace {

// Hidden, Directory and System, from the name and the entry's own lstat.
std::uint32_t kindOf(const std::string& name, const struct stat& st) {
  std::uint32_t a = attr::Normal;
  if (!name.empty() && name[0] == '.') a |= attr::Hidden;
  if (S_ISDIR(st.st_mode)) a |= attr::Directory;
  else if (!S_ISREG(st.st_mode)) a |= attr::System;
  return a;
}

}  // namespace

std::uint32_t attributesOf(const std::filesystem::path& path, const struct stat& st) {
  std::uint32_t a = kindOf(path.filename().string(), st);
  // Read-only: the owner's own file without its write bit (so also for an administrator,
  // who could write it anyway), or a file this user may not write.
  if (isReadOnly(st, path.c_str(), AT_SYMLINK_NOFOLLOW)) a |= attr::ReadOnly;
  if (S_ISREG(st.st_mode) && isArchived(path, st)) a |= attr::Archived;
  return a;
}

std::error_code queryFileInfo(const std::filesystem::path& path, FileInfo& info) {
  std::error_code ec;
  const PinnedEntry entry = PinnedEntry::open(path, ec);
  if (ec) return ec;
  const struct stat& st = entry.status();
  struct statx sx{};
  const bool birth = ::statx(entry.folder(), entry.name().c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 &&
                     (sx.stx_mask & STATX_BTIME) && sx.stx_ino == st.st_ino;
  info.size = static_cast<std::uint64_t>(st.st_size);
  info.written = fromTimespec(st.st_mtim);
  info.accessed = fromTimespec(st.st_atim);
  info.created = birth ? FileTime{static_cast<std::time_t>(sx.stx_btime.tv_sec)} : info.written;
  std::uint32_t a = kindOf(entry.name(), st);
  if (!entry.isLink() && isReadOnly(st, entry.selfPath().c_str(), 0)) a |= attr::ReadOnly;
  if (isArchived(entry)) a |= attr::Archived;
  info.attributes = a;
  info.device = st.st_dev;
  return {};
}

std::error_code deleteFile(const std::filesystem::path& path, bool evenReadOnly) {
  std::error_code ec;
  const PinnedEntry entry = PinnedEntry::open(path, ec);
  if (ec) return ec;
  const struct stat& st = entry.status();
  if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  // A link is removed as a link; its target is neither asked nor touched.
  if (!evenReadOnly && !entry.isLink() && isReadOnly(st, entry.selfPath().c_str(), 0))
    return std::make_error_code(std::errc::permission_denied);
  // The name must still be the file just checked. unlinkat never follows a link, and
  // whoever could swap the entry after this could remove it as well.
  if (!entry.stillNamed()) return std::make_error_code(std::errc::resource_unavailable_try_again);
  if (::unlinkat(entry.folder(), entry.name().c_str(), 0) != 0) return lastError();
  return {};
}

std::error_code moveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return lastError();
  // A file system without the no-replace rename: link and unlink keep the same promise.
  struct stat st{};
  if (::lstat(from.c_str(), &st) != 0) return lastError();
  if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::operation_not_supported);
  if (::link(from.c_str(), to.c_str()) != 0) return lastError();
  if (::unlink(from.c_str()) != 0) return lastError();
  return {};
}

std::error_code copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         bool replaceExisting) {
  std::error_code ec;
  const PinnedEntry source = PinnedEntry::open(from, ec);
  if (ec) return ec;
  if (source.isLink()) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
  if (!source.isRegular()) return std::make_error_code(std::errc::invalid_argument);
  const int in = ::open(source.selfPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return lastError();
  const PinnedEntry target = PinnedEntry::open(to, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    ::close(in);
    return ec;
  }
  if (!ec) {
    const std::error_code refused = !replaceExisting         ? std::make_error_code(std::errc::file_exists)
                                    : target.isLink()         ? std::make_error_code(std::errc::too_many_symbolic_link_levels)
                                    : S_ISDIR(target.status().st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                    : !target.isRegular()     ? std::make_error_code(std::errc::invalid_argument)
                                                              : std::error_code{};
    if (refused) {
      ::close(in);
      return refused;
    }
  }
  // Written beside the target and renamed over it: a link put in its place is replaced,
  // never written through, and a failure midway leaves the old target whole.
  const std::filesystem::path folderPath = to.has_parent_path() ? to.parent_path() : ".";
  const int dir = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    ec = lastError();
    ::close(in);
    return ec;
  }
  const std::string name = to.filename().string();
  std::string temp;
  const int out = createTemporary(dir, name, temp);
  bool ok = out >= 0 && copyContents(in, out) && ::fchmod(out, source.status().st_mode & 0777) == 0 &&
            ::fsync(out) == 0;
  ec = ok ? std::error_code{} : lastError();
  if (out >= 0 && ::close(out) != 0 && ok) {
    ok = false;
    ec = lastError();
  }
  ::close(in);
  if (ok) {
    int rc = replaceExisting ? ::renameat(dir, temp.c_str(), dir, name.c_str())
                             : ::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && !replaceExisting && (errno == EINVAL || errno == ENOSYS)) {
      // No no-replace rename here: a link to the new name never replaces either.
      rc = ::linkat(dir, temp.c_str(), dir, name.c_str(), 0);
      if (rc == 0) ::unlinkat(dir, temp.c_str(), 0);
    }
    if (rc != 0) ec = lastError();
  }
  if (ec && out >= 0) ::unlinkat(dir, temp.c_str(), 0);
  ::close(dir);
  return ec;  // the copy is a new file: it has no backup mark
}

std::error_code createDir(const std::filesystem::path& path) {
  if (::mkdir(path.c_str(), 0777) != 0) return lastError();
  return {};
}

std::error_code removeDir(const std::filesystem::path& path) {
  if (::rmdir(path.c_str()) != 0) return lastError();
  return {};
}

std::error_code setReadOnly(const std::filesystem::path& path, bool readOnly) {
  std::error_code ec;
  const PinnedEntry entry = PinnedEntry::open(path, ec);
  if (ec) return ec;
  mode_t mode = entry.status().st_mode & 07777;
  if (readOnly)
    mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;  // the user's own write permission; group and others stay as they were
  return entry.setMode(mode);  // refuses a link
}

}  // namespace platform
