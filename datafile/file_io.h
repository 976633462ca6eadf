// The file underneath a DataFile: positioned reads and writes with the failures kept
// apart (positioning, reading, writing), as the request results distinguish them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace datafile {

class FileIo {
 public:
  virtual ~FileIo() = default;
  // Sets the position for the next read or write; false when that fails.
  virtual bool seek(std::uint64_t offset) = 0;
  // Reads up to buf.size() bytes at the position; the count read (short at the end of
  // the file), or nothing on a read error.
  virtual std::optional<std::size_t> read(std::span<std::uint8_t> buf) = 0;
  // Writes every byte at the position; false when any could not be written.
  virtual bool write(std::span<const std::uint8_t> data) = 0;
  virtual std::optional<std::uint64_t> size() = 0;
  // Makes the written bytes durable.
  virtual bool flush() = 0;
  // Replaces the whole contents in one step: afterwards the file holds `bytes` or, when
  // this fails (the reason in *error), exactly its old contents, even after a crash.
  // The real files (POSIX, memory) do it so; this fallback for test doubles writes in
  // place and is not crash-safe.
  virtual bool replace(std::span<const std::uint8_t> bytes, std::string* error) {
    const bool ok = seek(0) && write(bytes) && flush();
    if (!ok && error) *error = "writing failed";
    return ok;
  }
};

}  // namespace datafile
