// FileIo over bytes in memory: the fuzz target's file and the tests' failing file.
// Seams make positioning, reading or writing fail for real, so error paths are
// exercised: writeBudget lets that many bytes through, then the write that crosses it
// stores only its first bytes and fails, as a full disk does. replace() stages the new
// contents through the same budget and then the flush seam, and swaps them in only when
// both pass (as a temporary file renamed into place), so the old bytes stay otherwise.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "datafile/file_io.h"

namespace datafile {

class MemoryFile final : public FileIo {
 public:
  MemoryFile() = default;
  explicit MemoryFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  bool seek(std::uint64_t offset) override;
  std::optional<std::size_t> read(std::span<std::uint8_t> buf) override;
  bool write(std::span<const std::uint8_t> data) override;
  std::optional<std::uint64_t> size() override;
  bool flush() override;
  bool replace(std::span<const std::uint8_t> bytes, std::string* error) override;

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  // Seams (off by default).
  std::optional<std::uint64_t> writeBudget;  // bytes that may still be written
  bool failWritesAfterBudget = true;         // false: only the crossing write fails
  bool failSeek = false;
  bool failRead = false;
  bool failSize = false;
  bool failFlush = false;
  bool failRename = false;  // replace(): the swap itself fails
  int writesFailed = 0;
  int replaces = 0;  // replace() calls that succeeded

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t pos_ = 0;
};

}  // namespace datafile
