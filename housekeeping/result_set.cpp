/*
 * Packs file records, their names and the directory strings into big memory chunks that several
 * search threads fill at once. A folder's string is stored first, and the pointer it yields is
 * passed along with the files of that folder. Both kinds of text take their space in a short step
 * under the pool mutex and are copied after its release. The array of entries holds pointers into
 * the chunks, so ordering the results later moves pointers and not records.
 */
#include "housekeeping/result_set.h"

#include <cstring>
#include <ctime>
#include <new>

#include "housekeeping/search_rules.h"

namespace housekeeping {

namespace {
constexpr std::size_t kChunk = std::size_t{1} << 20;
// Rounds up to a multiple of 8 so that the next record starts aligned: 13 + 7 = 20, and clearing
// the low three bits gives 16.
constexpr std::size_t align8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }
}  // namespace

void packFileTime(std::int64_t mtimeNs, std::uint16_t& fdate, std::uint16_t& ftime) {
  const std::time_t t = static_cast<std::time_t>(mtimeNs / 1'000'000'000);
  std::tm tm{};
  localtime_r(&t, &tm);
  int years = tm.tm_year + 1900 - 1980;
  if (years < 0) {
    fdate = (1 << 5) | 1;  // 1 Jan 1980
    ftime = 0;
    return;
  }
  // The year has seven bits, so 127 (the year 2107) is the largest that fits.
  if (years > 127) years = 127;
  // 15 March 2024 packs as 44 << 9 | 3 << 5 | 15 = 22639, so later dates compare as larger
  // numbers.
  fdate = static_cast<std::uint16_t>((years << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  ftime = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

ResultSet::ResultSet(platform::Mutex& poolMutex, ResultLimits limits) : mutex_(poolMutex), limits_(limits) {}

char* ResultSet::reserve(std::size_t bytes) {
  if (textUsed_ + bytes > limits_.maxTextBytes) return nullptr;
  // Before the first chunk both pointers are null and the room is 0. The unused tail of a chunk is
  // given up when a request does not fit, and it does not count towards the text limit.
  if (static_cast<std::size_t>(end_ - cursor_) < bytes) {
    const std::size_t size = bytes > kChunk ? bytes : kChunk;
    auto chunk = std::unique_ptr<char[]>(new (std::nothrow) char[size]);
    if (!chunk) return nullptr;
    cursor_ = chunk.get();
    end_ = cursor_ + size;
    chunks_.push_back(std::move(chunk));
  }
  char* at = cursor_;
  cursor_ += bytes;
  textUsed_ += bytes;
  return at;
}

const char* ResultSet::addDirectory(std::string_view dir) {
  char* at = nullptr;
  {
    platform::MutexGuard lock(mutex_);
    at = reserve(align8(dir.size() + 1));
  }
  if (!at) return nullptr;
  std::memcpy(at, dir.data(), dir.size());
  at[dir.size()] = 0;
  return at;
}

FOUNDFILE* ResultSet::addFile(const char* dir, std::string_view name) {
  char* at = nullptr;
  {
    platform::MutexGuard lock(mutex_);
    if (entries_.size() < limits_.maxRecords) {
      at = reserve(sizeof(FOUNDFILE) + align8(name.size() + 1));
      if (at) {
        try {
          entries_.push_back(reinterpret_cast<FOUNDFILE*>(at));
        } catch (const std::bad_alloc&) {
          at = nullptr;
        }
      }
    }
  }
  if (!at) {
    leftOut_.fetch_add(1);
    return nullptr;
  }
  // The record is visible in the array already; only this thread writes it, and nobody
  // reads it before every search has ended.
  auto* f = new (at) FOUNDFILE;
  char* nameAt = at + sizeof(FOUNDFILE);
  std::memcpy(nameAt, name.data(), name.size());
  nameAt[name.size()] = 0;
  f->pszDir = dir;
  f->szName = nameAt;
  f->cchName = static_cast<std::uint16_t>(name.size());
  f->cchDir = static_cast<std::uint16_t>(std::strlen(dir));
  extensionOf(name, f->szExt);
  return f;
}

std::int32_t ResultSet::recordCount() const {
  platform::MutexGuard lock(mutex_);
  return static_cast<std::int32_t>(entries_.size());
}

}  // namespace housekeeping
