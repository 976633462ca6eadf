// Probabilities of being alive at each payment, from the survivors columns.
#include <algorithm>
#include <cmath>

#include "life_steps.h"
#include "schedule.h"

namespace orv::valuation {

namespace {

// livesAt for one method, so a loop over many ages picks the method once.
template <FracMethod Method>
inline double livesBy(const double *lives, double age) {
  if (std::isnan(age)) return 0;
  if (age < 1) age = 1;  // the column starts at age 1; younger counts as the first age
  if (age >= kLivesColumnSize + 1) return 0;
  const double whole = std::floor(age);
  const auto n = static_cast<int>(whole);
  const double f = age - whole;
  const double a = lives[n - 1];
  if (f == 0) return a;  // an exact age is the table's own value, whatever follows it
  const double b = n < kLivesColumnSize ? lives[n] : 0.0;
  if constexpr (Method == ConstantForce) {
    return a == 0 ? 0.0 : a * std::pow(b / a, f);
  } else if constexpr (Method == Balducci) {
    const double den = f * a + (1 - f) * b;
    return den == 0 ? 0.0 : a * b / den;
  } else {
    return (1 - f) * a + f * b;
  }
}

}  // namespace

double livesAt(const double *lives, double age, FracMethod fracMethod) {
  switch (fracMethod) {
    case ConstantForce: return livesBy<ConstantForce>(lives, age);
    case Balducci: return livesBy<Balducci>(lives, age);
    default: return livesBy<Udd>(lives, age);
  }
}

const double *livesOf(const ValuationCase &c, Sex sex) {
  return sex == Male ? c.adMaleLives : c.adFemaleLives;
}

bool inPay(const ValuationCase &c) {
  return c.dPrimaryAgeVal >= c.dPrimaryAgeStart || c.usPreBenefit == PreContinue;
}

void AllocSurvival(ValuationCase &c, ReplySink &) {
  const auto n = static_cast<std::size_t>(std::max(c.lPayments, 0));
  if (c.lPayments == c.lSurvivalSlots && c.pdSurvPrimary.size() == n && c.pdSurvJoint.size() == n) return;
  c.pdSurvPrimary.assign(n, 0.0);
  c.pdSurvJoint.assign(n, 0.0);
  c.lSurvivalSlots = c.lPayments;
}

namespace {

template <FracMethod Method>
void fillBy(double *surv, std::size_t size, const double *lives, double ageStart, double h, double l0) {
  for (std::size_t k = 0; k < size; ++k) surv[k] = livesBy<Method>(lives, ageStart + static_cast<double>(k) * h) / l0;
}

// Element k: l(ageStart + k·h) / l(ageVal), the chance of being alive at the start of
// period k given alive on the valuation date. Periods that began before the valuation
// date (when the annuitant was younger) count as survived: exactly 1. Returns element 0.
double fillSurvival(std::vector<double> &surv, const double *lives, double ageVal, double ageStart,
                    const ValuationCase &c) {
  const double l0 = livesAt(lives, ageVal, c.usFracMethod);
  if (!(l0 > 0)) {
    std::fill(surv.begin(), surv.end(), 0.0);
    return 0.0;
  }
  const double h = paymentInterval(c.lPerYear);
  switch (c.usFracMethod) {
    case ConstantForce: fillBy<ConstantForce>(surv.data(), surv.size(), lives, ageStart, h, l0); break;
    case Balducci: fillBy<Balducci>(surv.data(), surv.size(), lives, ageStart, h, l0); break;
    default: fillBy<Udd>(surv.data(), surv.size(), lives, ageStart, h, l0); break;
  }
  for (std::size_t k = 0; k < surv.size() && surv[k] > 1; ++k) surv[k] = 1;
  return surv.empty() ? 0.0 : surv[0];
}

}  // namespace

void FillPrimarySurvival(ValuationCase &c, ReplySink &) {
  c.dPrimaryReach =
      fillSurvival(c.pdSurvPrimary, livesOf(c, c.usPrimarySex), c.dPrimaryAgeVal, c.dPrimaryAgeStart, c);
}

// Only a joint case reads the joint annuitant's weights; every change to joint life runs
// the full chain, which fills them then.
void FillJointSurvival(ValuationCase &c, ReplySink &) {
  if (c.usType != JointLife) return;
  c.dJointReach = fillSurvival(c.pdSurvJoint, livesOf(c, c.usJointSex), c.dJointAgeVal, c.dJointAgeStart, c);
}

}  // namespace orv::valuation
