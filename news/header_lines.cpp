#include "news/header_lines.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "pensirolib.h"

namespace news {

bool readLinePiece(std::istream& in, std::string& line, std::size_t max) {
  line.clear();
  int c = in.get();
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof()) {
    if (c == '\n') return true;
    line.push_back(c == '\0' ? ' ' : static_cast<char>(c));
    if (line.size() == max) {
      // A line of exactly max characters ends here, with no empty piece after it.
      if (in.peek() == '\n') in.get();
      return true;
    }
    c = in.get();
  }
  return true;
}

void trimLine(std::string& line) { line.resize(trimmed(line).size()); }

namespace {

// The searches of the sender rule by plain loops (find_first_of would call memchr for
// every character of the line).
std::size_t lastMark(std::string_view s) {
  for (std::size_t i = s.size(); i-- > 0;)
    if (s[i] == ')' || s[i] == '>' || s[i] == ':') return i;
  return std::string_view::npos;
}

std::size_t firstOpen(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] == '(' || s[i] == '<') return i;
  return std::string_view::npos;
}

}  // namespace

std::string_view extractSender(std::string& line) {
  if (line.size() > 50) line.resize(50);
  const std::string_view all(line);
  std::size_t last = lastMark(all);
  if (last == std::string::npos || all.size() <= 6) return all.size() > 6 ? all.substr(6) : std::string_view();
  if (all[last] == ':') return all.substr(6);
  std::size_t open = firstOpen(all, 6);
  if (open == std::string::npos) return all.substr(6);
  if (all[open] == '<') {
    line.resize(open);
    return std::string_view(line).substr(6);
  }
  if (last < open) return all.substr(6);  // "(" after the closing mark: nothing enclosed
  line.resize(last);
  return std::string_view(line).substr(open + 1);
}

std::string_view extractSubject(std::string_view line) {
  line = line.substr(0, 88);
  std::string_view text = line.size() > 9 ? line.substr(9) : std::string_view();
  if (text.size() >= 4 && (text[0] | 0x20) == 'r' && (text[1] | 0x20) == 'e' && text[2] == ':' && text[3] == ' ')
    text.remove_prefix(4);
  return text;
}

namespace {

std::uint32_t decodeText(std::string_view text) {
  // decodat takes at most 199 characters and writes its standard form back into the buffer.
  std::vector<char> buf(200, '\0');
  text.copy(buf.data(), std::min<std::size_t>(text.size(), 199));
  return decodat(buf.data(), 1, 2000);
}

}  // namespace

std::uint32_t DateMemo::decode(std::string_view text) {
  text = text.substr(0, 199);
  if (auto it = known_.find(text); it != known_.end()) return it->second;
  if (known_.size() >= 4096) known_.clear();  // bounded whatever the packet holds
  const std::uint32_t date = decodeText(text);
  known_.emplace(text, date);
  return date;
}

ArticleDate extractDate(std::string& line, DateMemo* memo) {
  ArticleDate d;
  std::size_t colon = line.rfind(':');
  // Only a time after "Date: " counts; the header's own colon leaves the line whole.
  if (colon != std::string::npos && colon >= 6 + 5) {
    d.time = line.substr(colon - 5, 5);
    line.resize(colon - 5);
  }
  std::size_t first = 6;
  while (first < line.size() && !std::isdigit(static_cast<unsigned char>(line[first]))) ++first;
  if (first < line.size()) {
    const std::string_view text = std::string_view(line).substr(first);
    d.packed = memo ? memo->decode(text) : decodeText(text);
  }
  return d;
}

}  // namespace news
