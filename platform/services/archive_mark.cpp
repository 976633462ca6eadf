#include "platform/services/archive_mark.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {
namespace {

std::string markFor(const struct stat& st) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld.%09ld %lld", static_cast<long long>(st.st_mtim.tv_sec),
                static_cast<long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_size));
  return text;
}

std::error_code lastError() { return {errno, std::system_category()}; }

// Changing an extended attribute needs write permission even on one's own file; lend the
// owner write permission for the moment it takes (the modification time stays as it is).
template <class Change>
std::error_code withOwnerWrite(const std::filesystem::path& file, const struct stat& st,
                               Change change) {
  if (change() == 0) return {};
  if (errno != EACCES || st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR)) return lastError();
  if (::chmod(file.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return lastError();
  const int rc = change();
  const int saved = errno;
  ::chmod(file.c_str(), st.st_mode & 07777);
  if (rc != 0) return {saved, std::system_category()};
  return {};
}

}  // namespace

bool isArchived(const std::filesystem::path& file, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return false;
  char value[64];
  const ssize_t n = ::lgetxattr(file.c_str(), kBackupMarkAttribute, value, sizeof value);
  if (n <= 0) return true;
  return std::string(value, static_cast<std::size_t>(n)) != markFor(st);
}

bool isArchived(const std::filesystem::path& file) {
  struct stat st{};
  if (::lstat(file.c_str(), &st) != 0) return false;
  return isArchived(file, st);
}

std::error_code clearArchive(const std::filesystem::path& file) {
  struct stat st{};
  if (::lstat(file.c_str(), &st) != 0) return lastError();
  if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
  const std::string mark = markFor(st);
  auto ec = withOwnerWrite(file, st, [&] {
    return ::lsetxattr(file.c_str(), kBackupMarkAttribute, mark.data(), mark.size(), 0);
  });
  if (ec == std::errc::not_supported || ec.value() == ENOTSUP)
    return std::make_error_code(std::errc::operation_not_supported);
  return ec;
}

std::error_code setArchive(const std::filesystem::path& file) {
  struct stat st{};
  if (::lstat(file.c_str(), &st) != 0) return lastError();
  if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
  auto ec = withOwnerWrite(file, st, [&] { return ::lremovexattr(file.c_str(), kBackupMarkAttribute); });
  if (ec.value() == ENODATA) return {};
  return ec;
}

}  // namespace platform
