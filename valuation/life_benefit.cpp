// Death benefit before commencement: paid at the end of the month in which the primary
// dies, for every month from the valuation date to commencement.
#include <algorithm>
#include <cmath>

#include "life_steps.h"
#include "pensirolib.h"

namespace orv::valuation {

void AllocMonths(ValuationCase &c, ReplySink &) {
  // A commencement thousands of years away still gives a bounded array; nobody lives
  // through it anyway (the columns end by age 250).
  constexpr double kMostMonths = 12.0 * 10000;
  const double span = (c.dPrimaryAgeStart - c.dPrimaryAgeVal) * 12 + 1;
  const long months = span > 1 ? static_cast<long>(std::trunc(std::min(span, kMostMonths))) : 1;
  if (months == c.lMonths && c.pdVMonths.size() == static_cast<std::size_t>(months)) return;
  c.lMonths = static_cast<std::int32_t>(months);
  c.pdDeathMonth.assign(static_cast<std::size_t>(months), 0.0);
  c.pdVMonths.assign(static_cast<std::size_t>(months), 0.0);
  c.pdBenefitMonth.assign(static_cast<std::size_t>(months), 0.0);
}

void FillDeathMonths(ValuationCase &c, ReplySink &) {
  const std::size_t months = std::min({static_cast<std::size_t>(std::max(c.lMonths, 0)), c.pdDeathMonth.size(),
                                       c.pdVMonths.size(), c.pdBenefitMonth.size()});
  if (months < 2) return;
  const double *lives = livesOf(c, c.usPrimarySex);
  const double l0 = livesAt(lives, c.dPrimaryAgeVal, c.usFracMethod);
  // S_m, alive m months after the valuation date, kept in pdDeathMonth until differenced
  std::vector<double> &s = c.pdDeathMonth;
  double age = c.dPrimaryAgeVal;
  for (std::size_t m = 0; m < months; ++m, age += 1.0 / 12) s[m] = l0 > 0 ? livesAt(lives, age, c.usFracMethod) / l0 : 0.0;
  // Rounding of the month steps must not take the last months below the chance of
  // reaching commencement.
  for (std::size_t m = months; m-- > 0 && s[m] < c.dPrimaryReach;) s[m] = c.dPrimaryReach;
  for (std::size_t m = months - 1; m > 0; --m) s[m] = s[m - 1] - s[m];
  s[0] = 0;

  c.pdVMonths[0] = 1;
  for (std::size_t m = 1; m < months; ++m) c.pdVMonths[m] = c.pdVMonths[m - 1] * c.dVMonth;

  c.pdBenefitMonth[0] = c.dBenefitAmount;
  if (c.usPreBenefit == PreWithInterest) {
    const double t = static_cast<double>(dhYears(c.dateBenefitAccrual, c.dateValuation));
    c.pdBenefitMonth[0] *= std::pow(c.dBenefitMonthFactor, 12 * t);
    for (std::size_t m = 1; m < months; ++m) c.pdBenefitMonth[m] = c.pdBenefitMonth[m - 1] * c.dBenefitMonthFactor;
  } else {
    std::fill(c.pdBenefitMonth.begin() + 1, c.pdBenefitMonth.begin() + static_cast<std::ptrdiff_t>(months),
              c.dBenefitAmount);
  }
}

void SumDeathBenefit(ValuationCase &c, ReplySink &) {
  c.dPVBenefit = 0;
  const bool life = c.usType == SingleLife || c.usType == JointLife;
  if (!life || (c.usPreBenefit != PreLumpSum && c.usPreBenefit != PreWithInterest) || c.lMonths < 2 ||
      !(c.dPrimaryAgeVal < c.dPrimaryAgeStart))
    return;
  const std::size_t months = std::min({static_cast<std::size_t>(c.lMonths), c.pdDeathMonth.size(),
                                       c.pdVMonths.size(), c.pdBenefitMonth.size()});
  long double pv = 0;
  for (std::size_t m = 0; m < months; ++m)
    pv += static_cast<long double>(c.pdDeathMonth[m]) * c.pdVMonths[m] * c.pdBenefitMonth[m];
  c.dPVBenefit = static_cast<double>(pv);
}

}  // namespace orv::valuation
