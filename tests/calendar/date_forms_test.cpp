// hexday and jday choose the form of their argument by its value; the edges of each range.
#include <chrono>
#include <climits>

#include <gtest/gtest.h>

#include "calendar/date_forms.h"

namespace {

using namespace std::chrono;
using orv::calendar::hexdayFrom;
using orv::calendar::jdayFrom;
using orv::calendar::PackedDate;

constexpr PackedDate packed(int y, unsigned m, unsigned d) {
  return static_cast<PackedDate>((y << 16) | (m << 8) | d);
}

// Day number and packed form from the C++ calendar, as an independent reference.
int32_t julian(int y, unsigned m, unsigned d) {
  // 2440588 is the day number of 1 January 1970, where sys_days counts from 0. For 29 February
  // 2000 that is 11016 + 2440588 = 2451604, the value the Jday table expects.
  return static_cast<int32_t>(sys_days(year{y} / month{m} / day{d}).time_since_epoch().count()) +
         2440588;
}
int32_t packedOfJulian(int32_t jd) {
  year_month_day ymd{sys_days{days{jd - 2440588}}};
  return static_cast<int32_t>(packed(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day())));
}
int32_t decimalOfJulian(int32_t jd) {
  year_month_day ymd{sys_days{days{jd - 2440588}}};
  // Year, month and day as decimal digits: 1999 * 10000 + 3 * 100 + 15 = 19990315.
  return int(ymd.year()) * 10000 + static_cast<int32_t>(unsigned(ymd.month()) * 100 + unsigned(ymd.day()));
}

// A fixed today makes the offset cases independent of the clock.
constexpr PackedDate kToday = packed(1999, 3, 15);

TEST(Hexday, EachRangeAndItsEdges) {
  const int32_t todayJd = julian(1999, 3, 15);
  // The ranges meet without gaps: offsets from -400000 to 400000, day numbers to 10000100, decimal
  // dates to 49991231 and packed dates to 400000000. The first three give a packed date and a
  // packed date gives a day number. Outside them, and for day numbers before year 1, the answer is
  // 0.
  struct { int32_t x; int32_t want; const char* form; } cases[] = {
      {0, static_cast<int32_t>(kToday), "offset: today"},
      {1, static_cast<int32_t>(packed(1999, 3, 16)), "offset: tomorrow"},
      {-1, static_cast<int32_t>(packed(1999, 3, 14)), "offset: yesterday"},
      {400000, packedOfJulian(todayJd + 400000), "offset: last"},
      {-400000, packedOfJulian(todayJd - 400000), "offset: first"},
      {400001, 0, "day number before year 1"},
      {julian(1, 1, 1), static_cast<int32_t>(packed(1, 1, 1)), "day number of 1 January 1"},
      {julian(1, 1, 1) - 1, 0, "day number of year 0"},
      {10000100, packedOfJulian(10000100), "day number: last"},
      {10000101, static_cast<int32_t>(packed(1000, 1, 1)), "decimal: first"},
      {49991231, static_cast<int32_t>(packed(4999, 12, 31)), "decimal: last"},
      {19991399, static_cast<int32_t>(packed(1999, 13, 99)), "decimal parts are not checked"},
      // 0x02FACE40: year 762, month 206, day 64 rolls on to 5 April 779.
      {49991232, julian(779, 4, 5), "packed: first"},
      // 0x17D78400: year 6103, month 132, day 0 is the day before 1 December 6113.
      {400000000, julian(6113, 11, 30), "packed: last"},
      {400000001, 0, "above every range"},
      {-400001, 0, "below every range"},
      {INT32_MIN, 0, "lowest"},
      {INT32_MAX, 0, "highest"},
  };
  for (auto c : cases) EXPECT_EQ(hexdayFrom(c.x, kToday), c.want) << c.form << " x=" << c.x;
}

TEST(Jday, EachRangeAndItsEdges) {
  const int32_t todayJd = julian(1999, 3, 15);
  // Here offsets run from -144999 to 2299237 and day numbers from there to 15830099, both giving a
  // decimal date; from 15830100 on the argument is a decimal date and gives a day number.
  struct { int32_t x; int32_t want; const char* form; } cases[] = {
      {0, 19990315, "offset: today"},
      {1, 19990316, "offset: tomorrow"},
      {-144999, decimalOfJulian(todayJd - 144999), "offset: first"},
      {2299237, decimalOfJulian(todayJd + 2299237), "offset: last"},
      {2299238, 15821231, "day number: first"},
      {15830099, 386290328, "day number: last (see below)"},
      {15830100, 2299238, "decimal: first (day 0 is the last of December 1582)"},
      {20000229, 2451604, "decimal"},
      {20000301, 2451605, "decimal after a leap day"},
      {-145000, 0, "below every range"},
      {INT32_MIN, 0, "lowest"},
  };
  for (auto c : cases) EXPECT_EQ(jdayFrom(c.x, kToday), c.want) << c.form << " x=" << c.x;
}

// The last day number lies beyond the C++ calendar's years; it converts back exactly.
TEST(Jday, LastDayNumberRoundTrips) {
  // The inner call gives the decimal date 386290328, which is large enough for the outer call to
  // read it as a decimal date and turn it back.
  EXPECT_EQ(jdayFrom(jdayFrom(15830099, kToday), kToday), 15830099);
  EXPECT_EQ(jdayFrom(jdayFrom(15830098, kToday), kToday), 15830098);
  // Ties the result to a date: 1 January to 28 March of the same common year is 86 days.
  EXPECT_EQ(jdayFrom(386290328, kToday) - jdayFrom(386290101, kToday), 31 + 28 + 27);
}

// Decimal parts beyond their fields roll over instead of overflowing: year 214748 month 36
// day 47 is 16 January 214751, 366 + 365 + 365 + 15 days after 1 January 214748.
TEST(Jday, LargestDecimalRollsOverWithoutOverflow) {
  // Month 36 is December two years on, and day 47 of it is 16 days past the 31st. Comparing with 1
  // January 214748 leaves 366 + 365 + 365 + 15 = 1111.
  EXPECT_EQ(jdayFrom(INT32_MAX, kToday) - jdayFrom(2147480101, kToday), 1111);
}

TEST(Hexday, AddingDaysToPackedDates) {
  // A leap day reached forwards and backwards, a year end, and 365 days across 29 February 2000,
  // which therefore stop one day short of the same date.
  struct { PackedDate from; int32_t days; PackedDate to; } cases[] = {
      {packed(2004, 2, 28), 1, packed(2004, 2, 29)},
      {packed(2004, 12, 31), 1, packed(2005, 1, 1)},
      {packed(2000, 3, 1), -1, packed(2000, 2, 29)},
      {packed(1999, 3, 15), 365, packed(2000, 3, 14)},
  };
  for (auto c : cases) {
    // The inner call turns the packed date into a day number, the days are added there, and the
    // outer call turns the sum back. For 28 February 2004 that is 2453064 + 1, still in the day
    // number range, so the outer call gives a packed date.
    EXPECT_EQ(hexdayFrom(hexdayFrom(static_cast<int32_t>(c.from), kToday) + c.days, kToday),
              static_cast<int32_t>(c.to));
  }
}

}  // namespace
