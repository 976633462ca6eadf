#include "file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string hidden(1, '.');  // appended: "." + a temporary string makes GCC 12 warn falsely at -O3
  hidden += target.filename().string();
  hidden += ".XXXXXX";
  std::string temp = (dir / hidden).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    *error = path + ": cannot create a temporary file beside it: " + std::strerror(errno);
    return false;
  }
  auto failWith = [&](const char* what) {
    *error = path + ": " + what + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failWith("write failed");
    }
    done += static_cast<std::size_t>(n);
  }
  // Keep the permissions of the file being replaced.
  struct stat st {};
  const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  if (::fchmod(fd, mode) != 0) return failWith("cannot set permissions");
  if (::fsync(fd) != 0) return failWith("flush failed");
  if (::close(fd) != 0) {
    *error = path + ": close failed: " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    *error = path + ": cannot replace the file: " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}
