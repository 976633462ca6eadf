// The amount that buys a given present value.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "case_steps.h"
#include "field_edit.h"
#include "input_checks.h"
#include "life_steps.h"
#include "pensiro/calc_messages.h"
#include "schedule.h"

namespace orv::valuation {

CvResult storePresentValue(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  ReplySink &out = e.out;
  const char *t = v.text;
  if (std::strcmp(t, c.szPresentValue) == 0) return CvResult::Unchanged;
  const auto refuse = [&] {
    out.setControlText(cvid::PresentValue, c.szPresentValue);
    out.beep(800, 100);
    return CvResult::Rejected;
  };
  std::string digits;
  for (const char *p = t; *p != '\0'; ++p)
    if ((*p >= '0' && *p <= '9') || *p == '.') digits += *p;
  if (digits.find_first_of("0123456789") == std::string::npos) return refuse();
  // Payments that change from a date do not scale with the amount: no factor solves them
  // (the dialog keeps the present value read-only while a change is chosen).
  if (c.usAdjustKind != NoAdjust) return refuse();
  const double target = std::strtod(digits.c_str(), nullptr);

  const ValuationCase before = c;
  const auto solve = [&] {
    const double x = target - c.dPVBenefit - c.dPVRefund;
    if (!(x >= 0) || c.dAnnuityFactor == 0 || !std::isfinite(c.dAnnuityFactor)) return false;
    c.dAnnualAmount = x / c.dAnnuityFactor;
    c.dAmountPerPayment = perPaymentFromAnnual(c.usFrequency, c.dAnnualAmount);
    c.dAmountEntered = c.usAmountBasis == PerYear ? c.dAnnualAmount : c.dAmountPerPayment;
    return true;
  };
  if (!solve()) return refuse();
  if (c.dPVRefund != 0) {  // the refund depends on the amount itself
    for (int pass = 0; pass < 3; ++pass) {
      FillPayments(c, out);
      SumAnnuity(c, out);
      SumRefund(c, out);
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
  const CvResult r = commitField(*fieldOfRequest(UM_CV_AMOUNT), e, typed);
  if (r != CvResult::Accepted) {
    const std::string solved = c.szSolvedAmount;
    c = before;
    copyText(c.szSolvedAmount, solved.c_str());
    out.setControlText(cvid::PresentValue, c.szPresentValue);
  }
  return r;
}

}  // namespace orv::valuation
