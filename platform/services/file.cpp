#include "platform/services/file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services/archive_mark.h"

namespace platform {
namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

FileTime fromTimespec(const timespec& t) { return FileTime{t.tv_sec}; }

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

std::uint32_t attributesOf(const std::filesystem::path& path, const struct stat& st) {
  std::uint32_t a = attr::Normal;
  const std::string name = path.filename().string();
  if (!name.empty() && name[0] == '.') a |= attr::Hidden;
  if (S_ISDIR(st.st_mode)) a |= attr::Directory;
  else if (!S_ISREG(st.st_mode)) a |= attr::System;
  // Read-only: the owner's own file without its write bit (so also for an administrator,
  // who could write it anyway), or a file this user may not write.
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
    const bool ownNoWrite = st.st_uid == ::geteuid() && !(st.st_mode & S_IWUSR);
    if (ownNoWrite || (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
                       (errno == EACCES || errno == EROFS)))
      a |= attr::ReadOnly;
  }
  if (S_ISREG(st.st_mode) && isArchived(path, st)) a |= attr::Archived;
  return a;
}

std::error_code queryFileInfo(const std::filesystem::path& path, FileInfo& info) {
  struct statx sx{};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return lastError();
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return lastError();
  info.size = static_cast<std::uint64_t>(st.st_size);
  info.written = fromTimespec(st.st_mtim);
  info.accessed = fromTimespec(st.st_atim);
  info.created = (sx.stx_mask & STATX_BTIME) ? FileTime{static_cast<std::time_t>(sx.stx_btime.tv_sec)}
                                             : info.written;
  info.attributes = attributesOf(path, st);
  info.device = st.st_dev;
  return {};
}

std::error_code deleteFile(const std::filesystem::path& path, bool evenReadOnly) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return lastError();
  if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!evenReadOnly && (attributesOf(path, st) & attr::ReadOnly))
    return std::make_error_code(std::errc::permission_denied);
  if (::unlink(path.c_str()) != 0) return lastError();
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
  const auto opt = replaceExisting ? std::filesystem::copy_options::overwrite_existing
                                   : std::filesystem::copy_options::none;
  if (!std::filesystem::copy_file(from, to, opt, ec) && !ec)
    ec = std::make_error_code(std::errc::file_exists);
  if (ec) return ec;
  setArchive(to);  // a copy over a marked target must not inherit the mark
  return {};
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
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return lastError();
  mode_t mode = st.st_mode & 07777;
  if (readOnly)
    mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;  // the user's own write permission; group and others stay as they were
  if (::chmod(path.c_str(), mode) != 0) return lastError();
  return {};
}

}  // namespace platform
