// FileIo on a POSIX file descriptor.
//
// The data file is opened for reading and writing, never created, not inherited by
// child programs (O_CLOEXEC). A writer holds an exclusive advisory lock (flock) for as
// long as the file is open, so a second writer is refused while readers go on reading.
// A file without write permission is refused for writing, even to the administrator.
#pragma once
#include <memory>
#include <string>

#include "datafile/file_io.h"

namespace datafile {

enum class OpenMode {
  ReadOnly,   // shared read: no lock taken
  ReadWrite,  // exclusive writer lock; refused while another writer holds it
};

class PosixFile final : public FileIo {
 public:
  // The open file, or nothing with the reason in *error ("No such file or directory",
  // "in use by another program" ...).
  static std::unique_ptr<PosixFile> open(const std::string& path, OpenMode mode,
                                         std::string* error);
  ~PosixFile() override;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  bool seek(std::uint64_t offset) override;
  std::optional<std::size_t> read(std::span<std::uint8_t> buf) override;
  bool write(std::span<const std::uint8_t> data) override;
  std::optional<std::uint64_t> size() override;
  bool flush() override;

 private:
  explicit PosixFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace datafile
