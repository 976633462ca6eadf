#include "datafile/posix_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace datafile {

std::unique_ptr<PosixFile> PosixFile::open(const std::string& path, OpenMode mode,
                                           std::string* error) {
  const int flags = (mode == OpenMode::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  // The administrator may open any file for writing; a file marked read-only stays unwritten.
  if (mode == OpenMode::ReadWrite && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    if (error) *error = "the file is read-only";
    ::close(fd);
    return nullptr;
  }
  if (mode == OpenMode::ReadWrite && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (error) *error = errno == EWOULDBLOCK ? "in use by another program" : std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  // pensiro-dat replaces the file whole (a rename): a lock won on the file it replaced
  // would guard nothing, and what is written there would be lost.
  struct stat now {};
  if (mode == OpenMode::ReadWrite &&
      (::stat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)) {
    if (error) *error = "replaced by another program while being opened; try again";
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<PosixFile>(new PosixFile(fd));
}

PosixFile::~PosixFile() { ::close(fd_); }

bool PosixFile::seek(std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::optional<std::size_t> PosixFile::read(std::span<std::uint8_t> buf) {
  std::size_t done = 0;
  while (done < buf.size()) {
    const ssize_t n = ::read(fd_, buf.data() + done, buf.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool PosixFile::write(std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::uint64_t> PosixFile::size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool PosixFile::flush() { return ::fsync(fd_) == 0; }

}  // namespace datafile
