// The amount that buys a given present value.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc_session.h"
#include "case_steps.h"
#include "input_checks.h"
#include "life_steps.h"
#include "schedule.h"

namespace orv::valuation {

namespace {

class SilentSink final : public ReplySink {
 public:
  void error(ControlId, const char *) override {}
  void update(ControlId, CvUpdateValue) override {}
  void fixup() override {}
  void setControlText(ControlId, const char *) override {}
  void selectItem(ControlId, std::uint16_t) override {}
  void beep(unsigned, unsigned) override {}
};

// The total present value the case would have with `entered` as its amount.
double totalWith(const ValuationCase &c, double entered) {
  ValuationCase w = c;
  SilentSink quiet;
  w.dAmountEntered = entered;
  ConvertAmount(w, quiet);
  ConvertAdjust(w, quiet);
  FillPayments(w, quiet);
  SumAnnuity(w, quiet);
  SumRefund(w, quiet);
  return w.dPVAnnuity + w.dPVBenefit + w.dPVRefund;
}

// Payments changed from a date do not scale with the amount, so the annuity factor
// alone misses: the total is piecewise linear in the amount (a capped reduction adds a
// kink, a refund a slight curve), and a secant search on the case's own steps finds
// the amount. Returns false when no amount of 0 or more reaches the target.
bool solveChangedPayments(const ValuationCase &c, double target, double &amount) {
  double a0 = 0, f0 = totalWith(c, 0) - target;
  if (!std::isfinite(f0) || f0 > 0) return false;  // even no benefit is worth more
  if (f0 == 0) {
    amount = 0;
    return true;
  }
  double a1 = c.dAmountEntered > 0 ? c.dAmountEntered : 1000, f1 = totalWith(c, a1) - target;
  const double tolerance = 1e-10 * std::max(1.0, target);
  for (int i = 0; i < 100 && std::isfinite(f1) && std::fabs(f1) > tolerance; ++i) {
    const double slope = (f1 - f0) / (a1 - a0);
    if (!(slope > 0) || !std::isfinite(slope)) return false;
    const double a2 = std::max(a1 - f1 / slope, 0.0);
    a0 = a1;
    f0 = f1;
    a1 = a2;
    f1 = totalWith(c, a1) - target;
  }
  if (!std::isfinite(f1) || std::fabs(f1) > tolerance) return false;
  amount = a1;
  return true;
}

}  // namespace

CvResult CalcSession::presentValue(const char *t) {
  ValuationCase &c = *case_;
  if (std::strcmp(t, c.szPresentValue) == 0) return CvResult::Unchanged;
  const auto refuse = [&] {
    sink_.setControlText(cvid::PresentValue, c.szPresentValue);
    sink_.beep(800, 100);
    return CvResult::Rejected;
  };
  std::string digits;
  for (const char *p = t; *p != '\0'; ++p)
    if ((*p >= '0' && *p <= '9') || *p == '.') digits += *p;
  if (digits.find_first_of("0123456789") == std::string::npos) return refuse();
  const double target = std::strtod(digits.c_str(), nullptr);

  const ValuationCase before = c;
  if (c.usAdjustKind != NoAdjust) {
    double found = 0;
    if (!solveChangedPayments(c, target, found)) return refuse();
    c.dAmountEntered = found;
  }
  const auto solve = [&] {
    const double x = target - c.dPVBenefit - c.dPVRefund;
    if (!(x >= 0) || c.dAnnuityFactor == 0 || !std::isfinite(c.dAnnuityFactor)) return false;
    c.dAnnualAmount = x / c.dAnnuityFactor;
    c.dAmountPerPayment = perPaymentFromAnnual(c.usFrequency, c.dAnnualAmount);
    c.dAmountEntered = c.usAmountBasis == PerYear ? c.dAnnualAmount : c.dAmountPerPayment;
    return true;
  };
  if (c.usAdjustKind == NoAdjust && !solve()) return refuse();
  if (c.usAdjustKind == NoAdjust && c.dPVRefund != 0) {  // the refund depends on the amount itself
    for (int pass = 0; pass < 3; ++pass) {
      FillPayments(c, sink_);
      SumAnnuity(c, sink_);
      SumRefund(c, sink_);
      if (!solve()) {
        c = before;
        return refuse();
      }
    }
  }
  const int written = std::snprintf(c.szSolvedAmount, sizeof c.szSolvedAmount, "%-24.8f", c.dAmountEntered);
  if (written < 0 || static_cast<std::size_t>(written) >= sizeof c.szSolvedAmount) {
    c = before;
    return refuse();
  }
  // as if the user had typed the amount
  char typed[sizeof c.szSolvedAmount];
  copyText(typed, c.szSolvedAmount);
  const CvResult r = amount(typed);
  if (r != CvResult::Accepted) {
    const std::string solved = c.szSolvedAmount;
    c = before;
    copyText(c.szSolvedAmount, solved.c_str());
    sink_.setControlText(cvid::PresentValue, c.szPresentValue);
  }
  return r;
}

}  // namespace orv::valuation
