// Files: open, read, write, seek, flush and close, and the operations on whole files.
// Errors come back as std::error_code (errno values); nothing throws. The operations on
// whole files hold the entry by descriptor (pinned_entry.h): each check and its action
// apply to the same file, and a symbolic link is never followed.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/services/clock.h"
#include "platform/services/file_attributes.h"

namespace platform {

enum class FileAccess { Read, Write, ReadWrite };

enum class OpenAction {
  OpenExisting,  // fail when the file is not there
  CreateNew,     // fail when it is
  OpenOrCreate,
  Replace,       // create, or empty an existing file
};

enum class SeekOrigin { Begin, Current, End };

class File {
 public:
  File() = default;
  ~File() { close(); }
  File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // New files get mode 0666 less the umask.
  static File open(const std::filesystem::path& path, FileAccess access, OpenAction action,
                   std::error_code& ec);

  bool isOpen() const { return fd_ >= 0; }
  // Bytes read; fewer than asked only at the end of the file.
  std::size_t read(void* buffer, std::size_t size, std::error_code& ec);
  // Bytes written; all of them unless ec is set.
  std::size_t write(const void* data, std::size_t size, std::error_code& ec);
  // The new position from the start.
  std::int64_t seek(std::int64_t offset, SeekOrigin origin, std::error_code& ec);
  std::int64_t size(std::error_code& ec) const;
  std::error_code flush();  // to the disk
  std::error_code close();
  int descriptor() const { return fd_; }

 private:
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct FileTime {
  std::time_t seconds = 0;  // since the epoch
  DateTime local() const;   // as local date and time
};

struct FileInfo {
  std::uint64_t size = 0;
  FileTime created;   // birth time where the file system keeps it, else last write
  FileTime accessed;
  FileTime written;
  std::uint32_t attributes = attr::Normal;
  dev_t device = 0;   // the file system it lives on
};

// Of the path itself (a symbolic link is not followed).
std::error_code queryFileInfo(const std::filesystem::path& path, FileInfo& info);
// The attributes of an entry, given its lstat; name decides Hidden.
std::uint32_t attributesOf(const std::filesystem::path& path, const struct stat& st);

// Not a directory; a read-only file only when asked, so that marking a file read-only
// still protects it from the bulk deletions of the file tools. A link is removed as a
// link. resource_unavailable_try_again when the name changed while it was checked.
std::error_code deleteFile(const std::filesystem::path& path, bool evenReadOnly = false);
// A rename that never replaces an existing target and never crosses file systems.
std::error_code moveFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Copies contents and permissions; an existing target is replaced only when asked. The
// copy is written beside the target and renamed over it, so a failure leaves the old
// target whole and a link in its place is replaced, never written through; a link as
// the source or an existing target is refused (too_many_symbolic_link_levels). The copy
// is a new file (ours, no backup mark): it needs backing up, as any new file.
std::error_code copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         bool replaceExisting);
std::error_code createDir(const std::filesystem::path& path);
std::error_code removeDir(const std::filesystem::path& path);  // an empty directory
// Sets or clears the user's write permission; refuses a link.
std::error_code setReadOnly(const std::filesystem::path& path, bool readOnly);

}  // namespace platform
