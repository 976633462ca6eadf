// The stores of the fields that do not move the schedule's dates: births, shares, rates,
// amounts, accrual dates, table keys and adjustments, the guarantee period.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "case_steps.h"
#include "field_edit.h"
#include "input_checks.h"
#include "life_steps.h"
#include "money_text.h"
#include "pensiro/calc_messages.h"

namespace orv::valuation {

namespace {

const char *text(const char *s) { return s; }  // an update carrying a text of the case

// The date must be in the case before the ages are set, since SetPrimaryAges and SetJointAges
// receive the case and not the date.
CvResult storeBirth(FieldEdit &e, const FieldValue &v, bool primary) {
  ValuationCase &c = e.c;
  if (primary) {
    c.datePrimaryBirth = v.date;
    copyText(c.szPrimaryBirth, v.standard);
    e.out.update(cvid::PrimaryBirth, text(c.szPrimaryBirth));
    SetPrimaryAges(c, e.out);
  } else {
    c.dateJointBirth = v.date;
    copyText(c.szJointBirth, v.standard);
    e.out.update(cvid::JointBirth, text(c.szJointBirth));
    SetJointAges(c, e.out);
  }
  SetPaymentCount(c, e.out);
  SetAdjustIndex(c);
  return CvResult::Accepted;
}

// A money field: stored rounded with its text, echoed to `echoId`.
CvResult storeMoney(FieldEdit &e, const FieldValue &v, double ValuationCase::*value,
                    char (ValuationCase::*shown)[20], ControlId echoId) {
  e.c.*value = v.number;
  copyText(e.c.*shown, v.standard);
  e.out.update(echoId, text(e.c.*shown));
  return CvResult::Accepted;
}

// A date typed in another form but meaning the same day still has its text stored and echoed, yet
// returns Unchanged.
CvResult storeAccrual(FieldEdit &e, const FieldValue &v, PackedDate ValuationCase::*date,
                      char (ValuationCase::*shown)[20], ControlId id) {
  const PackedDate previous = e.c.*date;
  e.c.*date = v.date;
  copyText(e.c.*shown, v.standard);
  e.out.update(id, text(e.c.*shown));
  return v.date == previous ? CvResult::Unchanged : CvResult::Accepted;
}

// Zero years store 1 as the number while the text still says 0; 3 years store 3 and leave the kind
// of adjustment alone. The rows allow 0 to 99, so the narrowing casts lose nothing.
CvResult storeYears(FieldEdit &e, const FieldValue &v, bool male) {
  ValuationCase &c = e.c;
  char *field = male ? c.szMaleAdjustYears : c.szFemaleAdjustYears;
  // `field` is a pointer, so its own sizeof would be the pointer's size. The male array bounds
  // both texts, which therefore must be equally large.
  std::snprintf(field, sizeof c.szMaleAdjustYears, "%u", static_cast<unsigned>(v.whole));
  if (v.whole == 0) {  // no years: no adjustment
    (male ? c.usMaleAdjust : c.usFemaleAdjust) = NoAgeAdjust;
    (male ? c.usMaleAdjustYears : c.usFemaleAdjustYears) = 1;
  } else {
    (male ? c.usMaleAdjustYears : c.usFemaleAdjustYears) = static_cast<std::uint16_t>(v.whole);
  }
  e.out.update(male ? cvid::MaleAdjustYears : cvid::FemaleAdjustYears, text(field));
  e.reloadTable(male);
  SetPaymentCount(c, e.out);
  return CvResult::Accepted;
}

CvResult storeTable(FieldEdit &e, const FieldValue &v, bool male) {
  ValuationCase &c = e.c;
  const char *key = v.text;
  // A key as long as the array is refused too, because the terminating zero needs a place. Nothing
  // has been stored yet, so a refusal leaves the earlier key in force.
  if (isBlank(key) || std::strlen(key) >= sizeof c.szMaleTable) {
    char message[160];
    std::snprintf(message, sizeof message, "There is no mortality table with the key \"%.40s\".", key);
    return e.reject(male ? cvid::MaleTable : cvid::FemaleTable, "TABLE NOT AVAILABLE - %s", key, message);
  }
  copyText(male ? c.szMaleTable : c.szFemaleTable, sizeof c.szMaleTable, key);
  e.reloadTable(male);
  SetPaymentCount(c, e.out);
  return CvResult::Accepted;
}

}  // namespace

CvResult storePrimaryBirth(FieldEdit &e, const FieldValue &v) { return storeBirth(e, v, true); }
CvResult storeJointBirth(FieldEdit &e, const FieldValue &v) { return storeBirth(e, v, false); }

// With 50 stored, typing 100 changes the form and sends 50 back to the field; typing 0 under
// ReducingOnPrimary likewise changes the type and keeps 50. Under another form 0 is stored as it
// is, and 60 becomes the fraction 0.6.
CvResult storeSurvivorPct(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  if (v.number == 100) {
    // all of it continues: the annuity does not reduce; the stored percentage stays
    c.usJointForm = NonReducing;
    // Item 0 is "Non Reducing" in kJointForms; reordering that list breaks this line.
    e.out.selectItem(cvid::JointForm, 0);
  } else if (v.number == 0 && c.usJointForm == ReducingOnPrimary) {
    // nothing continues after the primary's death: a single life annuity
    c.usType = SingleLife;
    e.out.selectItem(cvid::Type, 1);
    SetPaymentCount(c, e.out);
    e.out.fixup();
  } else {
    c.dSurvivorFraction = v.number / 100.0;
    copyText(c.szSurvivorPct, rateText(v.number, 8).c_str());
  }
  e.out.update(cvid::SurvivorPct, text(c.szSurvivorPct));
  return CvResult::Accepted;
}

// Kept as a percentage: 5 stays 5 here, while storeRefundRate turns the same entry into 1.05.
CvResult storeInterest(FieldEdit &e, const FieldValue &v) {
  e.c.dInterest = v.number;
  copyText(e.c.szInterestRate, rateText(v.number).c_str());
  e.out.update(cvid::Interest, text(e.c.szInterestRate));
  return CvResult::Accepted;
}

CvResult storeAmount(FieldEdit &e, const FieldValue &v) {
  return storeMoney(e, v, &ValuationCase::dAmountEntered, &ValuationCase::szAmount, cvid::Amount);
}

// The sign is taken from the raw text and flips the current flag instead of setting it: "-500"
// flips once, "--500" twice, which restores it.
CvResult storeAdjustAmount(FieldEdit &e, const FieldValue &v) {
  for (const char *p = v.text; *p != '\0'; ++p)  // every "-" switches between reduction and increase
    if (*p == '-') {
      e.c.fReduce = e.c.fReduce ? 0 : 1;
      e.out.update(cvid::ReduceFlag, static_cast<const Bool32 *>(&e.c.fReduce));
    }
  return storeMoney(e, v, &ValuationCase::dAdjustEntered, &ValuationCase::szAdjustAmount, cvid::AdjustAmount);
}

// The refund-amount and refund-amount-int rows both come here, so either entry is echoed to the
// RefundAmountInt control.
CvResult storeRefundAmount(FieldEdit &e, const FieldValue &v) {
  return storeMoney(e, v, &ValuationCase::dRefundAmount, &ValuationCase::szRefundAmount, cvid::RefundAmountInt);
}

CvResult storeBenefitAmount(FieldEdit &e, const FieldValue &v) {
  return storeMoney(e, v, &ValuationCase::dBenefitAmount, &ValuationCase::szBenefitAmount, cvid::BenefitAmountInt);
}

// An entry of 5 is kept as the yearly growth factor 1.05. The same rate gives the same double
// through the same formula, so the exact comparison detects a repeat and skips the refund factors.
CvResult storeRefundRate(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  const double previous = c.dRefundRate1;
  c.dRefundRate1 = 1.0 + v.number / 100.0;
  copyText(c.szRefundRate, rateText(v.number).c_str());
  e.out.update(cvid::RefundRate, text(c.szRefundRate));
  if (c.dRefundRate1 == previous) return CvResult::Unchanged;
  SetRefundFactors(c, e.out);
  return CvResult::Accepted;
}

// The twelfth root spreads the yearly rate over months: 12 gives about 1.009489, which compounds
// back to 1.12 after twelve months.
CvResult storeBenefitRate(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  const double previous = c.dBenefitMonthFactor;
  c.dBenefitMonthFactor = std::pow(1.0 + v.number / 100.0, 1.0 / 12.0);
  copyText(c.szBenefitRate, rateText(v.number).c_str());
  e.out.update(cvid::BenefitRate, text(c.szBenefitRate));
  return c.dBenefitMonthFactor == previous ? CvResult::Unchanged : CvResult::Accepted;
}

CvResult storeRefundAccrual(FieldEdit &e, const FieldValue &v) {
  return storeAccrual(e, v, &ValuationCase::dateRefundAccrual, &ValuationCase::szRefundAccrual, cvid::RefundAccrual);
}

CvResult storeBenefitAccrual(FieldEdit &e, const FieldValue &v) {
  return storeAccrual(e, v, &ValuationCase::dateBenefitAccrual, &ValuationCase::szBenefitAccrual,
                      cvid::BenefitAccrual);
}

CvResult storeMaleYears(FieldEdit &e, const FieldValue &v) { return storeYears(e, v, true); }
CvResult storeFemaleYears(FieldEdit &e, const FieldValue &v) { return storeYears(e, v, false); }
CvResult storeMaleTable(FieldEdit &e, const FieldValue &v) { return storeTable(e, v, true); }
CvResult storeFemaleTable(FieldEdit &e, const FieldValue &v) { return storeTable(e, v, false); }

// The guarantee is stored in payments: 10 years at 12 a year become 120. A zero lPerYear means one
// payment every two years, so 6 years become 3 and 5 are refused.
CvResult storeGuaranteePeriod(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  const long n = v.whole;
  if (c.usGuarantee == GuarYears && c.lPerYear == 0 && n % 2 != 0)
    return e.reject(cvid::GuarPeriod, "INVALID GUARANTEE PERIOD", "",
                    "The guarantee period for a pension paid bi-annually must be an even number of years!");
  long g = n;
  if (c.usGuarantee == GuarYears) g = c.lPerYear == 0 ? n / 2 : n * c.lPerYear;
  c.lGuaranteed = static_cast<std::int32_t>(std::min<long>(g, 100000000L));
  // Clamped before the update, so that the field shows the guarantee as kept and not as typed.
  clampGuarantee(c);
  e.out.update(cvid::GuarPeriod, static_cast<std::uint32_t>(guaranteeShown(c)));
  SetPaymentCount(c, e.out);
  return CvResult::Accepted;
}

// Sends no update, and its row names no chain, so nothing is recomputed.
CvResult storeAmountOther(FieldEdit &e, const FieldValue &v) {
  copyText(e.c.szAmountOther, v.text);
  return CvResult::Accepted;
}

CvResult storeAdjustOther(FieldEdit &e, const FieldValue &v) {
  copyText(e.c.szAdjustOther, v.text);
  return CvResult::Accepted;
}

}  // namespace orv::valuation
