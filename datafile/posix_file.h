// FileIo on a POSIX file descriptor.
//
// The data file is opened for reading and writing, never created, not inherited by
// child programs (O_CLOEXEC). Only a regular file is taken: a FIFO, device or folder is
// refused at once (opened without waiting, then checked). A writer holds an exclusive
// advisory lock (flock) for as long as the file is open, so a second writer is refused
// while readers go on reading. A file without write permission is refused for writing,
// even to the administrator. A link is followed once, at opening: replace() writes the
// file it names.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  // A new file beside the old one, renamed over it; this object then reads and writes
  // (and holds the writer's lock on) the new file. Writers only.
  bool replace(std::span<const std::uint8_t> bytes, std::string* error) override;

  const std::string& target() const { return target_; }

 private:
  PosixFile(int fd, OpenMode mode, std::string target) : fd_(fd), mode_(mode), target_(std::move(target)) {}
  int fd_;
  OpenMode mode_;
  std::string target_;  // the file opened, links resolved
};

// The whole of a regular file of at most maxBytes, read without waiting on a FIFO or
// device; nothing with the reason in *error.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path, std::size_t maxBytes,
                                                         std::string* error);

}  // namespace datafile
