// The result set that the search threads of one dialog fill together: a text area of
// directory strings and records, and the pointer array in result order. Space is
// reserved under the pool mutex and filled after it is released, so a thread holds the
// mutex only for pointer arithmetic. Chunks never move, so records and directory strings
// keep their addresses for the set's whole life.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "housekeeping/found_file.h"
#include "platform/services/mutex.h"

namespace housekeeping {

struct ResultLimits {
  std::size_t maxRecords = 4'000'000;
  std::size_t maxTextBytes = std::size_t{1} << 30;  // directory strings and records together
};

class ResultSet {
 public:
  explicit ResultSet(platform::Mutex& poolMutex, ResultLimits limits = {});
  ResultSet(const ResultSet&) = delete;
  ResultSet& operator=(const ResultSet&) = delete;

  // A directory string, copied once; null when the text area is full.
  const char* addDirectory(std::string_view dir);
  // A record of the file `name` in `dir` (a string from addDirectory); null when a limit
  // was reached (the file is then counted as left out).
  FOUNDFILE* addFile(const char* dir, std::string_view name);

  // Between the searches and the dialog's own thread (never while searches run).
  std::vector<FOUNDFILE*>& entries() { return entries_; }
  const std::vector<FOUNDFILE*>& entries() const { return entries_; }
  std::int32_t recordCount() const;
  // Files that a rule selected but no limit left room for.
  std::uint64_t leftOut() const { return leftOut_.load(); }
  std::atomic<std::int32_t>& cancel() { return cancel_; }
  bool cancelled() const { return cancel_.load(std::memory_order_relaxed) != 0; }

 private:
  char* reserve(std::size_t bytes);  // under the mutex
  platform::Mutex& mutex_;
  ResultLimits limits_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* cursor_ = nullptr;
  char* end_ = nullptr;
  std::size_t textUsed_ = 0;
  std::vector<FOUNDFILE*> entries_;
  std::atomic<std::uint64_t> leftOut_{0};
  std::atomic<std::int32_t> cancel_{0};
};

}  // namespace housekeeping
