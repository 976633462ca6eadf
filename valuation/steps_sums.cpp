// The discounted payments and their sums.
#include <algorithm>
#include <cmath>
#include <limits>

#include "case_steps.h"
#include "life_steps.h"
#include "money_text.h"
#include "pensiro/calc_messages.h"

namespace orv::valuation {

namespace {

// A life annuitant valued on a table that could not be read has no value.
bool tableMissing(const ValuationCase &c, Sex sex) {
  return (sex == Male ? c.lMaleTableResult : c.lFemaleTableResult) != RatesOk;
}

}  // namespace

void AllocPaymentArrays(ValuationCase &c, ReplySink &) {
  if (c.lPayments == c.lPaymentSlots) return;
  const auto n = static_cast<std::size_t>(std::max(c.lPayments, 0));
  c.pdDiscount.assign(n, 0.0);
  c.pdPayment.assign(n, 0.0);
  c.lPaymentSlots = c.lPayments;
}

void FillDiscounts(ValuationCase &c, ReplySink &) {
  if (c.pdDiscount.empty()) return;
  c.pdDiscount[0] = c.dVFirst;
  for (std::size_t k = 1; k < c.pdDiscount.size(); ++k) c.pdDiscount[k] = c.pdDiscount[k - 1] * c.dVPayment;
}

void SumAnnuity(ValuationCase &c, ReplySink &out) {
  c.dPVAnnuity = 0;
  c.dJointGuar = c.dJointPrimaryOnly = c.dJointJointOnly = c.dJointBoth = c.dJointNeither = 0;
  if (c.usType == TermCertain) {
    const std::size_t n = std::min({c.pdDiscount.size(), c.pdPayment.size(),
                                    static_cast<std::size_t>(std::max(c.lPayments, 0))});
    long double sum = 0;  // payments before the valuation date are not valued
    for (std::size_t k = static_cast<std::size_t>(std::max(c.lPastPayments, 0)); k < n; ++k)
      sum += static_cast<long double>(c.pdDiscount[k]) * c.pdPayment[k];
    c.dPVAnnuity = static_cast<double>(sum);
  } else if (tableMissing(c, c.usPrimarySex) || (c.usType == JointLife && tableMissing(c, c.usJointSex))) {
    c.dPVAnnuity = std::numeric_limits<double>::quiet_NaN();
  } else {
    SumLifeAnnuity(c, out);
  }
  c.dAnnuityFactor = c.dAnnualAmount != 0 ? c.dPVAnnuity / c.dAnnualAmount : 0;
}

void SumTotal(ValuationCase &c, ReplySink &out) {
  c.dPVTotal = c.dPVAnnuity + c.dPVBenefit + c.dPVRefund;
  // A total that cannot be computed shows as an empty field, never as a number.
  formatCurrencyInto(c.szPresentValue, sizeof c.szPresentValue, c.dPVTotal, nationalOf(c));
  out.setControlText(cvid::PresentValue, c.szPresentValue);
}

}  // namespace orv::valuation
