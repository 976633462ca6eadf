// Leap years, month lengths, validity, and the day number of every day of 1583-4999
// checked against the C++ calendar (days since 1970-01-01, whose day number is 2440588).
#include <chrono>

#include <gtest/gtest.h>

#include "pensirolib.h"

namespace {

using namespace std::chrono;

// Added to a sys_days count, this gives the expected day number: 2000-01-01 is 10957 days after
// 1970-01-01, hence 2451545.
constexpr int32_t kJulianDayOf1970 = 2440588;

int32_t packed(int y, unsigned m, unsigned d) { return (y << 16) | (m << 8) | d; }

TEST(DayNumber, LeapYearsAndMonthLengths) {
  // Century years are leap only when divisible by 400, so 1900 and 2100 are not, while 1600, 2000
  // and 4000 are.
  struct { unsigned short year; unsigned short leap; } leaps[] = {
      {1900, 0}, {2000, 1}, {2004, 1}, {2100, 0}, {1999, 0}, {1600, 1}, {4000, 1}};
  for (auto c : leaps) EXPECT_EQ(isleap(c.year), c.leap) << c.year;

  // The last column is the length of the month before. The year matters there for March, which
  // looks back on 29 days in 2000 and 28 in 1999; January looks back on December's 31.
  struct { unsigned short month, year, days, last; } months[] = {
      {1, 1999, 31, 31},  {2, 2000, 29, 31}, {2, 1999, 28, 31}, {3, 1999, 31, 28},
      {3, 2000, 31, 29},  {4, 1999, 30, 31}, {5, 1999, 31, 30}, {7, 1999, 31, 30},
      {9, 1999, 30, 31},  {10, 1999, 31, 30}, {11, 1999, 30, 31}, {12, 1999, 31, 30},
      {0, 1999, 31, 31},  {13, 1999, 31, 31}};  // out of range: 31 for both
  for (auto c : months) {
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    EXPECT_EQ(DaysInLastMonth(c.month, c.year), c.last) << c.month << "/" << c.year;
  }
}

TEST(DayNumber, ValidDates) {
  // A valid date yields the length of its month rather than 1, as 1.1.1 giving 31 shows. Years 1
  // to 5000 are accepted.
  struct { unsigned short d, m, y, result; } cases[] = {
      {29, 2, 1900, 0}, {29, 2, 2000, 29}, {1, 1, 5001, 0}, {0, 1, 2000, 0},
      {31, 12, 5000, 31}, {1, 1, 1, 31},  {1, 1, 0, 0},     {31, 4, 2000, 0},
      {30, 4, 2000, 30}, {1, 0, 2000, 0}, {1, 13, 2000, 0}, {32, 1, 2000, 0}};
  for (auto c : cases) {
    EXPECT_EQ(isdat(c.d, c.m, c.y), c.result) << c.d << "." << c.m << "." << c.y;
    EXPECT_EQ(ishdat(packed(c.y, c.m, c.d)), c.result);
  }
}

// hexday tells the forms apart by size: 1 January 2000 is 2451545 as a day number, 20000101 as a
// decimal date and 131072257 packed. Day numbers and decimal dates become packed, packed dates
// become day numbers. jday converts between day numbers and decimal dates.
TEST(DayNumber, KnownDays) {
  EXPECT_EQ(hexday(packed(1583, 1, 1)), 2299239);
  EXPECT_EQ(hexday(packed(2000, 1, 1)), 2451545);
  EXPECT_EQ(hexday(0x07D00101), 2451545);
  EXPECT_EQ(hexday(2451545), 0x07D00101);
  EXPECT_EQ(hexday(20000101), 0x07D00101);
  EXPECT_EQ(jday(20000301), 2451605);
  EXPECT_EQ(jday(20000229), 2451604);
  EXPECT_EQ(jday(2451545), 20000101);
  // The weekday is in the low 16 bits, counted from Sunday as 0, so the mask comes before the
  // comparison.
  EXPECT_EQ(hexdoweek(0x07D00101) & 0xFFFF, 6u);  // Saturday
  EXPECT_EQ(doweek(1, 1, 2000) & 0xFFFF, 6u);
}

TEST(DayNumber, StepsOverMonthAndYearEnds) {
  // The inner call turns the date into a day number, and the outer one turns the next number back
  // into a date.
  EXPECT_EQ(hexday(hexday(packed(2004, 2, 28)) + 1), packed(2004, 2, 29));
  EXPECT_EQ(hexday(hexday(packed(2004, 2, 29)) + 1), packed(2004, 3, 1));
  EXPECT_EQ(hexday(hexday(packed(2004, 12, 31)) + 1), packed(2005, 1, 1));
  EXPECT_EQ(hexday(hexday(packed(1900, 2, 28)) + 1), packed(1900, 3, 1));
}

// Every day, both directions, in all three forms, and the weekday advancing by one each day.
TEST(DayNumber, EveryDayFrom1583To4999MatchesTheGregorianOrdinal) {
  sys_days day = year{1583} / January / 1;
  const sys_days end = year{4999} / December / 31;
  // Starting from the weekday of 31 December 1582 lets the first pass of the loop check the step
  // as well.
  unsigned previousWeekday = weekday(day - days{1}).c_encoding();
  int checked = 0;
  for (; day <= end; day += days{1}) {
    year_month_day ymd(day);
    int y = int(ymd.year());
    unsigned m = unsigned(ymd.month()), d = unsigned(ymd.day());
    int32_t jd = static_cast<int32_t>(day.time_since_epoch().count()) + kJulianDayOf1970;
    int32_t p = packed(y, m, d);
    int32_t decimal = y * 10000 + static_cast<int32_t>(m * 100 + d);

    // ASSERT ends the test at the first wrong day; the loop covers more than a million.
    ASSERT_EQ(hexday(p), jd) << y << "-" << m << "-" << d;
    ASSERT_EQ(hexday(jd), p) << jd;
    ASSERT_EQ(jday(jd), decimal) << jd;
    ASSERT_EQ(jday(decimal), jd) << decimal;
    if (y >= 1000) {
      ASSERT_EQ(hexday(decimal), p) << decimal;
    }

    unsigned w = hexdoweek(static_cast<uint32_t>(p)) & 0xFFFF;
    ASSERT_EQ(w, weekday(day).c_encoding()) << y << "-" << m << "-" << d;
    ASSERT_EQ(doweek(static_cast<unsigned short>(d), static_cast<unsigned short>(m),
                     static_cast<unsigned short>(y)) & 0xFFFF, w);
    ASSERT_EQ(w, (previousWeekday + 1) % 7);
    previousWeekday = w;
    ++checked;
  }
  EXPECT_EQ(checked, (end - (sys_days(year{1583} / January / 1))).count() + 1);
}

// Before 1583 the day numbers stay proleptic Gregorian, so hexday stays its own inverse.
TEST(DayNumber, EarlierCenturiesStayGregorian) {
  for (int y : {1, 4, 100, 762, 800, 1000, 1200, 1500, 1582}) {
    sys_days day = year{y} / March / 1;
    int32_t jd = static_cast<int32_t>(day.time_since_epoch().count()) + kJulianDayOf1970;
    EXPECT_EQ(hexday(jd), packed(y, 3, 1)) << y;
    // 763 << 16 is 50003968, above the largest decimal date here, 49991231. Packed dates of
    // earlier years fall among the decimal ones, so only the direction from day number to date is
    // checked for them.
    if (y >= 763) {
      EXPECT_EQ(hexday(packed(y, 3, 1)), jd) << y;
    }
  }
}

}  // namespace
