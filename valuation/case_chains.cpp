/*
 * Runs the recomputation steps of a case in fixed orders. An edit names a chain, which is looked
 * up as a constant array of functions and run from first to last; opening a case follows a longer
 * order written out with its conditions. Steps hand results on through the case, so a step must
 * come after those whose results it reads. Every non-empty edit chain ends by summing the refund
 * and then the total.
 */
#include "case_chains.h"

#include <algorithm>
#include <span>

#include "case_steps.h"
#include "life_steps.h"
#include "schedule.h"

namespace orv::valuation {

namespace {

using Step = void (*)(ValuationCase &, ReplySink &);

// Each chain's steps in their order.
constexpr Step kSums[] = {SumRefund, SumTotal};
constexpr Step kFromAnnuity[] = {SumAnnuity, SumRefund, SumTotal};
constexpr Step kFromDeathBenefit[] = {FillDeathMonths, SumDeathBenefit, SumRefund, SumTotal};
constexpr Step kFromDeathMonths[] = {FillDeathMonths, SumAnnuity, SumDeathBenefit, SumRefund, SumTotal};
constexpr Step kFromDiscounts[] = {FillDiscounts, FillDeathMonths, SumAnnuity, SumDeathBenefit, SumRefund, SumTotal};
// A new rate changes dVPayment and dVFirst, so both are set before the discounts are filled from
// them.
constexpr Step kFromInterest[] = {SetInterest,     SetFirstDiscount, FillDiscounts, FillDeathMonths,
                                  SumAnnuity,      SumDeathBenefit,  SumRefund,     SumTotal};
// ConvertAmount precedes ConvertAdjust, because a reduction is capped at the payment. Discounts
// are left alone, since amounts do not enter them.
constexpr Step kFromAmounts[] = {ConvertAmount, ConvertAdjust, FillPayments, SumAnnuity, SumRefund, SumTotal};
constexpr Step kFromAmountsAndBenefit[] = {ConvertAmount, ConvertAdjust,   FillPayments, FillDeathMonths,
                                           SumAnnuity,    SumDeathBenefit, SumRefund,    SumTotal};
// Allocation comes first: it may re-create both arrays, so both are refilled before the annuity is
// summed.
constexpr Step kFromPayments[] = {AllocPaymentArrays, FillDiscounts, FillPayments, SumAnnuity, SumRefund, SumTotal};
constexpr Step kFromPaymentsAndBenefit[] = {AllocPaymentArrays, FillDiscounts,   FillPayments, SumAnnuity,
                                            SumDeathBenefit,    SumRefund,       SumTotal};
constexpr Step kFromSchedule[] = {AllocPaymentArrays,  FillDiscounts,     FillPayments,
                                  AllocSurvival,       FillPrimarySurvival, FillJointSurvival,
                                  FillDeathMonths,     SumAnnuity,        SumDeathBenefit,
                                  SumRefund,           SumTotal};
// The same order as kFromSchedule, with AllocMonths added before FillDeathMonths.
constexpr Step kFromScheduleWithMonths[] = {AllocPaymentArrays,  FillDiscounts,       FillPayments,
                                            AllocSurvival,       FillPrimarySurvival, FillJointSurvival,
                                            AllocMonths,         FillDeathMonths,     SumAnnuity,
                                            SumDeathBenefit,     SumRefund,           SumTotal};
constexpr Step kFromFrequency[] = {SetFrequency,    SetPaymentCount,     SetInterest,       SetFirstDiscount,
                                   ConvertAmount,   ConvertAdjust,       AllocPaymentArrays, FillDiscounts,
                                   FillPayments,    AllocSurvival,       FillPrimarySurvival, FillJointSurvival,
                                   FillDeathMonths, SumAnnuity,          SumDeathBenefit,   SumRefund,
                                   SumTotal};

std::span<const Step> stepsOf(Chain chain) {
  switch (chain) {
    case Chain::None: return {};
    case Chain::Sums: return kSums;
    case Chain::FromAnnuity: return kFromAnnuity;
    case Chain::FromDeathBenefit: return kFromDeathBenefit;
    case Chain::FromDeathMonths: return kFromDeathMonths;
    case Chain::FromDiscounts: return kFromDiscounts;
    case Chain::FromInterest: return kFromInterest;
    case Chain::FromAmounts: return kFromAmounts;
    case Chain::FromAmountsAndBenefit: return kFromAmountsAndBenefit;
    case Chain::FromPayments: return kFromPayments;
    case Chain::FromPaymentsAndBenefit: return kFromPaymentsAndBenefit;
    case Chain::FromSchedule: return kFromSchedule;
    case Chain::FromScheduleWithMonths: return kFromScheduleWithMonths;
    case Chain::FromFrequency: return kFromFrequency;
  }
  // Reached only by a value outside the cases above, which then runs nothing.
  return {};
}

}  // namespace

void RunChain(Chain chain, ValuationCase &c, ReplySink &out) {
  for (const Step step : stepsOf(chain)) step(c, out);
}

void RunOpeningChain(ValuationCase &c, const OpeningCounts &counts, RateSource &rates, ReplySink &out,
                     ReplySink &open) {
  SetFrequency(c, out);
  SetPaymentCount(c, out);
  SetInterest(c, out);
  SetFirstDiscount(c, out);
  ConvertAmount(c, out);
  ConvertAdjust(c, out);
  // the count of payments, or of years
  long count = std::max(counts.count, 1L);
  // Years become payments: 10 years at an lPerYear of 12 give 120. An lPerYear of 0 stands for one
  // payment in two years, so 10 years give 5; 1 year gives 0, which the lower bound below raises
  // to 1.
  if (c.usDuration == ForYears) count = c.lPerYear == 0 ? count / 2 : count * c.lPerYear;
  // Counted from the two dates, so the record's own count is ignored here.
  if (c.usDuration == UntilStopDate) count = CountPeriods(c.dateCommence, c.dateStop, c.usFrequency);
  c.lCount = static_cast<std::int32_t>(std::max(count, 1L));
  // the guarantee count
  long guaranteed = counts.guaranteePeriod;
  // The same conversion without a lower bound, so 0 stays 0. The later SetPaymentCount clamps the
  // guarantee.
  if (c.usGuarantee == GuarYears) guaranteed = c.lPerYear == 0 ? guaranteed / 2 : guaranteed * c.lPerYear;
  c.lGuaranteed = static_cast<std::int32_t>(guaranteed);
  ConvertAmount(c, out);
  ConvertAdjust(c, out);
  CountPastPayments(c, out);
  SetPrimaryAges(c, out);
  SetJointAges(c, out);
  LoadTable(c, Male, rates, out);
  LoadTable(c, Female, rates, out);
  // Run again because the first call came before lCount was set. SetAdjustIndex has to follow, as
  // its upper limit is lPayments.
  SetPaymentCount(c, out);
  SetAdjustIndex(c);
  SetInterest(c, out);
  SetFirstDiscount(c, out);
  AllocPaymentArrays(c, out);
  FillDiscounts(c, out);
  FillPayments(c, out);
  // A term certain is valued without survival, so its arrays are filled only at the end.
  if (c.usType != TermCertain) {
    AllocSurvival(c, out);
    FillPrimarySurvival(c, out);
    if (c.usType == JointLife) FillJointSurvival(c, out);
  }
  AllocMonths(c, out);
  FillDeathMonths(c, out);
  SumAnnuity(c, out);
  SumDeathBenefit(c, out);
  SumRefund(c, out);
  SumTotal(c, out);

  // the dialog is in the slot table from here on
  if (c.usType == TermCertain) {
    AllocSurvival(c, open);
    FillPrimarySurvival(c, open);
  }
  // JointLife filled this array above, so each type fills it exactly once.
  if (c.usType != JointLife) FillJointSurvival(c, open);
  ConvertAmount(c, open);
}

}  // namespace orv::valuation
