/*
 * Pins down how the mutex counts ownership: one thread may take it repeatedly, others wait or time
 * out until the count is back to zero, and a release by a thread that does not hold it reports
 * failure. Short-lived threads play the rivals, and any result read before a join is atomic.
 */
#include "platform/services/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(Mutex, TheHolderMayRequestAgainAndMustReleaseAsOften) {
  Mutex m("pool");
  EXPECT_EQ(m.name(), "pool");
  ASSERT_TRUE(m.request());
  ASSERT_TRUE(m.request());
  EXPECT_TRUE(m.release());
  EXPECT_TRUE(m.heldByThisThread());
  // Starts true so that the false expected below can only come from the timed request giving up.
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = m.request(20ms); }).join();
  EXPECT_FALSE(otherGotIt) << "still held once";
  EXPECT_TRUE(m.release());
  EXPECT_FALSE(m.release()) << "not held any more";
  std::thread([&] {
    otherGotIt = m.request(1s);
    m.release();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST(Mutex, OnlyTheHolderReleases) {
  Mutex m("message box");
  ASSERT_TRUE(m.request());
  bool released = true;
  std::thread([&] { released = m.release(); }).join();
  EXPECT_FALSE(released);
  EXPECT_TRUE(m.heldByThisThread());
  EXPECT_TRUE(m.release());
}

TEST(Mutex, AWaiterGetsItWhenTheHolderLetsGo) {
  Mutex m;
  ASSERT_TRUE(m.request());
  std::atomic<bool> waiting{false}, got{false};
  std::thread waiter([&] {
    waiting = true;
    got = m.request();  // indefinite
    m.release();
  });
  while (!waiting) std::this_thread::yield();
  // The flag is set just before the request, so this pause gives the waiter time to reach it and
  // block.
  std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(got.load());
  m.release();
  waiter.join();
  EXPECT_TRUE(got.load());
}

TEST(Mutex, GuardsKeepACounterExact) {
  Mutex m;
  long counter = 0;  // plain: the mutex alone keeps it right (TSan watches)
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 5000; ++i) {
        MutexGuard g(m);
        ++counter;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(counter, 8 * 5000);
}

}  // namespace
}  // namespace platform
