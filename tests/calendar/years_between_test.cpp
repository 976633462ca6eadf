// Years between two dates; expected values worked by hand from whole months in twelfths and
// the part month in proportion to the later date's month (or the month before it).
#include <gtest/gtest.h>

#include "pensirolib.h"

namespace {

uint32_t packed(unsigned y, unsigned m, unsigned d) { return (y << 16) | (m << 8) | d; }

TEST(Years, PartMonthsInTwelfths) {
  struct { unsigned short d1, m1, y1, d2, m2, y2; long double want; } cases[] = {
      {15, 3, 1950, 10, 1, 2000, 49 + 10.0L / 12 - 5.0L / 372},  // before the 15th: December's 31
      {15, 3, 1950, 20, 1, 2000, 49 + 10.0L / 12 + 5.0L / 372},  // after it: January's 31
      {1, 1, 2000, 1, 1, 2000, 0},
      {1, 1, 2000, 1, 1, 2001, 1},
      {31, 1, 2000, 1, 3, 2000, 2.0L / 12 - 30.0L / (12 * 29)},  // February 2000 has 29
      {28, 2, 1999, 1, 3, 1999, 1.0L / 12 - 27.0L / (12 * 28)},
      {1, 2, 2000, 15, 2, 2000, 14.0L / (12 * 29)},
      {10, 6, 1960, 10, 6, 2025, 65},
  };
  for (auto c : cases) {
    long double got = dYears(c.d1, c.m1, c.y1, c.d2, c.m2, c.y2);
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(c.want), 1e-15)
        << c.d1 << "." << c.m1 << "." << c.y1 << " -> " << c.d2 << "." << c.m2 << "." << c.y2;
    EXPECT_EQ(dYears(c.d2, c.m2, c.y2, c.d1, c.m1, c.y1), -got);
    EXPECT_EQ(dhYears(packed(c.y1, c.m1, c.d1), packed(c.y2, c.m2, c.d2)), got);
  }
  EXPECT_NEAR(static_cast<double>(dYears(15, 3, 1950, 10, 1, 2000)), 49.81989, 5e-6);
  EXPECT_NEAR(static_cast<double>(dYears(15, 3, 1950, 20, 1, 2000)), 49.84677, 5e-6);
}

TEST(Years, EqualDatesAndSwappedArguments) {
  uint32_t a = packed(1950, 3, 15), b = packed(2000, 1, 10);
  EXPECT_EQ(dhYears(a, a), 0.0L);
  EXPECT_EQ(dhYears(b, a), -dhYears(a, b));
  EXPECT_LT(dhYears(b, a), 0.0L);
}

}  // namespace
