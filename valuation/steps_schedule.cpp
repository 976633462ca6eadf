// The schedule's derived values: number of payments, guarantee, past payments, change index.
#include <algorithm>
#include <cmath>

#include "case_steps.h"
#include "pensiro/calc_messages.h"
#include "schedule.h"

namespace orv::valuation {

long guaranteeShown(const ValuationCase &c) {
  if (c.usGuarantee != GuarYears) return c.lGuaranteed;
  return c.lPerYear == 0 ? 2L * c.lGuaranteed : c.lGuaranteed / c.lPerYear;
}

bool clampGuarantee(ValuationCase &c) {
  if (c.lGuaranteed <= c.lPayments) return false;
  c.lGuaranteed = c.lPayments;
  if (c.usGuarantee == GuarYears && c.lPerYear > 0) c.lGuaranteed -= c.lGuaranteed % c.lPerYear;
  return true;
}

void SetPaymentCount(ValuationCase &c, ReplySink &out) {
  if (c.usType == TermCertain || c.usDuration != ForLife) {
    c.lPayments = c.lCount;
  } else {
    long years = static_cast<long>(c.usPrimaryEnd) - static_cast<long>(std::floor(c.dPrimaryAgeStart));
    if (c.usType == JointLife)
      years = std::max(years, static_cast<long>(c.usJointEnd) - static_cast<long>(std::floor(c.dJointAgeStart)));
    long n = c.lPerYear == 0 ? std::max((years + 1) / 2, 1L) : years * c.lPerYear;
    c.lPayments = static_cast<std::int32_t>(n);
  }
  if (c.lPayments < 1) c.lPayments = 1;
  if (clampGuarantee(c)) out.update(cvid::GuarPeriod, static_cast<std::uint32_t>(guaranteeShown(c)));
}

void SetFirstPayment(ValuationCase &c) {
  c.dateFirstPayment = PaymentDate(c.dateCommence, c.usFrequency, c.usTiming);
}

// A payment at the end of period k falls on the start of period k + 1, each placed from
// the commencement date, so month ends do not drift (31 January, 29 February, 31 March ...).
PackedDate PaymentOf(const ValuationCase &c, long k) {
  if (c.usTiming == End && c.usFrequency != Daily) return AddPeriods(c.dateCommence, c.usFrequency, k + 1);
  return PaymentDate(AddPeriods(c.dateCommence, c.usFrequency, k), c.usFrequency, c.usTiming);
}

// Counts the scheduled payments whose own date falls before the valuation date.
void CountPastPayments(ValuationCase &c, ReplySink &out) {
  const PackedDate previous = c.dateFirstValued;
  long k = 0;
  if (c.dateFirstPayment < c.dateValuation) {
    k = std::max(CountPeriods(c.dateFirstPayment, c.dateValuation, c.usFrequency) - 2, 0L);
    while (k > 0 && PaymentOf(c, k) >= c.dateValuation) --k;
    while (PaymentOf(c, k) < c.dateValuation) ++k;
  }
  c.lPastPayments = static_cast<std::int32_t>(k);
  if (k != 0) {
    c.dateFirstValued = PaymentOf(c, k);
    out.update(cvid::FirstValued, static_cast<std::uint32_t>(c.dateFirstValued));
  } else {
    c.dateFirstValued = 0;
    if (previous != 0) out.update(cvid::FirstValued, std::uint32_t{0});
  }
}

void SetAdjustIndex(ValuationCase &c) {
  const long k = CountPeriods(c.dateCommence, c.dateAdjust, c.usFrequency);
  c.lAdjustIndex = static_cast<std::int32_t>(std::clamp<long>(k, 0, c.lPayments));
}

}  // namespace orv::valuation
