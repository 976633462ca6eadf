// Whatever is typed, decodat reads only the text, writes only the standard form into a
// buffer just big enough for it, and what it writes reads back as the same date.
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "pensirolib.h"

namespace {

// Characters that make tokens and separators, with the odd byte above 0x7F.
std::string randomText(std::mt19937& rng) {
  static const std::string kPieces[] = {
      "0", "1", "2", "3", "9", "12", "31", "98", "1998", "2000", "/", "-", " ", ",", ".",
      "jan", "MAR", "May", "ju", "sep", "dec", "today", "tom", "nextw", "lasty", "monday",
      "\xE9", "\x80", "\t", "x", "Z"};
  std::uniform_int_distribution<int> pieces(0, 12), pick(0, std::size(kPieces) - 1);
  std::string s;
  int n = pieces(rng);
  for (int i = 0; i < n; ++i) s += kPieces[pick(rng)];
  if (s.size() > 199) s.resize(199);
  return s;
}

std::string randomBytes(std::mt19937& rng) {
  std::uniform_int_distribution<int> len(0, 199), byte(1, 255);
  std::string s(static_cast<std::size_t>(len(rng)), ' ');
  for (char& c : s) c = static_cast<char>(byte(rng));
  return s;
}

void checkOne(const std::string& s, bool dayFirst, unsigned short pivot) {
  // Heap buffer of exactly the size the contract asks for: the text, or the standard form.
  std::size_t size = std::max<std::size_t>(s.size() + 1, 19);
  auto buf = std::make_unique<char[]>(size);
  std::memcpy(buf.get(), s.c_str(), s.size() + 1);
  uint32_t date = decodat(buf.get(), dayFirst, pivot);
  if (date == 0) {
    ASSERT_EQ(std::string(buf.get()), s);
    return;
  }
  ASSERT_NE(ishdat(date), 0) << s;
  ASSERT_GE(date >> 16, 1000u) << s;
  char expect[32];
  ASSERT_STREQ(buf.get(), strdath(date, expect)) << s;
  ASSERT_EQ(decodat(buf.get(), dayFirst, pivot), date) << s;  // the standard form reads back
}

TEST(DecodatProperty, RandomTextsUpTo199Characters) {
  setenv("PENSIRO_TODAY", "2000-02-28", 1);
  std::mt19937 rng(20001);
  for (int i = 0; i < 40000; ++i) {
    bool dayFirst = (i & 1) != 0;
    unsigned short pivot = (i & 2) ? 1900 : 2000;
    checkOne(randomText(rng), dayFirst, pivot);
    checkOne(randomBytes(rng), dayFirst, pivot);
  }
}

// The standard form of every date from 1000 to 5000 reads back as that date.
TEST(DecodatProperty, StandardFormRoundTrips) {
  for (unsigned y = 1000; y <= 5000; y += 7) {
    for (unsigned m = 1; m <= 12; ++m) {
      for (unsigned d = 1; d <= DaysInMonth(static_cast<unsigned short>(m), static_cast<unsigned short>(y)); d += 9) {
        uint32_t date = (y << 16) | (m << 8) | d;
        char buf[32];
        strdath(date, buf);
        ASSERT_EQ(decodat(buf, 1, 2000), date) << buf;
        ASSERT_EQ(decodat(buf, 0, 1900), date) << buf;
      }
    }
  }
}

}  // namespace
