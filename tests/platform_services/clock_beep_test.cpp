#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/services/beep.h"
#include "platform/services/clock.h"

namespace platform {
namespace {

TEST(Clock, TodayOverrideTakesOnlyRealDates) {
  struct Case { const char* text; std::optional<CalendarDate> date; } cases[] = {
      {"2024-02-29", CalendarDate{2024, 2, 29}}, {"1999-12-31", CalendarDate{1999, 12, 31}},
      {"2023-02-29", std::nullopt},  {"1900-02-29", std::nullopt}, {"2000-02-29", CalendarDate{2000, 2, 29}},
      {"2024-13-01", std::nullopt},  {"2024-1-01", std::nullopt},  {"2024-01-01x", std::nullopt},
      {"0000-01-01", std::nullopt},  {"2024/01/01", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseTodayOverride(c.text), c.date) << c.text;
}

TEST(Clock, WeekdaysOfKnownDates) {
  // 1970-01-01 was a Thursday, 2000-01-01 a Saturday, 2024-02-29 a Thursday.
  EXPECT_EQ(weekdayOf({1970, 1, 1}), 4);
  EXPECT_EQ(weekdayOf({2000, 1, 1}), 6);
  EXPECT_EQ(weekdayOf({2024, 2, 29}), 4);
  EXPECT_EQ(weekdayOf({1600, 3, 1}), 3);
  // Every day of 1990-2030 against the C library.
  for (std::time_t t = 631152000; t < 1924992000; t += 86400) {
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    ASSERT_EQ(weekdayOf({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}), tm.tm_wday) << t;
  }
}

TEST(Clock, AGivenTodayReplacesTheDateAndKeepsTheTimeRunning) {
  const SystemClock real;
  const SystemClock fixedDay(CalendarDate{2001, 7, 4});
  const DateTime a = real.now();
  const DateTime b = fixedDay.now();
  EXPECT_EQ(b.date(), (CalendarDate{2001, 7, 4}));
  EXPECT_EQ(b.weekday, 3);  // a Wednesday
  EXPECT_NEAR(a.hours * 3600 + a.minutes * 60 + a.seconds, b.hours * 3600 + b.minutes * 60 + b.seconds, 2);
}

TEST(Clock, FromTheEnvironment) {
  ::setenv("PENSIRO_TODAY", "2010-05-17", 1);
  std::string problem;
  EXPECT_EQ(clockFromEnvironment(&problem)->now().date(), (CalendarDate{2010, 5, 17}));
  EXPECT_EQ(problem, "");
  ::setenv("PENSIRO_TODAY", "17.05.2010", 1);
  auto clock = clockFromEnvironment(&problem);
  EXPECT_EQ(problem, "PENSIRO_TODAY=17.05.2010 is not a date of the form YYYY-MM-DD; the system date is used.");
  ::unsetenv("PENSIRO_TODAY");
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  EXPECT_EQ(clock->now().year, tm.tm_year + 1900);
  FixedClock fixed({1995, 3, 1, 12, 30, 0, 0, 3});
  EXPECT_EQ(fixed.now().minutes, 30);
}

TEST(Beep, RecordedAndPassedToTheHook) {
  Beeper b;
  b.beep(500, 1000);
  std::vector<Beep> heard;
  b.setHook([&](const Beep& x) { heard.push_back(x); });
  b.beep(880, 50);
  EXPECT_EQ(b.history(), (std::vector<Beep>{{500, 1000}, {880, 50}}));
  EXPECT_EQ(heard, (std::vector<Beep>{{880, 50}}));
  b.setHook({});
  for (int i = 0; i < 100; ++i) b.beep(100 + i, 1);
  ASSERT_EQ(b.history().size(), Beeper::kHistory);
  EXPECT_EQ(b.history().back(), (Beep{199, 1}));
  b.clearHistory();
  EXPECT_TRUE(b.history().empty());

  processBeeper().clearHistory();
  beep(440, 10);
  EXPECT_EQ(processBeeper().history(), (std::vector<Beep>{{440, 10}}));
}

}  // namespace
}  // namespace platform
