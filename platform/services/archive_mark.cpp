#include "platform/services/archive_mark.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/services/pinned_entry.h"

namespace platform {
namespace {

std::string markFor(const struct stat& st) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld.%09ld %lld", static_cast<long long>(st.st_mtim.tv_sec),
                static_cast<long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_size));
  return text;
}

std::error_code lastError() { return {errno, std::system_category()}; }

// The owner's own read-only regular file carries the lending marker only while we hold
// its write bit: the bit and the marker come and go in one mode change each. The
// administrator writes without lending, so never has anything to take back.
bool isLent(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && ::geteuid() != 0 && (st.st_mode & kLentMarker) &&
         (st.st_mode & S_IWUSR);
}

// A crash while the bit was lent left it on: take it back before anything else.
std::error_code takeBackLent(PinnedEntry& file) {
  if (!isLent(file.status())) return {};
  if (auto ec = file.setMode(file.status().st_mode & 07777 & ~(kLentMarker | S_IWUSR))) return ec;
  return file.refresh();
}

std::error_code pinRegular(const std::filesystem::path& path, PinnedEntry& file) {
  std::error_code ec;
  file = PinnedEntry::open(path, ec);
  if (ec) return ec;
  if (file.isLink()) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
  if (!file.isRegular()) return std::make_error_code(std::errc::invalid_argument);
  return takeBackLent(file);
}

// Changing an extended attribute needs write permission even on one's own file; lend the
// owner write bit for the moment it takes (the modification time stays as it is). If a
// crash interrupts the lending of a file with a sticky bit of its own, it loses that too.
template <class Change>
std::error_code withOwnerWrite(const PinnedEntry& file, Change change) {
  if (change() == 0) return {};
  const struct stat& st = file.status();
  if (errno != EACCES || st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR)) return lastError();
  const mode_t mode = st.st_mode & 07777;
  if (auto ec = file.setMode(mode | S_IWUSR | kLentMarker)) return ec;
  const int rc = change();
  const int saved = errno;
  if (auto ec = file.setMode(mode)) return ec;  // the file stays lent: the next mark takes it back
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

bool isArchived(const std::filesystem::path& path) {
  std::error_code ec;
  const PinnedEntry file = PinnedEntry::open(path, ec);
  return !ec && isArchived(file);
}

bool isArchived(const PinnedEntry& file) {
  if (!file.isRegular()) return false;
  char value[64];
  const ssize_t n = ::getxattr(file.selfPath().c_str(), kBackupMarkAttribute, value, sizeof value);
  if (n <= 0) return true;
  return std::string(value, static_cast<std::size_t>(n)) != markFor(file.status());
}

std::error_code clearArchive(const std::filesystem::path& path) {
  PinnedEntry file;
  if (auto ec = pinRegular(path, file)) return ec;
  const std::string mark = markFor(file.status());
  auto ec = withOwnerWrite(file, [&] {
    return ::setxattr(file.selfPath().c_str(), kBackupMarkAttribute, mark.data(), mark.size(), 0);
  });
  if (ec == std::errc::not_supported || ec.value() == ENOTSUP)
    return std::make_error_code(std::errc::operation_not_supported);
  return ec;
}

std::error_code setArchive(const std::filesystem::path& path) {
  PinnedEntry file;
  if (auto ec = pinRegular(path, file)) return ec;
  auto ec = withOwnerWrite(file, [&] { return ::removexattr(file.selfPath().c_str(), kBackupMarkAttribute); });
  if (ec.value() == ENODATA) return {};
  return ec;
}

}  // namespace platform
