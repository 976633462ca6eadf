/*
 * Keeps a file's bytes in a vector with one position shared by seek, read and write. The seams are
 * checked as each operation runs, and a failed replace leaves bytes and position unchanged, though
 * it may still use up write budget.
 */
#include "datafile/memory_file.h"

#include <algorithm>
#include <cstring>

namespace datafile {

namespace {
// Larger files are refused rather than grown without bound.
constexpr std::uint64_t kMaxMemoryFile = std::uint64_t{1} << 32;
}  // namespace

bool MemoryFile::seek(std::uint64_t offset) {
  // A position past the end is allowed: read then answers 0, and a write fills the gap with zeros.
  if (failSeek || offset > kMaxMemoryFile) return false;
  pos_ = offset;
  return true;
}

std::optional<std::size_t> MemoryFile::read(std::span<std::uint8_t> buf) {
  if (failRead) return std::nullopt;
  if (pos_ >= bytes_.size() || buf.empty()) return 0;
  const std::size_t n = std::min<std::uint64_t>(buf.size(), bytes_.size() - pos_);
  std::memcpy(buf.data(), bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

bool MemoryFile::write(std::span<const std::uint8_t> data) {
  std::size_t n = data.size();
  bool fail = false;
  if (writeBudget) {
    // With a budget of 10, a write of 16 stores 10 and fails, leaving 0.
    if (n > *writeBudget) {
      n = static_cast<std::size_t>(*writeBudget);
      fail = true;
    }
  }
  if (pos_ + n > kMaxMemoryFile) return false;
  if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n);
  if (n) std::memcpy(bytes_.data() + pos_, data.data(), n);
  pos_ += n;
  if (writeBudget) {
    *writeBudget -= n;
    // Dropping the budget lifts the limit, so later writes succeed.
    if (fail && !failWritesAfterBudget) writeBudget.reset();
  }
  if (fail) ++writesFailed;
  return !fail;
}

std::optional<std::uint64_t> MemoryFile::size() {
  if (failSize) return std::nullopt;
  return bytes_.size();
}

bool MemoryFile::flush() { return !failFlush; }

bool MemoryFile::replace(std::span<const std::uint8_t> bytes, std::string* error) {
  auto failed = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.size() > kMaxMemoryFile) return failed("too large");
  if (writeBudget) {
    // Contents exactly as long as the budget still pass. The budget is charged even when the swap
    // fails afterwards.
    const bool crosses = bytes.size() > *writeBudget;
    *writeBudget -= std::min<std::uint64_t>(*writeBudget, bytes.size());
    if (crosses) {
      ++writesFailed;
      if (!failWritesAfterBudget) writeBudget.reset();
      return failed("writing the new contents failed");
    }
  }
  if (failFlush) return failed("flushing the new contents failed");
  if (failRename) return failed("putting the new contents in place failed");
  bytes_.assign(bytes.begin(), bytes.end());
  pos_ = 0;
  ++replaces;
  return true;
}

}  // namespace datafile
