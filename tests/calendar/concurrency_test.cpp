// The library keeps no state: many threads calling the date and search routines at once get
// the answers a single thread gets (run under ThreadSanitizer as well).
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pensirolib.h"

namespace {

struct Answers {
  uint32_t parsed = 0;
  std::string text;
  int32_t tomorrow = 0;
  int32_t found = 0;
  std::string label;
  bool operator==(const Answers&) const = default;
};

Answers work(int round) {
  Answers a;
  char date[32];
  std::strcpy(date, round % 2 ? "Monday January 5 1998" : "tomorrow");
  a.parsed = decodat(date, 1, 2000);
  a.text = date;
  a.tomorrow = hexday(1);
  char block[] = "Warp, WARP and warp";
  NormalizeMem(block, sizeof block - 1);
  int32_t offsets[8];
  a.found = MemSearch("warp", block, sizeof block - 1, 8, offsets);
  char label[28];
  a.label = GetMsgLabel(static_cast<uint32_t>(round % 200), label);
  return a;
}

TEST(Concurrency, ThreadsGetTheSingleThreadAnswers) {
  setenv("PENSIRO_TODAY", "2000-02-28", 1);
  std::vector<Answers> expected;
  for (int r = 0; r < 200; ++r) expected.push_back(work(r));
  std::vector<std::thread> threads;
  std::vector<int> mismatches(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < 200; ++r) mismatches[static_cast<std::size_t>(t)] += !(work(r) == expected[static_cast<std::size_t>(r)]);
    });
  }
  for (auto& th : threads) th.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}

}  // namespace
