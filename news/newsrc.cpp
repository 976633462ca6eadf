/*
 * Turns a newsrc file into lines in memory and back, and adds request lines to a second file.
 * parseNewsrc keeps the lines in order, so a caller can read, change an entry through find and
 * write, and the lines that are not entries survive. Writing builds the whole text before the file
 * is replaced, while appendRequests only adds to the end.
 */
#include "news/newsrc.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "news/replace_file.h"

namespace news {

namespace {

// Digits are read up to the first other character, none giving 0. Growth stops past 32 bits, and
// the value is held at 4294967295 instead of wrapping.
std::uint32_t numberAt(const std::string& s, std::size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::uint64_t v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v <= 0xFFFFFFFFu)
    v = v * 10 + (s[i++] - '0');
  return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

}  // namespace

// The first entry wins when a group stands twice. The pointer goes into lines, so adding or
// removing lines can make it invalid.
NEWSRCENTRY* Newsrc::find(const std::string& group) {
  for (Line& l : lines)
    if (l.isEntry && l.entry.group == group) return &l.entry;
  return nullptr;
}

Newsrc parseNewsrc(const std::string& contents) {
  Newsrc n;
  std::istringstream in(contents);
  std::string text;
  while (std::getline(in, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    Newsrc::Line line;
    line.text = text;
    std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
      line.isEntry = true;
      line.entry.group = text.substr(0, colon);
      std::string after = text.substr(colon + 1);
      std::size_t dash = after.find('-');
      // In "alt.test: 1-42" the dash is at 2 after the colon, so reading starts at 3 and gives 42;
      // "alt.test: 7" gives 7.
      line.entry.highest = numberAt(after, dash == std::string::npos ? 0 : dash + 1);
    }
    n.lines.push_back(std::move(line));
  }
  return n;
}

std::error_code readNewsrc(const std::filesystem::path& path, Newsrc& newsrc) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::make_error_code(std::errc::no_such_file_or_directory);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::make_error_code(std::errc::no_such_file_or_directory);
  std::ostringstream text;
  text << in.rdbuf();
  newsrc = parseNewsrc(text.str());
  return {};
}

std::string newsrcLine(const NEWSRCENTRY& e) {
  if (e.highest >= 2) return e.group + ": 1-" + std::to_string(e.highest);
  if (e.highest == 1) return e.group + ": 1";
  return e.group + ":";
}

std::string formatNewsrc(const Newsrc& newsrc) {
  std::string out;
  // Entries are built anew from group and highest; their old text is not used.
  for (const Newsrc::Line& l : newsrc.lines) out += (l.isEntry ? newsrcLine(l.entry) : l.text) + "\n";
  return out;
}

std::error_code writeNewsrc(const std::filesystem::path& path, const Newsrc& newsrc) {
  return replaceFile(path, formatNewsrc(newsrc));
}

std::string requestLine(const std::string& group, std::uint32_t number, const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  char num[16];
  std::snprintf(num, sizeof num, "%7lu", static_cast<unsigned long>(number));
  return group + ": " + num + "  " + upper + "\n";
}

std::error_code appendRequests(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return std::make_error_code(std::errc::permission_denied);
  for (const std::string& l : lines) out << l;
  // Flushed before the test, so that a write that fails late is reported here.
  out.flush();
  return out ? std::error_code{} : std::make_error_code(std::errc::io_error);
}

}  // namespace news
