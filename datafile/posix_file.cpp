/*
 * Implements file access over a POSIX descriptor that is held, with its lock when writing, for the
 * object's lifetime. Opening checks the file's kind, then for writers its permissions, the lock
 * and whether the path still names the same file. replace moves the object to a new descriptor
 * that was locked before it took the target's name. Interrupted reads and writes are retried
 * throughout.
 */
#include "datafile/posix_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafile/file_replace.h"

namespace datafile {
namespace {

// Opens without blocking (a FIFO would wait for a writer) and keeps only a regular file,
// in blocking mode again.
int openRegular(const std::string& path, int flags, struct stat* st, std::string* error) {
  // O_NOCTTY keeps a terminal opened by mistake from becoming the controlling one.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return -1;
  }
  // The check is made on the open descriptor, so the path cannot come to name something else in
  // between.
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    if (error) *error = "not a regular file";
    ::close(fd);
    return -1;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
    if (error) *error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<PosixFile> PosixFile::open(const std::string& path, OpenMode mode,
                                           std::string* error) {
  struct stat st {};
  const int fd = openRegular(path, mode == OpenMode::ReadWrite ? O_RDWR : O_RDONLY, &st, error);
  if (fd < 0) return nullptr;
  // The administrator may open any file for writing; a file marked read-only stays unwritten.
  if (mode == OpenMode::ReadWrite && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    if (error) *error = "the file is read-only";
    ::close(fd);
    return nullptr;
  }
  // The lock is not waited for. Readers take none: after a replacement their descriptor still
  // shows the old contents.
  if (mode == OpenMode::ReadWrite && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (error) *error = errno == EWOULDBLOCK ? "in use by another program" : std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  // A writer replaces the file whole (a rename): a lock won on the file it replaced
  // would guard nothing, and what is written there would be lost.
  std::string target = resolveTarget(path);
  struct stat now {};
  // Device and inode together identify a file. They are compared after the lock is won, because
  // another writer may have renamed a new file in between open and flock.
  if (mode == OpenMode::ReadWrite &&
      (::stat(target.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)) {
    if (error) *error = "replaced by another program while being opened; try again";
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<PosixFile>(new PosixFile(fd, mode, std::move(target)));
}

PosixFile::~PosixFile() { ::close(fd_); }

bool PosixFile::seek(std::uint64_t offset) {
  // off_t is signed, so a larger offset would turn negative.
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::optional<std::size_t> PosixFile::read(std::span<std::uint8_t> buf) {
  std::size_t done = 0;
  // Reads on until the buffer is full, so a count below its size means the end of the file, not a
  // short read.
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
  // A partial write continues where it stopped. On failure, bytes already written stay in the
  // file.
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

bool PosixFile::replace(std::span<const std::uint8_t> bytes, std::string* error) {
  std::string why;
  auto failed = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  if (mode_ != OpenMode::ReadWrite) return failed(target_ + ": opened for reading only");
  ReplaceOptions o;
  struct stat st {};
  // Queries the open file rather than the path, so owner and mode come from the very file that is
  // locked.
  if (::fstat(fd_, &st) != 0) return failed(target_ + ": " + std::strerror(errno));
  o.old = st;
  o.keepOpen = true;
  o.lockNew = true;
  const int fd = replaceFileContents(target_, bytes, o, &why);
  // fd_ and its lock are untouched here, so the object goes on working with the old file.
  if (fd < 0) return failed(why);
  ::close(fd_);  // releases the lock on the replaced file; the new one holds it already
  // The new descriptor stands at the end of the bytes just written, so seek before reading from
  // it.
  fd_ = fd;
  return true;
}

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path, std::size_t maxBytes,
                                                         std::string* error) {
  struct stat st {};
  const int fd = openRegular(path, O_RDONLY, &st, error);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // Tested before the general failure below, which would give up on a mere interruption.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (error) *error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // Checked before appending, so `out` never exceeds the limit, while a file of exactly maxBytes
    // passes. With a limit of 100000, a chunk of 65536 is kept and a following one of 34465 is
    // refused.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      if (error) *error = "larger than " + std::to_string(maxBytes) + " bytes";
      ::close(fd);
      return std::nullopt;
    }
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return out;
}

}  // namespace datafile
