// The pool that every thread's shared records come from: one fixed region, never grown,
// part of which is a sub-allocation heap. Allocation fails (null) when no block of the size
// is free; a block is given back with the size it was taken with; what was never given back
// is reported at the end of a run. Safe to call from any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/memory_region.h"

namespace platform {

enum class PoolFreeResult {
  Ok,
  NotABlock,  // the address is not the start of a block in use (never taken, or freed twice)
  WrongSize,  // the size differs from the size the block was taken with
};

struct PoolBlock {
  std::size_t offset = 0;  // from the pool's base
  std::size_t size = 0;    // as asked for
};

struct PoolReport {
  std::vector<PoolBlock> blocks;  // in use, by address
  std::size_t bytes = 0;          // their sizes added
  std::size_t failedAllocations = 0;
};

class SharedPool {
 public:
  static constexpr std::size_t kReserveBytes = 0x300000;  // 3 MiB of address space
  static constexpr std::size_t kHeapBytes = 0x80000;      // of which 512 KiB are the heap
  static constexpr std::size_t kGranule = 8;              // block sizes round up to this

  // Null (with ec) when the region cannot be reserved or the heap does not fit in it.
  static std::unique_ptr<SharedPool> create(std::error_code& ec,
                                            std::size_t reserveBytes = kReserveBytes,
                                            std::size_t heapBytes = kHeapBytes);

  // A zero-filled block of at least size bytes, aligned to 8; null when the heap has no free
  // run that large (or size is 0). Pages are committed as blocks first reach them.
  void* allocate(std::size_t size);
  PoolFreeResult free(void* block, std::size_t size);

  void* base() const { return region_->base(); }
  std::size_t heapSize() const { return heapBytes_; }
  std::size_t bytesFree() const;
  PoolReport report() const;  // the blocks still in use: at the end of a run, the leaks
  // "3 blocks never freed (72 bytes): 24 at +0x0, ..." or "no blocks in use".
  std::string leakSummary() const;

 private:
  SharedPool(std::unique_ptr<MemoryRegion> region, std::size_t heapBytes);
  static std::size_t rounded(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

  std::unique_ptr<MemoryRegion> region_;
  std::size_t heapBytes_;
  mutable std::mutex mutex_;
  std::map<std::size_t, std::size_t> free_;  // offset -> length, adjacent runs merged
  std::map<std::size_t, std::size_t> used_;  // offset -> size asked for
  std::size_t committedEnd_ = 0;
  std::size_t failed_ = 0;
};

}  // namespace platform
