// Directory searches: the entries of one directory whose names match a pattern and whose
// attributes the caller asked for, one at a time, in the order the file system keeps them.
//
// The mask works as the program's searches expect: entries with none of Hidden, System and
// Directory always come (read-only and archived ones included); an entry with any of those
// comes only when the mask has every one of them that it has. "." and ".." never come.
// Patterns use * and ? on the last part of the path and, as the program's names always
// did, ignore letter case ("*.TMP" finds "a.tmp"); "*.*" matches every name.
#pragma once
#include <dirent.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/services/file.h"

namespace platform {

struct FoundEntry {
  std::string name;
  std::uint64_t size = 0;
  FileTime created, accessed, written;
  std::uint32_t attributes = attr::Normal;
  dev_t device = 0;  // a walk compares it with its start, so it never crosses into another mount
};

bool matchesPattern(std::string_view pattern, std::string_view name);

class DirectorySearch {
 public:
  DirectorySearch() = default;
  ~DirectorySearch() { close(); }
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // pathPattern is a directory and a pattern, "/home/ann/*" or "/tmp/*.TMP". False with
  // ec set when the directory cannot be read; false with ec clear when nothing matches.
  bool first(const std::filesystem::path& pathPattern, std::uint32_t mask, FoundEntry& entry,
             std::error_code& ec);
  // The next match; false at the end.
  bool next(FoundEntry& entry);
  void close();

 private:
  DIR* dir_ = nullptr;
  std::filesystem::path directory_;
  std::string pattern_;
  std::uint32_t mask_ = 0;
};

}  // namespace platform
