/*
 * Turns the texts of a table's fields into rates and checks them, with the rules chosen by the
 * table's type number. The first failure is returned with its position.
 */
#include "decrements/table_checks.h"

#include <cstdlib>

namespace decrements {

bool holdsProbabilities(int type) { return !(type == 7 || type == 8 || type >= 13); }
bool endsAtOne(int type) { return type == 1 || type == 3 || type == 5; }

std::optional<CheckFailure> checkTable(int type, const std::vector<std::string>& texts,
                                       std::vector<double>& rates) {
  rates.assign(texts.size(), 0.0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // This loop finishes before any range is tested, so an empty field at position 5 is reported
    // ahead of a rate of 2 at position 0.
    if (texts[i].empty()) return CheckFailure{i, kUndefinedText};
    rates[i] = std::strtod(texts[i].c_str(), nullptr);
  }
  if (!holdsProbabilities(type)) return std::nullopt;
  bool reachedOne = false;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    // NaN fails the range as well: it is no probability.
    if (!(rates[i] >= 0.0 && rates[i] <= 1.0)) return CheckFailure{i, kRangeText};
    if (reachedOne && rates[i] < 1.0) return CheckFailure{i, kStaysOneText};
    // Set after the test above, so the first 1 passes: 0.5, 1, 0.9 fails at position 2.
    if (rates[i] == 1.0) reachedOne = true;
  }
  return std::nullopt;
}

}  // namespace decrements
