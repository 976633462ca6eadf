/*
 * Checks a shared memory pool that hands out blocks from a fixed heap, first from one thread and
 * then from many. Each test creates its own pool, so its failure counter and free bytes start
 * afresh. Blocks go through allocate and come back through free, which is given the size again and
 * answers with a PoolFreeResult. The state in between is read through bytesFree, report and
 * leakSummary. In the threaded tests the totals are read after the joins, when nothing else can
 * change them.
 */
#include "platform/services/shared_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The region is twice the heap because create refuses a heap larger than its region. EXPECT is
// used since ASSERT cannot leave a function that returns a value.
std::unique_ptr<SharedPool> makePool(std::size_t heap) {
  std::error_code ec;
  auto pool = SharedPool::create(ec, heap * 2, heap);
  EXPECT_TRUE(pool) << ec.message();
  return pool;
}

TEST(SharedPool, TheProgramsPoolIsThreeMegabytesWithAHalfMegabyteHeap) {
  std::error_code ec;
  auto pool = SharedPool::create(ec);
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->heapSize(), 0x80000u);
  EXPECT_EQ(pool->bytesFree(), 0x80000u);
  EXPECT_FALSE(SharedPool::create(ec, 4096, 8192)) << "a heap larger than the region";
  EXPECT_EQ(ec, std::errc::invalid_argument);
}

TEST(SharedPool, BlocksAreZeroedAlignedAndInsideTheHeap) {
  auto pool = makePool(4096);
  auto* a = static_cast<std::uint8_t*>(pool->allocate(13));
  ASSERT_TRUE(a);
  // Dirties the block so that the zeros found below must come from the pool and not from fresh
  // memory. 13 bytes round up to 16, so the next request of 16 fits exactly the same run.
  std::memset(a, 0xAB, 13);
  ASSERT_EQ(pool->free(a, 13), PoolFreeResult::Ok);
  auto* b = static_cast<std::uint8_t*>(pool->allocate(16));
  ASSERT_EQ(b, a) << "the lowest free run is used first";
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b[i], 0);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u);
  EXPECT_GE(b, static_cast<std::uint8_t*>(pool->base()));
  EXPECT_EQ(pool->allocate(0), nullptr);
  EXPECT_EQ(pool->free(b, 16), PoolFreeResult::Ok);
}

TEST(SharedPool, AFreeMustNameABlockInUseAndItsSize) {
  auto pool = makePool(4096);
  void* a = pool->allocate(40);
  EXPECT_EQ(pool->free(a, 48), PoolFreeResult::WrongSize);
  // 8 bytes into the block, 32 bytes remain of its 40, so the size would fit; the free is refused
  // because the address is not a block's start.
  EXPECT_EQ(pool->free(static_cast<char*>(a) + 8, 32), PoolFreeResult::NotABlock);
  EXPECT_EQ(pool->free(a, 37), PoolFreeResult::Ok) << "sizes round up to 8, as when taken";
  EXPECT_EQ(pool->free(a, 40), PoolFreeResult::NotABlock) << "freed twice";
  int outside = 0;
  EXPECT_EQ(pool->free(&outside, 4), PoolFreeResult::NotABlock);
  // Only one of the frees was accepted. The refused ones must leave the count alone, so exactly
  // the whole heap is free again.
  EXPECT_EQ(pool->bytesFree(), 4096u);
}

TEST(SharedPool, ExhaustionFailsUntilBlocksComeBackAndFreeRunsMerge) {
  auto pool = makePool(4096);
  std::vector<void*> blocks;
  // 4096 / 64 = 64 blocks fill the heap with nothing left over, so even the 8 byte request after
  // the loop must fail.
  for (int i = 0; i < 4096 / 64; ++i) {
    void* p = pool->allocate(64);
    ASSERT_TRUE(p) << i;
    blocks.push_back(p);
  }
  EXPECT_EQ(pool->allocate(8), nullptr);
  EXPECT_EQ(pool->report().failedAllocations, 1u);
  // Free every other block: 2048 bytes free, but no run larger than 64.
  for (std::size_t i = 0; i < blocks.size(); i += 2) ASSERT_EQ(pool->free(blocks[i], 64), PoolFreeResult::Ok);
  EXPECT_EQ(pool->bytesFree(), 2048u);
  EXPECT_EQ(pool->allocate(128), nullptr);
  // The result is not kept: it takes the lowest free run, which is where blocks[0] was. That is
  // why blocks[0] can be freed a second time further down.
  EXPECT_NE(pool->allocate(64), nullptr);
  // The refused requests were those for 8 and 128 bytes; the successful one for 64 adds nothing.
  EXPECT_EQ(pool->report().failedAllocations, 2u);
  // Now free the rest: the runs merge back into one heap-sized run.
  for (std::size_t i = 1; i < blocks.size(); i += 2) ASSERT_EQ(pool->free(blocks[i], 64), PoolFreeResult::Ok);
  ASSERT_EQ(pool->free(blocks[0], 64), PoolFreeResult::Ok);
  EXPECT_EQ(pool->bytesFree(), 4096u);
  // Only a single run covering the whole heap can serve this, so a pair of neighbours left
  // unmerged would show here.
  void* whole = pool->allocate(4096);
  EXPECT_EQ(whole, pool->base());
  EXPECT_EQ(pool->free(whole, 4096), PoolFreeResult::Ok);
}

TEST(SharedPool, TheReportNamesEveryBlockNeverFreed) {
  auto pool = makePool(4096);
  EXPECT_EQ(pool->leakSummary(), "no blocks in use");
  void* a = pool->allocate(24);
  void* b = pool->allocate(100);
  void* c = pool->allocate(8);
  // Leaves a hole between a and c. Blocks do not move, so c keeps its offset in the report.
  ASSERT_EQ(pool->free(b, 100), PoolFreeResult::Ok);
  const PoolReport r = pool->report();
  ASSERT_EQ(r.blocks.size(), 2u);
  EXPECT_EQ(r.blocks[0].offset, 0u);
  EXPECT_EQ(r.blocks[0].size, 24u);
  // The 100 bytes of b were rounded up to 104, so c starts at 24 + 104 = 128, which the summary
  // prints as 0x80.
  EXPECT_EQ(r.blocks[1].offset, 24u + 104u);
  EXPECT_EQ(r.blocks[1].size, 8u);
  EXPECT_EQ(r.bytes, 32u);
  EXPECT_EQ(pool->leakSummary(), "2 blocks never freed (32 bytes): 24 at +0x0, 8 at +0x80");
  pool->free(a, 24);
  pool->free(c, 8);
}

TEST(SharedPool, ThreadsAllocatingAtOnceNeverShareABlock) {
  constexpr std::size_t kHeap = 64 * 1024;
  auto pool = makePool(kHeap);
  constexpr int kThreads = 8, kRounds = 3000;
  std::atomic<int> failures{0}, corrupt{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it while the threads run. The rest is captured by
    // reference and outlives the threads, which are joined before the test ends.
    threads.emplace_back([&, t] {
      // Fixed seeds make each thread's random numbers repeatable, though not the way the threads
      // interleave.
      std::mt19937 rng(t + 1);
      std::vector<std::pair<std::uint8_t*, std::size_t>> held;
      for (int i = 0; i < kRounds; ++i) {
        // Takes a block in about two of three rounds while fewer than 16 are held. With none held
        // it must take one, because the other branch divides by held.size().
        if (held.size() < 16 && (rng() % 3 != 0 || held.empty())) {
          const std::size_t size = 1 + rng() % 700;
          auto* p = static_cast<std::uint8_t*>(pool->allocate(size));
          if (!p) {
            ++failures;
            continue;
          }
          std::memset(p, t + 1, size);  // a block shared with another thread shows up here
          held.emplace_back(p, size);
        } else {
          const std::size_t k = rng() % held.size();
          auto [p, size] = held[k];
          // The pattern has to be checked before the free, since afterwards another thread may
          // already own and overwrite the bytes.
          for (std::size_t j = 0; j < size; ++j)
            if (p[j] != t + 1) {
              ++corrupt;
              break;
            }
          if (pool->free(p, size) != PoolFreeResult::Ok) ++corrupt;
          held.erase(held.begin() + static_cast<std::ptrdiff_t>(k));
        }
      }
      for (auto [p, size] : held) pool->free(p, size);
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(corrupt.load(), 0);
  // 8 threads x 16 blocks x up to 704 bytes can exceed 64 KiB: failures are allowed and counted.
  EXPECT_EQ(pool->report().failedAllocations, static_cast<std::size_t>(failures.load()));
  EXPECT_TRUE(pool->report().blocks.empty()) << pool->leakSummary();
  EXPECT_EQ(pool->bytesFree(), kHeap);
}

TEST(SharedPool, ThreadsRacingForTheLastBlocksGetEachExactlyOnce) {
  auto pool = makePool(8 * 64);
  std::atomic<int> got{0}, refused{0};
  std::vector<std::thread> threads;
  // Sized before the threads start, so the vector never reallocates and each thread writes only
  // its own element without a lock.
  std::vector<void*> blocks(32, nullptr);
  for (int t = 0; t < 32; ++t)
    threads.emplace_back([&, t] {
      blocks[t] = pool->allocate(64);
      (blocks[t] ? got : refused)++;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(got.load(), 8);
  EXPECT_EQ(refused.load(), 24);
  EXPECT_EQ(pool->report().failedAllocations, 24u);
  // Sorting puts equal addresses side by side and the 24 nulls in front. The search for equal
  // neighbours starts after the nulls, which would otherwise count as duplicates.
  std::sort(blocks.begin(), blocks.end());
  EXPECT_EQ(std::adjacent_find(std::find_if(blocks.begin(), blocks.end(), [](void* p) { return p; }), blocks.end()),
            blocks.end());
  for (void* p : blocks)
    if (p) pool->free(p, 64);
}

}  // namespace
}  // namespace platform
