/*
 * Derives a table's four stored columns from its rates and tests stored columns for impossible
 * values. Both functions rely on one layout, n values per column, so element k lies in column k /
 * n at row k % n.
 */
#include "datafile/rate_columns.h"

#include <cmath>
#include <string>

namespace datafile {

std::vector<double> computeRateColumns(std::span<const double> q) {
  const std::size_t n = q.size();
  std::vector<double> cols(4 * n);
  double l = kRadix;
  for (std::size_t i = 0; i < n; ++i) {
    const double p = 1.0 - q[i];
    cols[i] = q[i];
    cols[n + i] = p;
    // A rate above 1 makes p negative, and pow of a negative base to 1/12 is NaN, which
    // unusableRates would refuse.
    cols[2 * n + i] = (q[i] > 1.0 || std::isnan(q[i])) ? 0.0 : std::pow(p, 1.0 / 12.0);
    // Stored before the multiplication, so q = {0.5, 0.5} gives 1000000, then 500000.
    cols[3 * n + i] = l;
    l *= p;
  }
  return cols;
}

std::optional<std::string> unusableRates(std::span<const double> columns, int lowestAge, bool probabilities) {
  const std::size_t n = columns.size() / 4;
  static constexpr const char* kColumn[4] = {"rate", "p", "monthly factor", "survivors"};
  auto at = [&](std::size_t k) { return " at age " + std::to_string(lowestAge + static_cast<int>(k % n)); };
  // Finiteness is tested over all columns first, so the comparisons below never meet NaN.
  for (std::size_t k = 0; k < 4 * n; ++k)
    if (!std::isfinite(columns[k])) return std::string(kColumn[k / n]) + " is not a finite number" + at(k);
  for (std::size_t i = 0; i < n; ++i) {
    const double q = columns[i];
    if (q < 0) return "negative rate" + at(i);
    if (probabilities && q > 1) return "rate above 1 in a table of probabilities" + at(i);
  }
  if (!probabilities) return std::nullopt;
  for (std::size_t i = 0; i < n; ++i) {
    const double l = columns[3 * n + i];
    if (l < 0) return "negative survivors" + at(i);
    if (i > 0 && l > columns[3 * n + i - 1]) return "survivors rise" + at(i);
  }
  return std::nullopt;
}

}  // namespace datafile
