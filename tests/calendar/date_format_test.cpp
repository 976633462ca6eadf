// Date and weekday texts, and that no text outgrows the buffer size its callers provide.
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "pensirolib.h"

namespace {

// Year in the upper 16 bits, then a byte each for month and day: 5 January 1998 is 0x07CE0105.
uint32_t packed(unsigned y, unsigned m, unsigned d) { return (y << 16) | (m << 8) | d; }

TEST(DateFormat, Texts) {
  char b[64];
  EXPECT_STREQ(strdath(packed(1998, 1, 5), b), "January 5, 1998");
  EXPECT_STREQ(strdat(5, 1, 1998, b), "January 5, 1998");
  EXPECT_STREQ(strdat(5, 1, 98, b), "January 5, 1998");
  // The parts form reads small years as counted from 1900: 98 gives 1998 and 100 gives 2000, while
  // 101 is taken as written.
  EXPECT_STREQ(strdat(5, 1, 100, b), "January 5, 2000");
  EXPECT_STREQ(strdat(5, 1, 101, b), "January 5, 101");
  EXPECT_STREQ(strdath(packed(999, 9, 30), b), "September 30,  999");  // %4d
  EXPECT_STREQ(strdath(packed(2000, 9, 30), b), "September 30, 2000");
  EXPECT_STREQ(strdath12(packed(2001, 12, 15), b), "Dec 15, 2001");
  // The short form pads the day to two places, so "Jan  5, 1998" is as long as "Dec 15, 2001", 12
  // characters.
  EXPECT_STREQ(strdath12(packed(1998, 1, 5), b), "Jan  5, 1998");
  EXPECT_STREQ(strdat12(5, 1, 1998, b), "Jan  5, 1998");
  EXPECT_STREQ(strdat12(5, 1, 98, b), "Jan  5, 1998");
  EXPECT_STREQ(fullstrdath(packed(2000, 1, 1), b), "Saturday January 1, 2000");
  EXPECT_STREQ(fullstrdath(packed(1998, 1, 5), b), "Monday January 5, 1998");
  EXPECT_STREQ(fullstrdath16(packed(1998, 1, 5), b), "Mon Jan  5, 1998");
  EXPECT_STREQ(fullstrdat(5, 1, 1998, b), "Monday January 5, 1998");
  EXPECT_STREQ(fullstrdat(5, 1, 98, b), "Monday January 5, 1998");  // the weekday of 1998
  EXPECT_STREQ(fullstrdat16(5, 1, 1998, b), "Mon Jan  5, 1998");
  // The longest weekday with the longest month and a two-digit day: 9 + 1 + 9 + 1 + 3 + 1 + 4 = 28
  // characters, the full size allowed for this form.
  EXPECT_STREQ(fullstrdath(packed(2000, 9, 27), b), "Wednesday September 27, 2000");
}

TEST(DateFormat, DayNames) {
  const char* full[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  const char* abbrev[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  char b[16];
  for (unsigned short d = 0; d < 7; ++d) {
    EXPECT_STREQ(strday(d, b), full[d]);
    EXPECT_STREQ(strday3(d, b), abbrev[d]);
  }
  // 7 is the first value past Saturday and 65535 the largest the argument can hold.
  EXPECT_STREQ(strday(7, b), "???");
  EXPECT_STREQ(strday3(65535, b), "???");
}

// Long forms name the weekday that the day number gives, for every day of 2000-2027.
TEST(DateFormat, WeekdayPrefixMatchesTheCalendar) {
  using namespace std::chrono;
  const char* full[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // The end is exclusive. The 28 years hold 7 leap days, so the loop runs 28 * 365 + 7 = 10,227
  // times.
  for (sys_days day = year{2000} / 1 / 1; day < sys_days(year{2028} / 1 / 1); day += days{1}) {
    year_month_day ymd(day);
    uint32_t p = packed(unsigned(int(ymd.year())), unsigned(ymd.month()), unsigned(ymd.day()));
    char b[64], tail[32];
    // The weekday comes from the C++ calendar, where c_encoding() counts from Sunday as 0 like the
    // array. The rest comes from strdath, so this test checks the prefix and leaves the date text
    // to the Texts test. ASSERT stops at the first bad day instead of reporting thousands.
    std::string want = std::string(full[weekday(day).c_encoding()]) + " " + strdath(p, tail);
    ASSERT_STREQ(fullstrdath(p, b), want.c_str());
  }
}

// Callers size buffers for valid dates (18, 12, 9, 28 and 16 characters); parts out of
// range must cut the text there, never write past it. Exact-size heap buffers let the
// address sanitizer catch one byte too many.
TEST(DateFormat, OutOfRangePartsStayInsideTheBuffer) {
  struct Case { unsigned short d, m, y; };
  // Order is day, month, year. The last case is just one character too long: "September 31, 65535"
  // has 19 where the buffer allows 18.
  const Case cases[] = {{255, 255, 65535}, {0, 0, 0}, {99, 13, 10000}, {31, 9, 65535}};
  // One more than the text length, for the terminating zero.
  auto sized = [](std::size_t chars) { return std::make_unique<char[]>(chars + 1); };
  for (Case c : cases) {
    // The masks keep day and month within their bytes, so neither can spill into the field above
    // it.
    uint32_t p = packed(c.y, c.m & 0xFF, c.d & 0xFF);
    auto b18 = sized(18), b12 = sized(12), b9 = sized(9), b3 = sized(3), b28 = sized(28),
         b16 = sized(16);
    EXPECT_LE(std::strlen(strdath(p, b18.get())), 18u);
    EXPECT_LE(std::strlen(strdat(c.d, c.m, c.y, b18.get())), 18u);
    EXPECT_LE(std::strlen(strdath12(p, b12.get())), 12u);
    EXPECT_LE(std::strlen(strdat12(c.d, c.m, c.y, b12.get())), 12u);
    EXPECT_LE(std::strlen(strday(c.d, b9.get())), 9u);
    EXPECT_LE(std::strlen(strday3(c.d, b3.get())), 3u);
    EXPECT_LE(std::strlen(fullstrdath(p, b28.get())), 28u);
    EXPECT_LE(std::strlen(fullstrdat(c.d, c.m, c.y, b28.get())), 28u);
    EXPECT_LE(std::strlen(fullstrdath16(p, b16.get())), 16u);
    EXPECT_LE(std::strlen(fullstrdat16(c.d, c.m, c.y, b16.get())), 16u);
  }
  char b[64];
  EXPECT_STREQ(strdat(1, 13, 2000, b), "??? 1, 2000");
  EXPECT_STREQ(strdat12(1, 0, 2000, b), "???  1, 2000");
}

}  // namespace
