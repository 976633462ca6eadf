// Month totals of the dialler's connect log. A line's month digits start at its first
// character, or at its sixth after a four-digit year and "/"; from them, position 15
// holds the event ("Gateway:" or "Disconnected") and 34-41 a session's "hh:mm:ss".
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace news {

struct MonthSummary {
  char szMonth[12] = {};              // "January".."December" or "Unknown"
  std::uint32_t exactSeconds = 0;     // sum of the sessions
  std::uint32_t nearestMinutes = 0;   // each session (I + 30) / 60
  std::uint32_t nextMinute = 0;       // each session up to whole minutes, in minutes
  std::uint32_t decimalHour = 0;      // each session up to 1/100 hour, in whole minutes
  std::uint32_t connections = 0;      // "Gateway:" lines
  std::uint32_t openConnections = 0;  // connections with no "Disconnected" after them
};

struct ConnectLog {
  std::vector<MonthSummary> months;  // in log order
  bool lastMonthEmpty = false;       // the last month had no connection (or no line was used)
};

ConnectLog analyseConnectLog(std::istream& log);

// How each session is rounded before it is added: the dialog's option identifiers.
enum class Rounding : std::uint16_t {
  Exact = 719,        // "%4ld:%02ld" of the seconds
  Nearest = 720,
  DecimalHour = 721,  // the default
  NextMinute = 722,
};

std::string timeText(const MonthSummary& m, Rounding rounding);
// "%-9s %5d      %-7s        %-6s": month, connections, time, open connections or "".
std::string rowText(const MonthSummary& m, Rounding rounding);

inline constexpr const char* kLogMissing = "CONNECT.LOG couldn't be accessed!";
inline constexpr const char* kLogEmpty = "No entries were found in CONNECT.LOG!";

}  // namespace news
