// Today's date: the PENSIRO_TODAY override and the clock behind it.
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "calendar/today.h"
#include "pensirolib.h"

namespace {

using orv::calendar::parseIsoDate;
using orv::calendar::readToday;

TEST(Today, OverrideTextIsReadStrictly) {
  // The form is exactly ten characters with dashes and zero-padded fields, and the year must lie
  // in 1583-4999.
  struct { const char* text; uint32_t want; } cases[] = {
      {"2000-02-29", 0x07D0021D}, {"1583-01-01", 0x062F0101}, {"4999-12-31", 0x1387'0C1F},
      {"1999-02-29", 0},          {"2000-2-29", 0},           {"2000-02-290", 0},
      {"2000-02-2", 0},           {"", 0},                    {"1582-12-31", 0},
      {"5000-01-01", 0},          {"abcd-ef-gh", 0},          {"2000/02/29", 0},
      {"2000-13-01", 0},          {" 2000-01-01", 0},
  };
  for (auto c : cases) EXPECT_EQ(parseIsoDate(c.text).value_or(0), c.want) << c.text;
  // Null is what getenv returns for an unset variable.
  EXPECT_FALSE(parseIsoDate(nullptr));
}

uint32_t localToday() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, hence the additions below.
  localtime_r(&now, &t);
  return static_cast<uint32_t>(((t.tm_year + 1900) << 16) | ((t.tm_mon + 1) << 8) | t.tm_mday);
}

// Each test runs in its own process, so setting the variable here touches no other test.
TEST(Today, OverrideDrivesTheExportedRoutines) {
  setenv("PENSIRO_TODAY", "2000-02-28", 1);
  // Small arguments are offsets in days from today.
  EXPECT_EQ(hexday(0), 0x07D0021C);
  EXPECT_EQ(hexday(1), 0x07D0021D);
  EXPECT_EQ(hexday(2), 0x07D00301);
  EXPECT_EQ(jday(0), 20000228);
  // 28 February is day 59 of the year, so 59 days back is the last day of 1999.
  EXPECT_EQ(jday(-59), 19991231);
}

TEST(Today, MalformedOverrideFallsBackToTheClock) {
  for (const char* bad : {"tomorrow", "2000-02-30", "1000-01-01"}) {
    setenv("PENSIRO_TODAY", bad, 1);
    // The clock is read before and after, so a midnight passing between the calls cannot fail the
    // test.
    uint32_t before = localToday();
    uint32_t got = readToday();
    uint32_t after = localToday();
    EXPECT_TRUE(got == before || got == after) << bad;
  }
  unsetenv("PENSIRO_TODAY");
  uint32_t before = localToday();
  auto got = static_cast<uint32_t>(hexday(0));
  // The second reading again allows for midnight.
  EXPECT_TRUE(got == before || got == localToday());
}

}  // namespace
