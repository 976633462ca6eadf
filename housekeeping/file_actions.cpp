/*
 * Turns list texts back into paths and deletes found files. Deletion walks the path folder by
 * folder, holding one open descriptor at a time, then compares the file's present state with the
 * identity recorded by the search, and unlinks the name relative to the last folder opened.
 */
#include "housekeeping/file_actions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services/file.h"

namespace housekeeping {

FileIdentity identityOf(const FOUNDFILE& f) { return {f.device, f.inode, f.cbFile, f.mtimeNs}; }

std::string withoutZeroMarker(const std::string& text) {
  const std::size_t n = std::strlen(kZeroLengthMarker);
  if (text.size() >= n && text.compare(text.size() - n, n, kZeroLengthMarker) == 0)
    return text.substr(0, text.size() - n);
  return text;
}

namespace {

// In a return statement the code is built before Fd's destructor calls close, which could change
// errno.
std::error_code errnoCode() { return {errno, std::generic_category()}; }

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

std::error_code deleteFoundFile(const std::string& path, const FileIdentity& expected) {
  if (path.empty() || path[0] != '/' || path.back() == '/') return std::make_error_code(std::errc::invalid_argument);
  Fd dir;
  dir.fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd < 0) return errnoCode();
  std::size_t at = 1;
  for (;;) {
    const std::size_t slash = path.find('/', at);
    // For /tmp/a/b.txt the loop opens tmp, then a, and stops with at on b.txt.
    if (slash == std::string::npos) break;
    const std::string part = path.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::make_error_code(std::errc::invalid_argument);
    const int next = openat(dir.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return errnoCode();  // a link in place of a folder: ELOOP or ENOTDIR
    // The parent is closed only after openat has used it; Fd then owns the new descriptor.
    close(dir.fd);
    dir.fd = next;
  }
  const std::string name = path.substr(at);
  struct stat st{};
  if (fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errnoCode();
  const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  // The size and time checks also catch a file rewritten in place, which keeps its device and
  // inode.
  if (!S_ISREG(st.st_mode) || st.st_dev != expected.device || st.st_ino != expected.inode ||
      st.st_size != expected.size || mtime != expected.mtimeNs)
    return std::error_code(ESTALE, std::generic_category());
  if (platform::attributesOf(path, st) & platform::attr::ReadOnly)
    return std::make_error_code(std::errc::permission_denied);
  if (unlinkat(dir.fd, name.c_str(), 0) != 0) return errnoCode();
  return {};
}

}  // namespace housekeeping
