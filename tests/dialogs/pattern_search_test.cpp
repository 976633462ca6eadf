// Folding and finding patterns in memory: the listed cases, and every length at every
// offset against a plain reference, in heap blocks of exactly their length so that the
// address sanitizer reports a read one byte past the block.
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pensirolib.h"

namespace {

using PointAfter = char* (*)(const void*, const void*, uint32_t);
const PointAfter kPointAfter[21] = {
    nullptr,          PointAfterMem1,  PointAfterMem2,  PointAfterMem3,  PointAfterMem4,
    PointAfterMem5,   PointAfterMem6,  PointAfterMem7,  PointAfterMem8,  PointAfterMem9,
    PointAfterMem10,  PointAfterMem11, PointAfterMem12, PointAfterMem13, PointAfterMem14,
    PointAfterMem15,  PointAfterMem16, PointAfterMem17, PointAfterMem18, PointAfterMem19,
    PointAfterMem20};

// A block on the heap holding exactly these bytes.
struct Block {
  explicit Block(const std::string& bytes) : size(bytes.size()), data(new char[bytes.size()]) {
    std::memcpy(data.get(), bytes.data(), bytes.size());
  }
  std::size_t size;
  std::unique_ptr<char[]> data;
  char* begin() const { return data.get(); }
};

TEST(NormalizeMem, FoldsBit5) {
  Block b(std::string("Hello, World!\x5B" "A\x5D\r\n\t\0@\x5C\x5F\x80\xC1", 24));
  NormalizeMem(b.begin(), static_cast<uint32_t>(b.size));
  EXPECT_EQ(std::string(b.begin(), b.size),
            std::string("hello, world!{a}-*) `|\x7F\xA0\xE1", 24));
  for (uint32_t len = 0; len < 9; ++len) {  // every length, odd and even: byte by byte result
    Block c(std::string("ABCDEFGHI", len));
    NormalizeMem(c.begin(), len);
    EXPECT_EQ(std::string(c.begin(), len), std::string("abcdefghi", len));
  }
  NormalizeMem(nullptr, 0);
}

TEST(PointAfterMem, ListedCases) {
  Block lastX("abcdx");
  EXPECT_EQ(PointAfterMem1("x", lastX.begin(), 5), lastX.begin() + 5);

  std::string padded = "xxabc";
  Block five(padded);
  EXPECT_EQ(PointAfterMem3("abc", five.begin(), 5), five.begin() + 5);
  // Only the first 4 bytes are the block: the "c" after it must not count.
  EXPECT_EQ(PointAfterMem3("abc", five.begin(), 4), nullptr);
  Block four("xxab");
  EXPECT_EQ(PointAfterMem3("abc", four.begin(), 4), nullptr);

  EXPECT_EQ(PointAfterMem2("ab", four.begin(), 0), nullptr);
  EXPECT_EQ(PointAfterMem1("x", four.begin(), 0), nullptr);
  EXPECT_EQ(PointAfterMem4("xxab", four.begin(), 4), four.begin() + 4);
  EXPECT_EQ(PointAfterMem4("xxab", four.begin(), 3), nullptr);
}

// Plain reference: the first offset at which all n bytes agree.
long reference(const std::string& block, const std::string& pattern, std::size_t from) {
  std::size_t n = pattern.size();
  for (std::size_t k = from; k + n <= block.size(); ++k) {
    if (block.compare(k, n, pattern) == 0) return static_cast<long>(k);
  }
  return -1;
}

TEST(PointAfterMem, EveryLengthAtEveryOffset) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> ab(0, 1);
  for (std::size_t n = 1; n <= 20; ++n) {
    for (int round = 0; round < 40; ++round) {
      // Two-letter text so that partial matches abound; the pattern is placed at a random
      // offset, sometimes cut by the block's end.
      std::string text(static_cast<std::size_t>(round) + n + 20, 'a');
      for (char& c : text) c = ab(rng) ? 'a' : 'b';
      std::string pattern = text.substr(static_cast<std::size_t>(rng() % (text.size() - n + 1)), n);
      for (std::size_t len = 0; len <= text.size(); len += 1 + (len > 48) * 7) {
        std::string bytes = text.substr(0, len);
        Block block(bytes);
        Block pat(pattern);
        long want = reference(bytes, pattern, 0);
        char* got = kPointAfter[n](pat.begin(), block.begin(), static_cast<uint32_t>(len));
        if (want < 0) {
          ASSERT_EQ(got, nullptr) << "n=" << n << " len=" << len;
        } else {
          ASSERT_EQ(got, block.begin() + want + static_cast<long>(n)) << "n=" << n << " len=" << len;
        }
      }
    }
  }
}

std::vector<int32_t> search(const char* pattern, const Block& b, int32_t maxCount) {
  std::vector<int32_t> out(static_cast<std::size_t>(maxCount > 0 ? maxCount : 1), -1);
  int32_t n = MemSearch(pattern, b.begin(), static_cast<uint32_t>(b.size), maxCount, out.data());
  out.resize(static_cast<std::size_t>(n));
  return out;
}

TEST(MemSearch, ListedCases) {
  Block aaaa("aaaa");
  EXPECT_EQ(search("aa", aaaa, 10), (std::vector<int32_t>{0, 2}));

  Block three("x--x--x");
  EXPECT_EQ(search("x", three, 1), (std::vector<int32_t>{0}));
  EXPECT_EQ(search("x", three, 3), (std::vector<int32_t>{0, 3, 6}));

  std::string text = "OS/2 Warp and WARP Connect";
  Block raw(text), folded(text);
  EXPECT_TRUE(search("warp", raw, 10).empty());
  NormalizeMem(folded.begin(), static_cast<uint32_t>(folded.size));
  EXPECT_EQ(search("warp", folded, 10), (std::vector<int32_t>{5, 14}));

  std::string twenty = "abcdefghijklmnopqrst";
  Block b20("..abcdefghijklmnopqrs." + twenty + "+" + twenty);
  EXPECT_EQ(search(twenty.c_str(), b20, 10), (std::vector<int32_t>{22, 43}));
}

TEST(MemSearch, NothingToSearch) {
  Block b("abcabc");
  int32_t out[4] = {-1, -1, -1, -1};
  EXPECT_EQ(MemSearch("abc", nullptr, 6, 4, out), 0);
  EXPECT_EQ(MemSearch("abc", b.begin(), 0, 4, out), 0);
  EXPECT_EQ(MemSearch("abc", b.begin(), 6, 0, out), 0);
  EXPECT_EQ(MemSearch("abc", b.begin(), 6, -1, out), 0);
  EXPECT_EQ(MemSearch("", b.begin(), 6, 4, out), 0);
  EXPECT_EQ(MemSearch("abcdefghijklmnopqrstu", b.begin(), 6, 4, out), 0);  // 21 bytes
  EXPECT_EQ(MemSearch(nullptr, b.begin(), 6, 4, out), 0);
  EXPECT_EQ(out[0], -1);
}

// All lengths against the reference, with resumption past each occurrence.
TEST(MemSearch, MatchesTheReferenceForEveryLength) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> ab(0, 2);
  for (std::size_t n = 1; n <= 20; ++n) {
    std::string text(300, 'a');
    for (char& c : text) c = "aab"[ab(rng)];
    std::string pattern = text.substr(n * 7, n);
    Block b(text);
    std::vector<int32_t> want;
    for (long k = reference(text, pattern, 0); k >= 0;
         k = reference(text, pattern, static_cast<std::size_t>(k) + n)) {
      want.push_back(static_cast<int32_t>(k));
    }
    EXPECT_EQ(search(pattern.c_str(), b, 1000), want) << "n=" << n;
    if (want.size() > 2) {
      EXPECT_EQ(search(pattern.c_str(), b, 2), std::vector<int32_t>(want.begin(), want.begin() + 2));
    }
  }
}

}  // namespace
