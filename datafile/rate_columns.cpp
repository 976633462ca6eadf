#include "datafile/rate_columns.h"

#include <cmath>

namespace datafile {

std::vector<double> computeRateColumns(std::span<const double> q) {
  const std::size_t n = q.size();
  std::vector<double> cols(4 * n);
  double l = kRadix;
  for (std::size_t i = 0; i < n; ++i) {
    const double p = 1.0 - q[i];
    cols[i] = q[i];
    cols[n + i] = p;
    cols[2 * n + i] = (q[i] > 1.0 || std::isnan(q[i])) ? 0.0 : std::pow(p, 1.0 / 12.0);
    cols[3 * n + i] = l;
    l *= p;
  }
  return cols;
}

}  // namespace datafile
