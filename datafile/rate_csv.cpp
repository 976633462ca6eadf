/*
 * Converts between a run of rates and its text form. readRateCsv loads the text through
 * readTextFile and hands it to parseRateCsv, which consumes it line by line and stops at the first
 * bad line, so a partly read table is never returned. formatRateCsv goes the other way and writes
 * a header that parseRateCsv accepts.
 */
#include "datafile/rate_csv.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "datafile/file_records.h"
#include "datafile/posix_file.h"

namespace datafile {
namespace {

// Strips '\r' at the end only, which lets lines ending in CR LF parse like plain ones. The result
// is a view into the caller's text, not a copy.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// from_chars stops without an error at the first character that does not fit, so the end is
// compared too: "45.5" read as an int stops at the point and is refused. Empty text and numbers
// out of range fail through ec.
template <typename T>
bool parseWhole(std::string_view s, T& v) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::optional<RateCsv> parseRateCsv(std::string_view text, std::string* error) {
  auto bad = [&](int line, const std::string& what) -> std::optional<RateCsv> {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  RateCsv csv;
  int lineNo = 0;
  bool header = false;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = trim(text.substr(0, nl));
    // A last line without '\n' leaves nothing behind, which ends the loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // Blank lines are counted before they are skipped, so an error's number matches the line in
    // the file.
    ++lineNo;
    if (line.empty()) continue;
    const std::size_t comma = line.find(',');
    if (!header) {
      // The first line names the columns; a first line of rates would lose its age.
      int age = 0;
      if (parseWhole(trim(line.substr(0, comma)), age))
        return bad(lineNo, "expected the header line (age,q) before the rates");
      header = true;
      continue;
    }
    if (comma == std::string_view::npos) return bad(lineNo, "expected age,q");
    const std::string_view ageText = trim(line.substr(0, comma));
    const std::string_view qText = trim(line.substr(comma + 1));
    int age = 0;
    double q = 0;
    if (!parseWhole(ageText, age)) return bad(lineNo, "age \"" + std::string(ageText) + "\" is not a whole number");
    // from_chars also reads "inf" and "nan" as doubles, hence the test for a finite value.
    if (!parseWhole(qText, q) || !std::isfinite(q))
      return bad(lineNo, "rate \"" + std::string(qText) + "\" is not a number");
    if (age < kMinAge || age > kMaxAge) return bad(lineNo, "age " + std::to_string(age) + " is outside 1 to 120");
    if (csv.rates.empty()) {
      // The first row may start at any permitted age; each later one must be one above
      // highestAge(). With lowestAge 20 and three rates that is 22, so only 23 is taken, and a
      // repeated or lower age fails as a gap does.
      csv.lowestAge = age;
    } else if (age != csv.highestAge() + 1) {
      return bad(lineNo, "age " + std::to_string(age) + " follows age " + std::to_string(csv.highestAge()) +
                             "; ages must be consecutive");
    }
    csv.rates.push_back(q);
  }
  if (!header) return bad(lineNo, "the file is empty");
  if (csv.rates.empty()) return bad(lineNo, "no ages after the header line");
  return csv;
}

std::optional<std::string> readTextFile(const std::string& path, std::string* error) {
  std::string why;
  const auto bytes = readRegularFile(path, kMaxTextFile, &why);
  if (!bytes) {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

std::optional<RateCsv> readRateCsv(const std::string& path, std::string* error) {
  // readTextFile has already put the path in *error, so only the parser's reason gets it added
  // below.
  const auto text = readTextFile(path, error);
  if (!text) return std::nullopt;
  std::string why;
  auto csv = parseRateCsv(*text, &why);
  if (!csv && error) *error = path + ": " + why;
  return csv;
}

std::string formatRateCsv(int lowestAge, const std::vector<double>& rates) {
  std::string out = "age,q\n";
  char buf[64];
  for (std::size_t i = 0; i < rates.size(); ++i) {
    out += std::to_string(lowestAge + static_cast<int>(i));
    out += ',';
    const auto end = std::to_chars(buf, buf + sizeof buf, rates[i]).ptr;  // shortest text that reads back exactly
    out.append(buf, end);
    out += '\n';
  }
  return out;
}

}  // namespace datafile
