// Check sums of a shipped mortality table, over its column-0 rates of ages 1 to 90 as
// ReadRateColumn gives them (shift 0): sum j (j = 0, 1, 2) adds floor(r * 100000 + 0.5)
// of elements 3k + j, k = 0..29. Example: 90 rates of 0.012345 give 3 sums of 30 * 1235.
#pragma once
#include <array>
#include <cstdint>

namespace datafile {

using TableCheckSums = std::array<std::int32_t, 3>;

TableCheckSums tableCheckSums(const double rates[125]);

}  // namespace datafile
