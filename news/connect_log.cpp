/*
 * Turns the dialler's log into one summary per run of lines with the same month digits, and
 * formats summaries as list rows. analyseConnectLog reads line by line and adds each session to
 * four sums at once, one for each rounding, because rounding after adding would give other
 * results. A flag remembers a connection still waiting for its "Disconnected" line. timeText later
 * picks the sum that matches the chosen rounding, so changing it needs no new reading.
 */
#include "news/connect_log.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace news {

namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// The log's lines end at a CR or LF; empty ones are skipped; a line is read up to 240
// characters and the rest of it is skipped.
bool nextLine(std::istream& in, std::string& line) {
  line.clear();
  int c;
  while ((c = in.get()) != EOF) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) return true;
      // The LF of a CR LF pair ends up here, as does a blank line.
      continue;
    }
    if (line.size() < 240) line.push_back(static_cast<char>(c));
  }
  // A last line without a line end still counts.
  return !line.empty();
}

// A two-character field read as a decimal number: leading blanks, then digits.
std::uint32_t field(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  std::size_t i = at, end = at + 2;
  while (i < end && i < s.size() && s[i] == ' ') ++i;
  while (i < end && i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
  // Text too short or without digits reads as 0, and " 5" reads as 5.
  return v;
}

// Two sessions of 40 seconds show why the sums are separate: exact holds 80, shown as 0:01, while
// nearest counts a minute for each and gives 2.
struct Totals {
  std::uint32_t exact = 0, decimalSeconds = 0, nextSeconds = 0, nearest = 0, connections = 0, open = 0;
  bool openFlag = false;
};

// The caller has checked that digits holds two digits; 00 or 13 becomes "Unknown".
MonthSummary summary(const std::string& digits, const Totals& t) {
  MonthSummary m;
  int month = (digits[0] - '0') * 10 + (digits[1] - '0');
  std::strcpy(m.szMonth, month >= 1 && month <= 12 ? kMonths[month - 1] : "Unknown");
  m.exactSeconds = t.exact;
  m.nearestMinutes = t.nearest;
  m.nextMinute = t.nextSeconds / 60;
  m.decimalHour = t.decimalSeconds / 60;
  m.connections = t.connections;
  m.openConnections = t.open;
  return m;
}

}  // namespace

ConnectLog analyseConnectLog(std::istream& in) {
  ConnectLog log;
  Totals t;
  std::string current, line;
  while (nextLine(in, line)) {
    // "2024/07/15" has its slash at index 4, so the month starts at 5; "07/15" starts at 0.
    std::size_t at = line.size() > 4 && line[4] == '/' ? 5 : 0;
    if (line.size() < at + 2 || !std::isdigit(static_cast<unsigned char>(line[at])) ||
        !std::isdigit(static_cast<unsigned char>(line[at + 1])))
      continue;
    std::string digits = line.substr(at, 2);
    // The digits are compared with the line before, so a month that returns after another one gets
    // a new row.
    if (!current.empty() && digits != current) {
      // A connection still open at the change of month counts as open in the month where it began.
      if (t.openFlag) ++t.open;
      log.months.push_back(summary(current, t));
      t = Totals{};
    }
    current = digits;
    std::string rest = line.substr(at);
    if (rest.size() >= 27 && rest.compare(15, 12, "Disconnected") == 0) {
      // "01:01:10" gives 3670 seconds; the next-minute sum then grows by 3720 and the
      // nearest-minute count by 61.
      std::uint32_t i = field(rest, 34) * 3600 + field(rest, 37) * 60 + field(rest, 40);
      t.exact += i;
      t.decimalSeconds += ((i + 41) / 36) * 36;
      t.nextSeconds += ((i + 59) / 60) * 60;
      t.nearest += (i + 30) / 60;
      t.openFlag = false;
    } else if (rest.size() >= 23 && rest.compare(15, 8, "Gateway:") == 0) {
      // Two "Gateway:" lines in a row mean the first connection never got its end line.
      if (t.openFlag) ++t.open;
      ++t.connections;
      t.openFlag = true;
    }
  }
  // The last month has no following line to push it, so that happens here, provided it had a
  // connection.
  if (t.connections == 0) {
    log.lastMonthEmpty = true;
  } else {
    if (t.openFlag) ++t.open;
    log.months.push_back(summary(current, t));
  }
  return log;
}

std::string timeText(const MonthSummary& m, Rounding rounding) {
  char buf[40];
  if (rounding == Rounding::Exact) {
    // Leftover seconds are dropped: 3670 shows as 1:01.
    std::snprintf(buf, sizeof buf, "%4ld:%02ld", long(m.exactSeconds / 3600), long(m.exactSeconds % 3600 / 60));
    return buf;
  }
  std::uint32_t minutes = rounding == Rounding::Nearest      ? m.nearestMinutes
                          : rounding == Rounding::NextMinute ? m.nextMinute
                                                             : m.decimalHour;
  std::snprintf(buf, sizeof buf, "%4u:%02u", minutes / 60, minutes % 60);
  return buf;
}

// The fixed widths keep the columns aligned in the list's monospaced font; zero open connections
// show as blank.
std::string rowText(const MonthSummary& m, Rounding rounding) {
  char open[16] = "";
  if (m.openConnections) std::snprintf(open, sizeof open, "%4u", m.openConnections);
  char buf[120];
  std::snprintf(buf, sizeof buf, "%-9s %5u      %-7s        %-6s", m.szMonth, m.connections,
                timeText(m, rounding).c_str(), open);
  return buf;
}

}  // namespace news
