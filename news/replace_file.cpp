/*
 * Replaces a file as a whole: the new bytes go to a second file, are flushed, and only then take
 * the target's name. A rename before the flush could leave that name on incomplete data after a
 * crash.
 */
#include "news/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace news {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// The new name is an entry in the folder, so that is flushed too. Failures are ignored here, as
// the rename is already done.
void syncFolder(const fs::path& file) {
  fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

std::error_code writeWholeFile(const fs::path& path, const std::string& bytes) {
  // A symbolic link at path makes the open fail instead of being written through.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return lastError();
  std::size_t done = 0;
  std::error_code ec;
  while (done < bytes.size()) {
    // write may take only part of the bytes, and done carries on from there. A result of 0 counts
    // as a full disk, so the loop cannot spin.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ec = n < 0 ? lastError() : std::make_error_code(std::errc::no_space_on_device);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (!ec && ::fsync(fd) != 0) ec = lastError();
  if (::close(fd) != 0 && !ec) ec = lastError();
  if (ec) ::unlink(path.c_str());
  return ec;
}

std::error_code renameIntoPlace(const fs::path& from, const fs::path& target) {
  if (std::rename(from.c_str(), target.c_str()) != 0) return lastError();
  syncFolder(target);
  return {};
}

std::error_code replaceFile(const fs::path& target, const std::string& bytes, const std::string& suffix) {
  fs::path temp = target;
  temp += suffix;
  if (std::error_code ec = writeWholeFile(temp, bytes)) return ec;
  if (std::error_code ec = renameIntoPlace(temp, target)) {
    ::unlink(temp.c_str());
    return ec;
  }
  return {};
}

}  // namespace news
