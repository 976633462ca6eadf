// The present value of a level monthly annuity for life on one life, written down the
// way an actuary would and computed in one loop, without the engine's steps or arrays:
//
//   PV = P · Σ_k v^((k + τ)/12) · l(x + k/12) / l(x),   k = 0 .. 12·(ω − ⌊x⌋) − 1
//
// survival counted at the start of each month, l straight-line between whole ages, ω the
// first age without survivors, τ 0 / ½ / 1 for payments at the beginning, middle or end
// of the month. Valuation date = commencement date. The benchmarks time the engine
// against it; a test checks both give the same value.
#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

namespace orv::bench {

struct PlainAnnuity {
  const std::vector<double> *lives = nullptr;  // lives[i] = l(lowestAge + i), the last one > 0
  int lowestAge = 0;
  double age = 0;             // at valuation, with its fraction
  double effectiveRate = 0;   // per year, as a fraction
  double payment = 0;         // per month
  double timing = 1;          // τ
};

// l(y) straight-line between whole ages; none past the table.
inline double plainLives(const PlainAnnuity &a, double y) {
  const double whole = std::floor(y);
  const long i = static_cast<long>(whole) - a.lowestAge;
  const long size = static_cast<long>(a.lives->size());
  if (i < 0 || i >= size) return 0;
  const double f = y - whole;
  const double lo = (*a.lives)[static_cast<std::size_t>(i)];
  const double hi = i + 1 < size ? (*a.lives)[static_cast<std::size_t>(i + 1)] : 0.0;
  return lo + f * (hi - lo);
}

inline double plainAnnuityValue(const PlainAnnuity &a) {
  const int omega = a.lowestAge + static_cast<int>(a.lives->size());
  const long months = 12L * (omega - static_cast<long>(std::floor(a.age)));
  const double vMonth = std::pow(1 + a.effectiveRate, -1.0 / 12);
  const double l0 = plainLives(a, a.age);
  const double h = 1.0 / 12;
  double v = std::pow(vMonth, a.timing), sum = 0;
  for (long k = 0; k < months; ++k, v *= vMonth) sum += v * plainLives(a, a.age + static_cast<double>(k) * h);
  return a.payment * sum / l0;
}

}  // namespace orv::bench
