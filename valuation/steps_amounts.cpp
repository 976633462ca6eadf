// Amounts per payment and per year, and the payment of every period.
#include <algorithm>

#include "case_steps.h"
#include "money_text.h"
#include "pensiro/calc_messages.h"
#include "schedule.h"

namespace orv::valuation {

// Works both bases out from dAmountEntered: 500 entered per monthly payment gives 12 × 500 = 6000
// a year. FillPayments and SumAnnuity use the results, so this has to run again after a change of
// amount, basis or frequency.
void ConvertAmount(ValuationCase &c, ReplySink &out) {
  if (c.usAmountBasis == PerYear) {
    c.dAmountPerPayment = perPaymentFromAnnual(c.usFrequency, c.dAmountEntered);
    c.dAnnualAmount = c.dAmountEntered;
  } else {
    c.dAmountPerPayment = c.dAmountEntered;
    // lPerYear is 0 for bi-annual payments, where 1000 every two years counts as 500 a year.
    c.dAnnualAmount = c.lPerYear == 0 ? c.dAmountPerPayment / 2 : c.lPerYear * c.dAmountPerPayment;
  }
  // The other basis: none for annual payments, nor for bi-annual ones entered per payment.
  if (c.usFrequency == Annually || (c.usFrequency == BiAnnually && c.usAmountBasis == PerPayment))
    out.update(cvid::AmountOther, std::monostate{});
  else if (c.usAmountBasis == PerYear)
    out.update(cvid::AmountOther, static_cast<const double *>(&c.dAmountPerPayment));
  else
    out.update(cvid::AmountOther, static_cast<const double *>(&c.dAnnualAmount));
}

// Needs dAmountPerPayment from ConvertAmount, because the cap on a reduction compares with it.
void ConvertAdjust(ValuationCase &c, ReplySink &out) {
  c.dAdjustPerPayment =
      c.usAdjustBasis == PerYear ? perPaymentFromAnnual(c.usFrequency, c.dAdjustEntered) : c.dAdjustEntered;
  // A reduction by an amount cannot take a payment below 0.
  if (c.usAdjustKind == ByAmount && c.fReduce && c.dAdjustPerPayment > c.dAmountPerPayment) {
    c.dAdjustPerPayment = c.dAmountPerPayment;
    // The cap goes back into the entered amount in the basis the user chose, so that the field
    // shows it and dAnnualAdjust below is worked out from it.
    c.dAdjustEntered = c.usAdjustBasis == PerYear ? annualFromPerPayment(c.usFrequency, c.dAdjustPerPayment)
                                                  : c.dAdjustPerPayment;
    formatCurrencyInto(c.szAdjustAmount, sizeof c.szAdjustAmount, c.dAdjustEntered, nationalOf(c));
    out.update(cvid::AdjustAmount, static_cast<const char *>(c.szAdjustAmount));
  }
  c.dAnnualAdjust = c.usAdjustBasis == PerYear ? c.dAdjustEntered
                                               : annualFromPerPayment(c.usFrequency, c.dAdjustPerPayment);
  if (c.usFrequency == Annually || (c.usFrequency == BiAnnually && c.usAdjustBasis == PerPayment))
    out.update(cvid::AdjustOther, std::monostate{});
  else if (c.usAdjustBasis == PerYear)
    out.update(cvid::AdjustOther, static_cast<const double *>(&c.dAdjustPerPayment));
  else
    out.update(cvid::AdjustOther, static_cast<const double *>(&c.dAnnualAdjust));
}

void FillPayments(ValuationCase &c, ReplySink &) {
  // Bounded by the slots in the array as well as by lPayments; a negative count fills nothing.
  const std::size_t n = std::min<std::size_t>(c.pdPayment.size(), static_cast<std::size_t>(std::max(c.lPayments, 0)));
  std::fill(c.pdPayment.begin(), c.pdPayment.begin() + static_cast<std::ptrdiff_t>(n), c.dAmountPerPayment);
  if (c.usAdjustKind == NoAdjust) return;
  // With 500 per payment, a reduction of 100 and index 3, payments 0 to 2 stay 500 and the later
  // ones become 400. An index equal to lPayments changes none.
  for (std::size_t k = static_cast<std::size_t>(std::max(c.lAdjustIndex, 0)); k < n; ++k) {
    if (c.usAdjustKind == ToAmount) c.pdPayment[k] = c.dAdjustPerPayment;
    else if (c.fReduce) c.pdPayment[k] -= c.dAdjustPerPayment;
    else c.pdPayment[k] += c.dAdjustPerPayment;
  }
}

}  // namespace orv::valuation
