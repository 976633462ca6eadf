/*
 * Hands out zeroed blocks from one reserved memory region and commits pages only as the heap
 * grows. Two maps keyed by offset describe the heap: free_ holds the length of each free run,
 * used_ the size each caller asked for. allocate moves space from the first to the second, and
 * free moves it back and joins neighbouring runs; both work under mutex_. In address sanitizer
 * builds, committed memory outside live blocks is poisoned, so a stray access is reported.
 */
#include "platform/services/shared_pool.h"

#include <cstring>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ORV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ORV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ORV_POISON(p, n) ((void)(p), (void)(n))
#define ORV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

std::unique_ptr<SharedPool> SharedPool::create(std::error_code& ec, std::size_t reserveBytes,
                                               std::size_t heapBytes) {
  ec.clear();
  // Rounded down to whole granules, so a request smaller than one granule becomes 0 and is refused
  // below.
  heapBytes = heapBytes / kGranule * kGranule;
  if (heapBytes == 0 || heapBytes > reserveBytes) {
    ec = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  auto region = MemoryRegion::reserve(reserveBytes, ec);
  if (!region) return nullptr;
  return std::unique_ptr<SharedPool>(new SharedPool(std::move(region), heapBytes));
}

SharedPool::SharedPool(std::unique_ptr<MemoryRegion> region, std::size_t heapBytes)
    : region_(std::move(region)), heapBytes_(heapBytes) {
  // The heap starts as a single free run, although none of it is committed yet.
  free_.emplace(0, heapBytes_);
}

void* SharedPool::allocate(std::size_t size) {
  if (size == 0) return nullptr;
  const std::size_t need = rounded(size);
  std::lock_guard lock(mutex_);
  // First fit, lowest address first: keeps the committed part of the heap small.
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < need) continue;
    const std::size_t offset = it->first;
    if (offset + need > committedEnd_) {
      // Done before the maps change, so a failed commit leaves the free run intact and only counts
      // as a failed allocation.
      if (region_->commit(committedEnd_, offset + need - committedEnd_)) break;
      // The end is kept on a page boundary: if kPage is 4096, a block ending at 5000 moves it to
      // 8192, and later blocks up to there need no commit.
      const std::size_t pages = (offset + need + MemoryRegion::kPage - 1) / MemoryRegion::kPage;
      const std::size_t newEnd = std::min(pages * MemoryRegion::kPage, region_->size());
      ORV_POISON(region_->base() + committedEnd_, newEnd - committedEnd_);
      committedEnd_ = newEnd;
    }
    const std::size_t rest = it->second - need;
    free_.erase(it);
    if (rest) free_.emplace(offset + need, rest);
    used_.emplace(offset, size);
    std::byte* p = region_->base() + offset;
    // Must come before the memset, which would otherwise touch poisoned memory.
    ORV_UNPOISON(p, need);
    std::memset(p, 0, need);
    return p;
  }
  ++failed_;
  return nullptr;
}

PoolFreeResult SharedPool::free(void* block, std::size_t size) {
  auto* p = static_cast<std::byte*>(block);
  if (!p || p < region_->base() || p >= region_->base() + heapBytes_) return PoolFreeResult::NotABlock;
  const std::size_t offset = static_cast<std::size_t>(p - region_->base());
  std::lock_guard lock(mutex_);
  auto u = used_.find(offset);
  if (u == used_.end()) return PoolFreeResult::NotABlock;
  // Sizes are compared after rounding, so a caller may pass any size that rounds to the same
  // length. On a mismatch the block stays in use.
  if (rounded(u->second) != rounded(size)) return PoolFreeResult::WrongSize;
  const std::size_t len = rounded(size);
  used_.erase(u);
  ORV_POISON(p, len);
  // Merge with the free runs on either side.
  std::size_t start = offset, length = len;
  // Finds the first free run after the block. With runs 0..64 and 96..256, freeing 64..96 first
  // absorbs the later run and then the earlier one, leaving a single run 0..256. Without merging,
  // large requests would fail although enough adjacent space is free.
  auto next = free_.lower_bound(offset);
  if (next != free_.end() && next->first == offset + len) {
    length += next->second;
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == offset) {
      start = prev->first;
      length += prev->second;
      free_.erase(prev);
    }
  }
  free_.emplace(start, length);
  return PoolFreeResult::Ok;
}

std::size_t SharedPool::bytesFree() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [offset, length] : free_) n += length;
  return n;
}

PoolReport SharedPool::report() const {
  std::lock_guard lock(mutex_);
  PoolReport r;
  r.failedAllocations = failed_;
  for (const auto& [offset, size] : used_) {
    r.blocks.push_back({offset, size});
    r.bytes += size;
  }
  return r;
}

std::string SharedPool::leakSummary() const {
  // Works on a copy, so the pool is not locked while the text is built.
  const PoolReport r = report();
  if (r.blocks.empty()) return "no blocks in use";
  std::ostringstream out;
  out << r.blocks.size() << (r.blocks.size() == 1 ? " block" : " blocks") << " never freed ("
      << r.bytes << " bytes):";
  // At most 20 blocks are listed; the count and byte total still cover them all.
  const std::size_t shown = std::min<std::size_t>(r.blocks.size(), 20);
  for (std::size_t i = 0; i < shown; ++i)
    out << (i ? ", " : " ") << r.blocks[i].size << " at +0x" << std::hex << r.blocks[i].offset
        << std::dec;
  if (shown < r.blocks.size()) out << ", ...";
  return out.str();
}

}  // namespace platform
