// Throughput of MemSearch on a 1 MiB block of folded text (like an area file of news
// articles) against glibc's memmem and std::search with the Boyer-Moore-Horspool searcher.
// Each finds every non-overlapping occurrence, up to 500 as the forum search asks.
// Run: memsearch_bench --benchmark_counters_tabular=true   (compare bytes_per_second)
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "pensirolib.h"

namespace {

// The size, 1,048,576 bytes, fits the uint32_t length that NormalizeMem and MemSearch take, and
// each offset in the block fits an int32_t.
constexpr std::size_t kBlock = 1 << 20;
constexpr int kMaxOffsets = 500;

const char* const kPatterns[] = {
    "warp",                  // 4: a rare word
    "the pension",           // 11: common first and last letters
    "commuted value",        // 14
    "joint life annuities",  // 20: the longest pattern
};

// Words of a pension-news vocabulary with capitals, punctuation and line ends; each
// pattern is planted 100 times at random places, then the block is folded.
const std::string& block() {
  // The text is built once, on the first call, and shared by the three benchmarks. Each calls
  // block() before its timed loop, so the building is not measured.
  static const std::string text = [] {
    static const char* const words[] = {
        "the",   "of",        "and",     "pension", "annuity", "interest", "rate",  "table",
        "value", "mortality", "plan",    "member",  "benefit", "a",        "to",    "in",
        "is",    "for",       "payment", "monthly", "Reply",   "OS/2",     "Re:",   "thanks",
        "life",  "joint",     "commute", "deferred", "year",   "Subject:", "From:", "2.5%"};
    std::mt19937 rng(42);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    std::string s;
    std::size_t line = 0;
    while (s.size() < kBlock) {
      std::string w = words[pick(rng)];
      // std::toupper needs a value in unsigned char range, hence the inner cast.
      if (rng() % 5 == 0) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
      s += w;
      line += w.size() + 1;
      if (line > 70) {
        s += "\r\n";
        line = 0;
      } else {
        s += rng() % 9 == 0 ? ", " : " ";
      }
    }
    // The loop stops only after passing kBlock, so the cut brings the text to the exact size and
    // may split its last word.
    s.resize(kBlock);
    for (const char* p : kPatterns) {
      for (int i = 0; i < 100; ++i) {
        // The margin of 32 exceeds the longest pattern, 20 characters, so a replacement stays
        // inside the block and its size does not change. A later pattern may land on an earlier
        // one, so fewer than 100 can survive, while neighbouring words can form further copies of
        // "the pension".
        std::size_t at = rng() % (kBlock - 32);
        s.replace(at, std::strlen(p), p);
      }
    }
    // Folding comes after planting, so the patterns pass through the same step as the words around
    // them.
    NormalizeMem(s.data(), static_cast<uint32_t>(s.size()));
    return s;
  }();
  return text;
}

void report(benchmark::State& state, int found) {
  // The whole block counts as processed in each iteration, so rates compare fairly only when the
  // searches report the same "found".
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBlock));
  state.counters["found"] = found;
}

void BM_MemSearch(benchmark::State& state) {
  const std::string& b = block();
  const char* pattern = kPatterns[state.range(0)];
  std::vector<int32_t> offsets(kMaxOffsets);
  int found = 0;
  for (auto _ : state) {
    found = MemSearch(pattern, b.data(), static_cast<uint32_t>(b.size()), kMaxOffsets, offsets.data());
    benchmark::DoNotOptimize(offsets.data());
  }
  state.SetLabel(pattern);
  report(state, found);
}

void BM_memmem(benchmark::State& state) {
  const std::string& b = block();
  const char* pattern = kPatterns[state.range(0)];
  std::size_t n = std::strlen(pattern);
  std::vector<int32_t> offsets(kMaxOffsets);
  int found = 0;
  for (auto _ : state) {
    found = 0;
    const char* pos = b.data();
    const char* end = b.data() + b.size();
    while (found < kMaxOffsets) {
      // The length shrinks with pos, so a search covers just the rest of the block.
      auto* hit = static_cast<const char*>(memmem(pos, static_cast<std::size_t>(end - pos), pattern, n));
      if (hit == nullptr) break;
      offsets[static_cast<std::size_t>(found++)] = static_cast<int32_t>(hit - b.data());
      // Stepping over the whole match keeps the occurrences from overlapping.
      pos = hit + n;
    }
    benchmark::DoNotOptimize(offsets.data());
  }
  state.SetLabel(pattern);
  report(state, found);
}

void BM_std_search_bmh(benchmark::State& state) {
  const std::string& b = block();
  const char* pattern = kPatterns[state.range(0)];
  std::size_t n = std::strlen(pattern);
  std::vector<int32_t> offsets(kMaxOffsets);
  int found = 0;
  for (auto _ : state) {
    // The searcher is built inside the timed loop, so preparing its skip table counts, as the
    // other two also get the bare pattern in each iteration.
    std::boyer_moore_horspool_searcher searcher(pattern, pattern + n);
    found = 0;
    auto pos = b.begin();
    while (found < kMaxOffsets) {
      auto hit = std::search(pos, b.end(), searcher);
      if (hit == b.end()) break;
      offsets[static_cast<std::size_t>(found++)] = static_cast<int32_t>(hit - b.begin());
      pos = hit + static_cast<std::ptrdiff_t>(n);
    }
    benchmark::DoNotOptimize(offsets.data());
  }
  state.SetLabel(pattern);
  report(state, found);
}

// DenseRange includes both ends, so the four patterns give arguments 0 to 3, the indexes into
// kPatterns.
BENCHMARK(BM_MemSearch)->DenseRange(0, std::size(kPatterns) - 1);
BENCHMARK(BM_memmem)->DenseRange(0, std::size(kPatterns) - 1);
BENCHMARK(BM_std_search_bmh)->DenseRange(0, std::size(kPatterns) - 1);

}  // namespace

BENCHMARK_MAIN();
