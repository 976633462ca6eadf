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

void trimLine(std::string& line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
}

std::string extractSender(std::string& line) {
  if (line.size() > 50) line.resize(50);
  std::size_t last = line.find_last_of(")>:");
  if (last == std::string::npos || line.size() <= 6) return line.size() > 6 ? line.substr(6) : std::string();
  if (line[last] == ':') return line.substr(6);
  std::size_t open = line.find_first_of("(<", 6);
  if (open == std::string::npos) return line.substr(6);
  if (line[open] == '<') {
    line.resize(open);
    return line.substr(6);
  }
  if (last < open) return line.substr(6);  // "(" after the closing mark: nothing enclosed
  line.resize(last);
  return line.substr(open + 1);
}

std::string extractSubject(const std::string& whole) {
  std::string line = whole.substr(0, 88);
  std::string text = line.size() > 9 ? line.substr(9) : std::string();
  if (text.size() >= 4 && std::toupper(static_cast<unsigned char>(text[0])) == 'R' &&
      std::toupper(static_cast<unsigned char>(text[1])) == 'E' && text[2] == ':' && text[3] == ' ')
    text.erase(0, 4);
  return text;
}

ArticleDate extractDate(std::string& line) {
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
    // decodat takes at most 199 characters and writes its standard form back into the buffer.
    std::vector<char> text(200, '\0');
    line.copy(text.data(), std::min<std::size_t>(line.size() - first, 199), first);
    d.packed = decodat(text.data(), 1, 2000);
  }
  return d;
}

}  // namespace news
