/*
 * Folds the first 90 rates into three interleaved sums; the highest index read is 3 * 29 + 2 = 89.
 */
#include "datafile/table_checksums.h"

#include <cmath>

namespace datafile {

TableCheckSums tableCheckSums(const double rates[125]) {
  TableCheckSums sums{};
  for (int j = 0; j < 3; ++j) {
    double s = 0.0;
    for (int k = 0; k < 30; ++k) s += std::floor(rates[3 * k + j] * 100000.0 + 0.5);
    sums[j] = static_cast<std::int32_t>(std::llround(s));
  }
  return sums;
}

}  // namespace datafile
