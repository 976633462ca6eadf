// The stored columns of a table, computed once from its rates q when the table is added.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace datafile {

inline constexpr double kRadix = 1000000.0;  // survivors at the lowest age

// Column 0: q; 1: p = 1 - q; 2: p^(1/12), 0.0 when q > 1 or q is NaN; 3: l, l(lowest) = 10^6,
// l(x+1) = l(x) * p(x). Returns 4n doubles, column after column.
// Example: q = {0.5} gives {0.5, 0.5, 0.5^(1/12) = 0.94387..., 1000000}.
std::vector<double> computeRateColumns(std::span<const double> q);

// Why the stored columns (4n doubles, ages from lowestAge) hold values no table can hold,
// or nothing when they are usable: a value that is not finite or a negative rate in any
// table; in a table of probabilities also a rate above 1 and survivors that are negative
// or rise with age. Other tables (salary scales ...) may hold rates above 1, whose
// survivors column means nothing. Such a table is treated as missing.
std::optional<std::string> unusableRates(std::span<const double> columns, int lowestAge, bool probabilities);

}  // namespace datafile
