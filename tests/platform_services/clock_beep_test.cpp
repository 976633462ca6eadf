/*
 * Checks the clocks and the beeper. Dates travel as one packed number, year in the upper 16 bits,
 * then month and day in a byte each, and the tests compare that form with the calendar fields and
 * with the exported hexday routine. The PENSIRO_TODAY variable is shared by clockFromEnvironment
 * and hexday, so it is set before both are called and removed afterwards. The beeper tests follow
 * a beep into a bounded history and an optional hook, first on a local object and then on the
 * process-wide one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/services/beep.h"
#include "platform/services/clock.h"
#include "pensirolib.h"

namespace platform {
namespace {

TEST(Clock, AGivenTodayReplacesTheDateAndKeepsTheTimeRunning) {
  const SystemClock real;
  // 0x07D1 is 2001, 07 the month and 04 the day.
  const SystemClock fixedDay(0x07D10704);  // 4 July 2001
  const DateTime a = real.now();
  const DateTime b = fixedDay.now();
  EXPECT_EQ(b.date(), (CalendarDate{2001, 7, 4}));
  EXPECT_EQ(b.weekday, 3);  // a Wednesday
  EXPECT_EQ(fixedDay.today(), 0x07D10704u);
  // The two clocks are read one after the other, so their seconds may differ slightly; 2 is the
  // allowance.
  EXPECT_NEAR(a.hours * 3600 + a.minutes * 60 + a.seconds, b.hours * 3600 + b.minutes * 60 + b.seconds, 2);
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  EXPECT_EQ(a.weekday, tm.tm_wday);
}

// The clock object and the exported routines read the same variable with the same rule.
TEST(Clock, FromTheEnvironmentAgreesWithTheCalendar) {
  // An empty date marks text that must be refused: outside 1583 to 4999, not a real day, in
  // another layout, or with something after the date.
  struct Case { const char* text; std::optional<CalendarDate> date; } cases[] = {
      {"2010-05-17", CalendarDate{2010, 5, 17}}, {"2024-02-29", CalendarDate{2024, 2, 29}},
      {"1583-01-01", CalendarDate{1583, 1, 1}},  {"4999-12-31", CalendarDate{4999, 12, 31}},
      {"1582-12-31", std::nullopt},               {"5000-01-01", std::nullopt},
      {"2023-02-29", std::nullopt},               {"17.05.2010", std::nullopt},
      {"2024-01-01x", std::nullopt},
  };
  for (const auto& c : cases) {
    ::setenv("PENSIRO_TODAY", c.text, 1);
    std::string problem;
    auto clock = clockFromEnvironment(&problem);
    const std::uint32_t calendarToday = static_cast<std::uint32_t>(hexday(0));
    // This holds for refused text too, since both sides then fall back to the system date.
    EXPECT_EQ(clock->today(), calendarToday) << c.text;
    if (c.date) {
      EXPECT_EQ(clock->now().date(), *c.date) << c.text;
      EXPECT_EQ(problem, "") << c.text;
    } else {
      EXPECT_EQ(problem, std::string("PENSIRO_TODAY=") + c.text +
                             " is not a date of 1583 to 4999 written YYYY-MM-DD; the system date is used.");
    }
  }
  ::unsetenv("PENSIRO_TODAY");
  std::string problem;
  auto clock = clockFromEnvironment(&problem);
  EXPECT_EQ(problem, "");
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  EXPECT_EQ(clock->now().year, tm.tm_year + 1900);
  FixedClock fixed({1995, 3, 1, 12, 30, 0, 0, 3});
  EXPECT_EQ(fixed.now().minutes, 30);
  // 1995 is 0x07CB, followed by month 03 and day 01.
  EXPECT_EQ(fixed.today(), 0x07CB0301u);
}

TEST(Beep, RecordedAndPassedToTheHook) {
  Beeper b;
  b.beep(500, 1000);
  std::vector<Beep> heard;
  b.setHook([&](const Beep& x) { heard.push_back(x); });
  b.beep(880, 50);
  EXPECT_EQ(b.history(), (std::vector<Beep>{{500, 1000}, {880, 50}}));
  // The hook hears beeps made after it was set; the earlier one of 500 is in the history alone.
  EXPECT_EQ(heard, (std::vector<Beep>{{880, 50}}));
  b.setHook({});
  for (int i = 0; i < 100; ++i) b.beep(100 + i, 1);
  ASSERT_EQ(b.history().size(), Beeper::kHistory);
  // The loop's last beep is 100 + 99 = 199. Finding it at the back shows that a full history drops
  // its oldest entries, not new ones.
  EXPECT_EQ(b.history().back(), (Beep{199, 1}));
  b.clearHistory();
  EXPECT_TRUE(b.history().empty());

  // The process-wide beeper may hold beeps from elsewhere in the program, so it is emptied before
  // the exact comparison.
  processBeeper().clearHistory();
  beep(440, 10);
  EXPECT_EQ(processBeeper().history(), (std::vector<Beep>{{440, 10}}));
}

}  // namespace
}  // namespace platform
