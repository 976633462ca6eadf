/*
 * Walks one directory and hands out the entries that pass a name pattern and an attribute mask.
 * first() splits the path, opens the directory and fetches its result through next(), which
 * continues from the stream position with the stored pattern and mask. The open stream is released
 * by close(), a new first() or the destructor.
 */
#include "platform/services/directory_search.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// tolower() is undefined for negative values, hence the unsigned cast.
char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") pattern = "*";
  // Iterative wildcard match with one back-track point for the last '*'.
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Lets the last '*' take one more character and retries: "*ab" on "aab" fails at the second
      // 'a', then matches from there.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool DirectorySearch::first(const std::filesystem::path& pathPattern, std::uint32_t mask,
                            FoundEntry& entry, std::error_code& ec) {
  close();
  directory_ = pathPattern.parent_path();
  // A bare pattern such as "*.txt" searches the current directory.
  if (directory_.empty()) directory_ = ".";
  pattern_ = pathPattern.filename().string();
  mask_ = mask;
  dir_ = ::opendir(directory_.c_str());
  if (!dir_) {
    ec = {errno, std::system_category()};
    return false;
  }
  ec.clear();
  return next(entry);
}

bool DirectorySearch::next(FoundEntry& entry) {
  if (!dir_) return false;
  constexpr std::uint32_t kSpecial = attr::Hidden | attr::System | attr::Directory;
  while (dirent* d = ::readdir(dir_)) {
    const std::string_view name(d->d_name);
    if (name == "." || name == "..") continue;
    if (!matchesPattern(pattern_, name)) continue;
    const std::filesystem::path full = directory_ / std::string(name);
    FileInfo info;
    if (queryFileInfo(full, info)) continue;  // gone since it was listed
    // A hidden directory needs both bits in the mask; with Directory alone, Hidden is left over
    // and the entry is skipped.
    if ((info.attributes & kSpecial & ~mask_) != 0) continue;
    entry.name = std::string(name);
    entry.size = info.size;
    entry.created = info.created;
    entry.accessed = info.accessed;
    entry.written = info.written;
    entry.attributes = info.attributes;
    entry.device = info.device;
    return true;
  }
  return false;
}

void DirectorySearch::close() {
  if (dir_) ::closedir(dir_);
  // Null makes a second close() harmless and next() return false.
  dir_ = nullptr;
}

}  // namespace platform
