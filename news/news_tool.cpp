/*
 * Implements the command line tool that imports packets, lists areas and articles, shows an
 * article and sums up the connect log. runNewsTool parses the arguments first, sends connect-log
 * off on its own, and then settles the packet folder that the other commands share. Results go to
 * out, while usage and error texts go to err. The exit code is 2 for wrong usage, 1 when a command
 * could not do its work in full, and 0 otherwise.
 */
#include "news/news_tool.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>

#include "news/area_names.h"
#include "news/area_rebuild.h"
#include "news/article_index.h"
#include "news/connect_log.h"
#include "news/folder_lock.h"
#include "news/header_lines.h"
#include "news/news_paths.h"
#include "news/soup_import.h"

namespace news {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: pensiro-news import [--soup DIR] | areas [--soup DIR] | list AREA [--soup DIR] [--json]\n"
    "       | show AREA N [--soup DIR] | connect-log [--log FILE] "
    "[--rounding exact|nearest|decimal-hour|next-minute] [--json]\n";

std::string json(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') o += {'\\', static_cast<char>(c)};
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      o += buf;
    } else o += static_cast<char>(c);
  }
  return o + "\"";
}

struct Options {
  std::vector<std::string> words;
  std::optional<std::string> soup, log, rounding;
  bool json = false;
};

// Sorts the arguments into options and plain words; the first word is the command. It fails on an
// unknown "--" option, on an option whose value is missing, and when no word is left, so words[0]
// exists after a true result.
bool parse(const std::vector<std::string>& args, Options& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option, whatever it looks like, and moves i past it so that the
    // loop does not read it again.
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--soup") { if (!value(o.soup)) return false; }
    else if (a == "--log") { if (!value(o.log)) return false; }
    else if (a == "--rounding") { if (!value(o.rounding)) return false; }
    else if (a == "--json") o.json = true;
    else if (a.rfind("--", 0) == 0) return false;
    else o.words.push_back(a);
  }
  return !o.words.empty();
}

// Gives a finished JSON value, either null or a date with its quotes. The year is in the bits from
// 16 up, the month in bits 8 to 15 and the day in the low byte: 0x07CB051F becomes "1995-05-31".
std::string dateText(std::uint32_t packed) {
  if (!packed) return "null";
  char buf[16];
  std::snprintf(buf, sizeof buf, "\"%04u-%02u-%02u\"", packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF);
  return buf;
}

// Prints the months of the log as rows or as one JSON object. The rounding changes only the row
// text, since the JSON carries the figures of each kind beside it. A missing log gives its message
// and code 1; a log whose last month is empty gives a message too, but code 0.
int connectLog(const Options& o, std::ostream& out, std::ostream& err) {
  Rounding r = Rounding::DecimalHour;
  if (o.rounding) {
    if (*o.rounding == "exact") r = Rounding::Exact;
    else if (*o.rounding == "nearest") r = Rounding::Nearest;
    else if (*o.rounding == "next-minute") r = Rounding::NextMinute;
    else if (*o.rounding != "decimal-hour") return err << kUsage, 2;
  }
  std::optional<fs::path> path = o.log ? std::optional<fs::path>(*o.log) : connectLogFile();
  std::ifstream in;
  std::error_code ec;
  if (path && fs::is_regular_file(*path, ec)) in.open(*path, std::ios::binary);
  std::optional<ConnectLog> log;
  if (in.is_open()) log = analyseConnectLog(in);
  const char* message = !log ? kLogMissing : log->lastMonthEmpty ? kLogEmpty : nullptr;
  if (!o.json) {
    if (log)
      for (const MonthSummary& m : log->months) out << rowText(m, r) << "\n";
    if (message) out << message << "\n";
    return log ? 0 : 1;
  }
  out << "{\"months\": [";
  // The test of log comes first because without a log there are no months to count; the JSON then
  // holds an empty list and the message.
  for (std::size_t i = 0; log && i < log->months.size(); ++i) {
    const MonthSummary& m = log->months[i];
    out << (i ? ", " : "") << "{\"month\": " << json(m.szMonth) << ", \"connections\": " << m.connections
        << ", \"open_connections\": " << m.openConnections << ", \"exact_seconds\": " << m.exactSeconds
        << ", \"nearest_minutes\": " << m.nearestMinutes << ", \"next_minute_minutes\": " << m.nextMinute
        << ", \"decimal_hour_minutes\": " << m.decimalHour << ", \"text\": " << json(rowText(m, r)) << "}";
  }
  out << "]";
  if (message) out << ", \"message\": " << json(message);
  out << "}\n";
  return log ? 0 : 1;
}

}  // namespace

int runNewsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  if (!parse(args, o)) return err << kUsage, 2;
  const std::string& cmd = o.words[0];
  if (cmd == "connect-log") return connectLog(o, out, err);
  if (cmd != "import" && cmd != "areas" && cmd != "list" && cmd != "show") return err << kUsage, 2;
  const std::optional<fs::path> soup = o.soup ? std::optional<fs::path>(*o.soup) : soupFolder();
  if (!soup) return err << "pensiro-news: SOUPFILES is not set (or give --soup DIR)\n", 1;
  if (cmd == "import" && o.words.size() == 1) {
    // The import reports its progress as texts; one that is a single blank is not printed.
    ImportSummary s = importPackets(*soup, [&](const std::string& t) {
      if (t != " ") out << t << "\n";
    });
    out << s.imported << " imported, " << s.skipped << " skipped, " << s.refused << " refused, " << s.failed
        << " failed\n";
    return s.failed || s.refused ? 1 : 0;
  }
  if (cmd == "areas" && o.words.size() == 1) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code given, a missing "headers" folder yields an empty loop and not an
    // exception, so nothing is listed and the code is 0.
    for (const auto& e : fs::directory_iterator(*soup / "headers", ec))
      if (e.is_regular_file(ec) && isSafeAreaName(e.path().filename().string()) &&
          e.path().filename().string().find("TemporaryFile") == std::string::npos)
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) out << n << "\n";
    return 0;
  }
  if ((cmd == "list" && o.words.size() == 2) || (cmd == "show" && o.words.size() == 3)) {
    const std::string& area = o.words[1];
    // The name becomes part of a path below, so it is checked before any file is touched.
    if (!isSafeAreaName(area)) return err << "pensiro-news: not an area name: " << printableName(area) << "\n", 1;
    const FolderLock lock(*soup);  // never while the program replaces the area
    // The lock is held until the return, so recovery, the index and the article text all see the
    // same state of the area. Recovery comes before the index is read because it may change the
    // files.
    recoverArea(*soup / area);
    AreaIndex idx;
    if (std::error_code ec = readIndexFile(*soup / "headers" / area, idx))
      return err << "pensiro-news: " << area << ": no index (" << ec.message() << ")\n", 1;
    if (cmd == "list") {
      if (o.json) out << "[";
      for (std::size_t i = 0; i < idx.records.size(); ++i) {
        const ARTICLEINDEX& r = idx.records[i];
        if (o.json)
          out << (i ? ", " : "") << "{\"subject\": " << json(r.szSubject) << ", \"sender\": " << json(r.szSender)
              << ", \"date\": " << dateText(r.ulDate) << ", \"time\": " << json(r.szTime) << ", \"read\": "
              << (r.fRead ? "true" : "false") << ", \"first_line\": " << r.ulFirstLine << ", \"last_line\": "
              << r.ulLastLine << ", \"offset\": " << r.ulOffset << "}";
        else
          out << i + 1 << "\t" << r.szSubject << "\t" << r.szSender << "\t" << r.szTime << "\n";
      }
      if (o.json) out << "]\n";
      return 0;
    }
    // Articles are numbered from 1, as list prints them. A word that is not a number reads as 0
    // and is refused by the range test.
    const long n = std::strtol(o.words[2].c_str(), nullptr, 10);
    if (n < 1 || static_cast<std::size_t>(n) > idx.records.size())
      return err << "pensiro-news: " << area << " has no article " << o.words[2] << "\n", 1;
    const ARTICLEINDEX& r = idx.records[static_cast<std::size_t>(n - 1)];
    std::ifstream in(*soup / area, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(r.ulOffset));
    std::string line;
    // Both line numbers are included: 10 to 14 makes 5 pieces. A last line before the first makes
    // none, and the 64-bit count keeps the + 1 from wrapping. Reading also stops at the end of the
    // file.
    for (std::uint64_t k = r.ulLastLine >= r.ulFirstLine ? std::uint64_t(r.ulLastLine) - r.ulFirstLine + 1 : 0;
         k > 0 && readLinePiece(in, line); --k)
      out << line << "\n";
    return 0;
  }
  return err << kUsage, 2;
}

}  // namespace news
