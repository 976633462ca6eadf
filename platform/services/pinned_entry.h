// A directory entry held by descriptors: its folder opened once, the entry itself opened
// without following a symbolic link (O_PATH | O_NOFOLLOW). Every check and change made
// through it applies to that one file, even if its name is pointed elsewhere meanwhile;
// a symbolic link is held as the link itself, never as its target.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

class PinnedEntry {
 public:
  // Fails with the errno of the folder or the entry (no_such_file_or_directory ...);
  // a path ending in "/" names no entry (invalid_argument).
  static PinnedEntry open(const std::filesystem::path& path, std::error_code& ec);
  PinnedEntry() = default;
  ~PinnedEntry();
  PinnedEntry(PinnedEntry&& other) noexcept;
  PinnedEntry& operator=(PinnedEntry&& other) noexcept;
  PinnedEntry(const PinnedEntry&) = delete;
  PinnedEntry& operator=(const PinnedEntry&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  const struct stat& status() const { return st_; }  // as opened, or as last refreshed
  std::error_code refresh();
  bool isLink() const { return S_ISLNK(st_.st_mode); }
  bool isRegular() const { return S_ISREG(st_.st_mode); }

  // A name for calls that take one: it resolves to this very file (the descriptor's own
  // /proc link), so the following variants (chmod, getxattr ...) are the ones to use.
  // Never use it when isLink().
  const std::string& selfPath() const { return self_; }
  int folder() const { return dir_; }
  const std::string& name() const { return name_; }
  // Whether the folder's entry of that name is still this file.
  bool stillNamed() const;
  // The mode bits of this file (not of a link: refused with too_many_symbolic_link_levels).
  std::error_code setMode(mode_t mode) const;

 private:
  void reset();
  int dir_ = -1, fd_ = -1;
  std::string name_, self_;
  struct stat st_{};
};

}  // namespace platform
