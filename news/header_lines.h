// The rules an imported article's header lines are read and rewritten by.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace news {

inline constexpr std::size_t kLineMax = 255;  // longer lines are split into pieces

// The next piece of at most 255 characters, without its line end; false at the end.
// A NUL byte reads as a blank, since the lines are texts.
bool readLinePiece(std::istream& in, std::string& line, std::size_t max = kLineMax);

// Trailing line ends and blanks removed.
void trimLine(std::string& line);
inline std::string_view trimmed(std::string_view line) {
  // One test per character: 9 (tab), 10 (line feed), 13 (carriage return), 32 (blank).
  constexpr std::uint64_t kTrailing = 1ull << '\t' | 1ull << '\n' | 1ull << '\r' | 1ull << ' ';
  while (!line.empty()) {
    const auto c = static_cast<unsigned char>(line.back());
    if (c > ' ' || !(kTrailing >> c & 1)) break;
    line.remove_suffix(1);
  }
  return line;
}

// "From: Ann Lee <ann@x>" -> "Ann Lee " (line becomes "From: Ann Lee ");
// "From: ann@x (Ann Lee)" -> "Ann Lee" (line becomes "From: ann@x (Ann Lee").
// The sender is a view into line.
std::string_view extractSender(std::string& line);

// "Subject: Re: Warp 4" -> "Warp 4"; the line is read up to 88 characters.
// The subject is a view into line.
std::string_view extractSubject(std::string_view line);

struct ArticleDate {
  std::uint32_t packed = 0;  // PackedDate from decodat, 0 when none
  std::string time;          // "12:55", or empty
};

// decodat's dates by text, kept over one import. The text a date line passes begins with a
// digit, so it is never a word such as "today" and its date does not depend on the day.
class DateMemo {
 public:
  std::uint32_t decode(std::string_view text);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> known_;
};

// "Date: Wed, 31 May 1995 12:55:01 -0400" -> 31 May 1995 and "12:55"; the line becomes
// "Date: Wed, 31 May 1995 " (with its blank).
ArticleDate extractDate(std::string& line, DateMemo* memo = nullptr);

}  // namespace news
