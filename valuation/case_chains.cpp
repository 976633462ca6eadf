#include "case_chains.h"

#include <algorithm>

#include "case_steps.h"
#include "life_steps.h"
#include "schedule.h"

namespace orv::valuation {

namespace {

void sums(ValuationCase &c, ReplySink &out) {
  SumRefund(c, out);
  SumTotal(c, out);
}

void fromAnnuity(ValuationCase &c, ReplySink &out) {
  SumAnnuity(c, out);
  sums(c, out);
}

void fromDeathMonths(ValuationCase &c, ReplySink &out) {
  FillDeathMonths(c, out);
  SumAnnuity(c, out);
  SumDeathBenefit(c, out);
  sums(c, out);
}

void fromDiscounts(ValuationCase &c, ReplySink &out) {
  FillDiscounts(c, out);
  fromDeathMonths(c, out);
}

void fromInterest(ValuationCase &c, ReplySink &out) {
  SetInterest(c, out);
  SetFirstDiscount(c, out);
  fromDiscounts(c, out);
}

void amounts(ValuationCase &c, ReplySink &out) {
  ConvertAmount(c, out);
  ConvertAdjust(c, out);
  FillPayments(c, out);
}

void paymentArrays(ValuationCase &c, ReplySink &out) {
  AllocPaymentArrays(c, out);
  FillDiscounts(c, out);
  FillPayments(c, out);
}

void fromSchedule(ValuationCase &c, ReplySink &out, bool withMonths) {
  paymentArrays(c, out);
  AllocSurvival(c, out);
  FillPrimarySurvival(c, out);
  FillJointSurvival(c, out);
  if (withMonths) AllocMonths(c, out);
  fromDeathMonths(c, out);
}

}  // namespace

void RunChain(Chain chain, ValuationCase &c, ReplySink &out) {
  switch (chain) {
    case Chain::None: return;
    case Chain::Sums: return sums(c, out);
    case Chain::FromAnnuity: return fromAnnuity(c, out);
    case Chain::FromDeathBenefit:
      FillDeathMonths(c, out);
      SumDeathBenefit(c, out);
      return sums(c, out);
    case Chain::FromDeathMonths: return fromDeathMonths(c, out);
    case Chain::FromDiscounts: return fromDiscounts(c, out);
    case Chain::FromInterest: return fromInterest(c, out);
    case Chain::FromAmounts:
      amounts(c, out);
      return fromAnnuity(c, out);
    case Chain::FromAmountsAndBenefit:
      amounts(c, out);
      return fromDeathMonths(c, out);
    case Chain::FromPayments:
      paymentArrays(c, out);
      return fromAnnuity(c, out);
    case Chain::FromPaymentsAndBenefit:
      paymentArrays(c, out);
      SumAnnuity(c, out);
      SumDeathBenefit(c, out);
      return sums(c, out);
    case Chain::FromSchedule: return fromSchedule(c, out, false);
    case Chain::FromScheduleWithMonths: return fromSchedule(c, out, true);
    case Chain::FromFrequency:
      SetFrequency(c, out);
      SetPaymentCount(c, out);
      SetInterest(c, out);
      SetFirstDiscount(c, out);
      ConvertAmount(c, out);
      ConvertAdjust(c, out);
      return fromSchedule(c, out, false);
  }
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
  if (c.usDuration == ForYears) count = c.lPerYear == 0 ? count / 2 : count * c.lPerYear;
  if (c.usDuration == UntilStopDate) count = CountPeriods(c.dateCommence, c.dateStop, c.usFrequency);
  c.lCount = static_cast<std::int32_t>(std::max(count, 1L));
  // the guarantee count
  long guaranteed = counts.guaranteePeriod;
  if (c.usGuarantee == GuarYears) guaranteed = c.lPerYear == 0 ? guaranteed / 2 : guaranteed * c.lPerYear;
  c.lGuaranteed = static_cast<std::int32_t>(guaranteed);
  ConvertAmount(c, out);
  ConvertAdjust(c, out);
  CountPastPayments(c, out);
  SetPrimaryAges(c, out);
  SetJointAges(c, out);
  LoadTable(c, Male, rates, out);
  LoadTable(c, Female, rates, out);
  SetPaymentCount(c, out);
  SetAdjustIndex(c);
  SetInterest(c, out);
  SetFirstDiscount(c, out);
  paymentArrays(c, out);
  if (c.usType != TermCertain) {
    AllocSurvival(c, out);
    FillPrimarySurvival(c, out);
    if (c.usType == JointLife) FillJointSurvival(c, out);
  }
  AllocMonths(c, out);
  FillDeathMonths(c, out);
  SumAnnuity(c, out);
  SumDeathBenefit(c, out);
  sums(c, out);

  // the dialog is in the slot table from here on
  if (c.usType == TermCertain) {
    AllocSurvival(c, open);
    FillPrimarySurvival(c, open);
  }
  if (c.usType != JointLife) FillJointSurvival(c, open);
  ConvertAmount(c, open);
}

}  // namespace orv::valuation
