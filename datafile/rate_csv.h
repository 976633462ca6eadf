// A table's rates as text: a header line, then one "age,q" line per age, ages consecutive
// and ascending within 1..120. Errors name the line and what is wrong with it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datafile {

struct RateCsv {
  int lowestAge = 0;
  std::vector<double> rates;  // ages lowestAge, lowestAge + 1, ...
  int highestAge() const { return lowestAge + static_cast<int>(rates.size()) - 1; }
};

std::optional<RateCsv> parseRateCsv(std::string_view text, std::string* error);
// Reads and parses a file; the error begins with the file's name.
std::optional<RateCsv> readRateCsv(const std::string& path, std::string* error);
// The text of a table: "age,q" and one line per age, each rate in the shortest form that
// reads back to the same double.
std::string formatRateCsv(int lowestAge, const std::vector<double>& rates);

// Reads a whole text file (a regular file of at most kMaxTextFile bytes); nothing, with
// the reason, when it cannot be read.
inline constexpr std::size_t kMaxTextFile = std::size_t{16} << 20;
std::optional<std::string> readTextFile(const std::string& path, std::string* error);

}  // namespace datafile
