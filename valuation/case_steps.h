// The recomputation steps of a case. Each is a function of the case alone, writing its
// results back into it; replies the dialog must see go to `out`. The order in which they
// run after each request lives in case_chains.cpp and the field stores.
#pragma once
#include "reply_sink.h"
#include "valuation_case.h"

namespace orv::valuation {

// lPerYear from usFrequency, then SetRefundFactors.
void SetFrequency(ValuationCase &c, ReplySink &out);
// lPayments (at least 1) from the count or the life span; clamps the guarantee (reply 424).
void SetPaymentCount(ValuationCase &c, ReplySink &out);
// dEffective, dV, dVMonth, dVPayment from the interest assumption (reply 342).
void SetInterest(ValuationCase &c, ReplySink &out);
// dVFirst: from the valuation date to the first payment, by the timing.
void SetFirstDiscount(ValuationCase &c, ReplySink &out);
// Re-creates pdDiscount and pdPayment when lPayments changed.
void AllocPaymentArrays(ValuationCase &c, ReplySink &out);
// pdDiscount[k] = dVFirst · dVPayment^k.
void FillDiscounts(ValuationCase &c, ReplySink &out);
// pdPayment[k] = dAmountPerPayment, changed from lAdjustIndex on by the adjustment.
void FillPayments(ValuationCase &c, ReplySink &out);
// dAmountPerPayment and dAnnualAmount from dAmountEntered (reply 349).
void ConvertAmount(ValuationCase &c, ReplySink &out);
// dAdjustPerPayment and dAnnualAdjust; a reduction is capped at the payment (replies 417, 350).
void ConvertAdjust(ValuationCase &c, ReplySink &out);
// dPVAnnuity and dAnnuityFactor. Term certain here; life types go to SumLifeAnnuity.
void SumAnnuity(ValuationCase &c, ReplySink &out);
// dPVTotal and szPresentValue, written into the dialog's field 442.
void SumTotal(ValuationCase &c, ReplySink &out);

// Schedule values kept consistent by the edits.
// lPastPayments and dateFirstValued (reply 444 when some payments fall before the valuation date).
void CountPastPayments(ValuationCase &c, ReplySink &out);
// lAdjustIndex = periods from commencement to dateAdjust, within 0..lPayments.
void SetAdjustIndex(ValuationCase &c);
// The date of payment k of the schedule.
PackedDate PaymentOf(const ValuationCase &c, long k);
// dateFirstPayment from commencement, frequency and timing.
void SetFirstPayment(ValuationCase &c);
// The guarantee in years after the frequency, as shown in field 424.
long guaranteeShown(const ValuationCase &c);
// lGuaranteed lowered to lPayments and, for a guarantee in years, to whole years.
// Returns true when it changed.
bool clampGuarantee(ValuationCase &c);

}  // namespace orv::valuation
