// The life-contingent steps: mortality tables, ages, survival, joint sums, cash refund
// and death benefit. They live in life_*.cpp; each is called from its chain (case_chains.cpp) in
// its place and may be replaced without touching the other files.
#pragma once
#include "rate_source.h"
#include "reply_sink.h"
#include "valuation_case.h"

namespace orv::valuation {

// dRefundGrowth and dRefundCredit from dRefundRate1, the interval and the timing.
void SetRefundFactors(ValuationCase &c, ReplySink &out);
// Ages of the primary (today, valuation, commencement); text of 501.
void SetPrimaryAges(ValuationCase &c, ReplySink &out);
// The same for the joint annuitant; text of 502.
void SetJointAges(ValuationCase &c, ReplySink &out);
// Loads the survivors column of the male (sex 1) or female table with its age
// adjustment, sets the end age and the end ages of both annuitants. Returns the
// column read's RateResult; on failure the column holds no survivors (the session
// tells the dialog when a case needs that table).
int LoadTable(ValuationCase &c, Sex sex, RateSource &rates, ReplySink &out);
// usPrimaryEnd and usJointEnd from the sexes and the table end ages.
void SetEndAges(ValuationCase &c);
// Re-creates pdSurvPrimary and pdSurvJoint when lPayments changed.
void AllocSurvival(ValuationCase &c, ReplySink &out);
void FillPrimarySurvival(ValuationCase &c, ReplySink &out);
// Fills pdSurvJoint and dJointReach of a joint life case; other types leave them as they
// are (nothing reads them, and a change to joint life runs the full chain).
void FillJointSurvival(ValuationCase &c, ReplySink &out);
// dPVAnnuity of a single or joint life annuity (SumAnnuity calls it for usType 1, 2).
void SumLifeAnnuity(ValuationCase &c, ReplySink &out);
// Monthly arrays before commencement and the death benefit.
void AllocMonths(ValuationCase &c, ReplySink &out);
void FillDeathMonths(ValuationCase &c, ReplySink &out);
void SumDeathBenefit(ValuationCase &c, ReplySink &out);
// pdRefund and dPVRefund of a modified cash refund.
void SumRefund(ValuationCase &c, ReplySink &out);

// l(age) from a 250-element survivors column (element i is age i + 1) by the
// fractional-age method. Ages below 1 count as age 1 (the column's lowest age); ages
// past the column have no survivors. Example: l(65) = 80000, l(66) = 78000, age 65.25:
// Udd 79500, ConstantForce 80000·0.975^0.25 ≈ 79495.2, Balducci ≈ 79490.4.
double livesAt(const double *lives, double age, FracMethod fracMethod);
// The column of an annuitant of that sex: male (1) or, for any other value, female.
const double *livesOf(const ValuationCase &c, Sex sex);
// Whether payments are valued as in pay: the valuation date is on or after
// commencement, or payments continue as scheduled if the primary dies before it.
bool inPay(const ValuationCase &c);

}  // namespace orv::valuation
