#include "news/connect_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace news {
namespace {

// A log line of the dialler: the event at 15, the session's hh:mm:ss at 34.
std::string gateway(const char* month) { return std::string(month) + "/17 10:00:00 Gateway: 10.0.0.1\n"; }
std::string disconnected(const char* month, int s) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%s/17 11:00:00 Disconnected after %02d:%02d:%02d\n", month, s / 3600, s / 60 % 60, s % 60);
  return buf;
}

ConnectLog analyse(const std::string& text) {
  std::istringstream in(text);
  return analyseConnectLog(in);
}

// One session per row: the four totals worked by hand from the rounding rules.
TEST(ConnectLog, RoundingsOfOneSession) {
  struct Case { int seconds; unsigned exact, nearest, next, decimalHour; } cases[] = {
      // decimal hour: ((I + 41) / 36) * 36 seconds, then whole minutes
      {0, 0, 0, 0, 0},        // 36 s
      {29, 29, 0, 1, 0},      // 36 s
      {30, 30, 1, 1, 0},      // 36 s
      {31, 31, 1, 1, 1},      // 72 s
      {60, 60, 1, 1, 1},      // 72 s
      {3599, 3599, 60, 60, 60},  // 3600 s
      {3600, 3600, 60, 60, 60},  // 3636 s
      {5000, 5000, 83, 84, 84},  // 5040 s
  };
  for (const Case& c : cases) {
    ConnectLog log = analyse(gateway("03") + disconnected("03", c.seconds));
    ASSERT_EQ(log.months.size(), 1u) << c.seconds;
    const MonthSummary& m = log.months[0];
    EXPECT_STREQ(m.szMonth, "March");
    EXPECT_EQ(m.exactSeconds, c.exact) << c.seconds;
    EXPECT_EQ(m.nearestMinutes, c.nearest) << c.seconds;
    EXPECT_EQ(m.nextMinute, c.next) << c.seconds;
    EXPECT_EQ(m.decimalHour, c.decimalHour) << c.seconds;
    EXPECT_EQ(m.connections, 1u);
    EXPECT_EQ(m.openConnections, 0u);
  }
}

TEST(ConnectLog, DecimalHourSumsSecondsBeforeMinutes) {
  // 0 s and 30 s each add 36 s: 72 s in all is one minute, though each alone is none.
  ConnectLog log = analyse(gateway("01") + disconnected("01", 0) + gateway("01") + disconnected("01", 30));
  EXPECT_EQ(log.months[0].decimalHour, 1u);
  EXPECT_EQ(log.months[0].nearestMinutes, 1u);
}

TEST(ConnectLog, MonthsOpenConnectionsAndLineForms) {
  std::string text = gateway("01") + gateway("01") + disconnected("01", 100) +  // two connects, one open
                     gateway("02") +                                              // open at the month's end
                     "1996/" + gateway("02") + disconnected("02", 60) +           // year-prefixed line
                     "\r\n\r\nnot a log line\r\n" + gateway("13") +               // unknown month
                     disconnected("01", 60) + gateway("01");                      // January again: a new row
  ConnectLog log = analyse(text);
  ASSERT_EQ(log.months.size(), 4u);
  EXPECT_STREQ(log.months[0].szMonth, "January");
  EXPECT_EQ(log.months[0].connections, 2u);
  EXPECT_EQ(log.months[0].openConnections, 1u);
  EXPECT_STREQ(log.months[1].szMonth, "February");
  EXPECT_EQ(log.months[1].connections, 2u);
  EXPECT_EQ(log.months[1].openConnections, 1u);
  EXPECT_EQ(log.months[1].exactSeconds, 60u);
  EXPECT_STREQ(log.months[2].szMonth, "Unknown");
  EXPECT_EQ(log.months[2].openConnections, 1u);
  EXPECT_EQ(log.months[3].connections, 1u);
  EXPECT_EQ(log.months[3].exactSeconds, 60u);
  EXPECT_FALSE(log.lastMonthEmpty);
}

TEST(ConnectLog, EmptyLastMonthAndEmptyLog) {
  ConnectLog log = analyse(gateway("05") + disconnected("05", 60) + disconnected("06", 60));
  ASSERT_EQ(log.months.size(), 1u);
  EXPECT_TRUE(log.lastMonthEmpty);
  EXPECT_TRUE(analyse("").lastMonthEmpty);
  EXPECT_TRUE(analyse("").months.empty());
  // A very long line is read up to 240 characters and does not spill into the next.
  log = analyse("07" + std::string(400, 'x') + "\n" + gateway("07"));
  EXPECT_EQ(log.months[0].connections, 1u);
}

TEST(ConnectLog, RowTexts) {
  MonthSummary m;
  std::strcpy(m.szMonth, "September");
  m.exactSeconds = 3599;
  m.nearestMinutes = 61;
  m.nextMinute = 125;
  m.decimalHour = 6000;
  m.connections = 12;
  struct Case { Rounding r; const char* time; } cases[] = {
      {Rounding::Exact, "   0:59"},
      {Rounding::Nearest, "   1:01"},
      {Rounding::NextMinute, "   2:05"},
      {Rounding::DecimalHour, " 100:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(timeText(m, c.r), c.time);
  EXPECT_EQ(rowText(m, Rounding::Exact), "September    12         0:59              ");
  m.exactSeconds = 3600;
  m.openConnections = 3;
  EXPECT_EQ(rowText(m, Rounding::Exact), "September    12         1:00           3  ");
}

}  // namespace
}  // namespace news
