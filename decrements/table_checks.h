// The table display's checks on OK, over the rates read back from its fields (ages from the
// lowest up): every entry defined; for tables of probabilities every rate in 0 to 1, and
// once a rate reaches 1 it stays 1.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace decrements {

inline constexpr char kInvalidEntry[] = "Invalid Entry";
inline constexpr char kUndefinedText[] = "All entries in the decrement table must be defined!";
inline constexpr char kRangeText[] =
    "Entries in this Decrement Table are probabilities which must be in the range of 0 to 1 inclusive!";
inline constexpr char kStaysOneText[] =
    "Once the decrement (or probability) in a table becomes 1, it must remain at 1 for all "
    "remaining values in the table!";

// Types whose entries are not probabilities: salary scales (7, 8) and 13 up.
bool holdsProbabilities(int type);
// Types whose highest age the display presets to 1: mortality, retirement, disabled mortality.
bool endsAtOne(int type);

struct CheckFailure {
  std::size_t position;  // 0: the lowest age
  const char* text;
};

// The field texts as shown; empty texts fail first. `rates` receives the numbers read.
std::optional<CheckFailure> checkTable(int type, const std::vector<std::string>& texts,
                                       std::vector<double>& rates);

}  // namespace decrements
