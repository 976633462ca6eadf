// The report's sentences built from the case's display texts.
#include <cstdio>
#include <string>

#include "printing/valuation_report.h"
#include "pensirolib.h"
#include "valuation/money_text.h"
#include "valuation/schedule.h"

namespace printing {

using namespace orv::valuation;

namespace {

// Completes "per ..." in the amount line. Frequencies without a one-word unit, such as
// semi-monthly or semi-annually, read as "period".
const char* unitWord(unsigned f) {
  switch (f) {
    case Daily: return "day";
    case Weekly: return "week";
    case Monthly: return "month";
    case Quarterly: return "quarter";
    case Annually: return "year";
    default: return "period";
  }
}

const char* frequencyWord(unsigned f) {
  // Indexed by the frequency code, so the order must follow its values; a code past the tenth
  // entry gives an empty word.
  static const char* const words[] = {"daily", "weekly", "every other week", "semi-monthly", "monthly",
                                      "every other month", "quarterly", "semi-annually", "annually",
                                      "every other year"};
  return f < 10 ? words[f] : "";
}

// Completes "at the beginning of the ...". Unlike unitWord it has names for the half month and the
// half year; the every-other frequencies fall to "period".
const char* periodWord(unsigned f) {
  switch (f) {
    case Daily: return "day";
    case Weekly: return "week";
    case SemiMonthly: return "half month";
    case Monthly: return "month";
    case Quarterly: return "quarter";
    case SemiAnnually: return "half year";
    case Annually: return "year";
    default: return "period";
  }
}

std::string date(std::uint32_t d) {
  char buf[48] = "";
  strdath(d, buf);
  return buf;
}

// The other basis's text is the dialog's echo; a case that never got one still prints the
// amount, formatted from the engine's number the way the dialog would.
std::string moneyOr(const char* text, double value, const ValuationCase& vc) {
  if (text[0]) return text;
  return FormatCurrency(value, nationalOf(vc));
}

}  // namespace

// Steps n whole periods from the commencement date, then lets PaymentDate place the payment within
// that period by the case's timing. A negative n is treated as 0.
std::uint32_t reportPaymentDate(const ValuationCase& vc, long n) {
  return PaymentDate(AddPeriods(vc.dateCommence, vc.usFrequency, n < 0 ? 0 : n), vc.usFrequency, vc.usTiming);
}

// szAmount is in the basis the user chose and szAmountOther in the other one, so the yearly test
// decides which goes first. A yearly $12,000 paid monthly gives "$1,000 per month ($12,000 per
// year), paid monthly ...". At annual frequency the two amounts coincide and the bracket is
// dropped.
std::string reportAmountLine(const ValuationCase& vc) {
  const unsigned F = vc.usFrequency;
  const bool yearly = vc.usAmountBasis == PerYear;
  std::string s = (yearly && vc.dAmountPerPayment != 0 && F != Annually)
                      ? moneyOr(vc.szAmountOther, vc.dAmountPerPayment, vc)
                      : std::string(vc.szAmount);
  s += " per ";
  s += unitWord(F);
  if (F != Annually)
    s += " (" + (yearly ? std::string(vc.szAmount) : moneyOr(vc.szAmountOther, vc.dAnnualAmount, vc)) + " per year)";
  s += ", paid ";
  s += frequencyWord(F);
  s += " ";
  // Life cases name the point in the period. Every-other frequencies do so only for Middle, where
  // periodWord supplies "period"; daily and term certain cases use the "in ..." wording.
  if (vc.usType != TermCertain && F != Daily &&
      (vc.usTiming == Middle || (F != BiWeekly && F != BiMonthly && F != BiAnnually))) {
    s += "at the ";
    s += vc.usTiming == Beginning ? "beginning" : vc.usTiming == Middle ? "middle" : "end";
    s += " of the ";
    s += periodWord(F);
  } else {
    // Says what the case does: paid in advance, in arrears, or in the middle of the period.
    s += "in ";
    s += vc.usTiming == Beginning ? "advance" : vc.usTiming == Middle ? "the middle of the period" : "arrears";
  }
  return s;
}

// Each empty return comes before *increases is written, so the caller must initialise it.
std::string reportChangeLine(const ValuationCase& vc, bool* increases) {
  if (vc.usAdjustKind == NoAdjust) return {};
  // A change on or after the stop date would affect no payment. With usDuration zero there is no
  // stop date to compare.
  if (vc.usDuration != 0 && vc.dateAdjust >= vc.dateStop) return {};
  std::string s = "This ";
  bool up = false;
  if (vc.usAdjustKind == ToAmount) {
    // For ToAmount the new payment is compared with the present one: 1000 to 1200 "increases to",
    // and equal amounts print nothing. For a change by an amount the direction comes from fReduce
    // and zero prints nothing.
    if (vc.dAdjustPerPayment == vc.dAmountPerPayment) return {};
    up = vc.dAdjustPerPayment > vc.dAmountPerPayment;
    s += up ? "increases" : "reduces";
    s += " to ";
  } else {
    if (vc.dAdjustPerPayment == 0) return {};
    up = !vc.fReduce;
    s += up ? "increases" : "reduces";
    s += " by ";
  }
  const unsigned F = vc.usFrequency;
  const bool yearly = vc.usAdjustBasis == PerYear;
  // Same choice as in the amount line: the per-payment figure comes first, with the yearly one in
  // brackets.
  s += (yearly && vc.dAdjustPerPayment != 0 && F != Annually) ? moneyOr(vc.szAdjustOther, vc.dAdjustPerPayment, vc)
                                                               : std::string(vc.szAdjustAmount);
  s += " per payment";
  if (F != Annually)
    s += " (" + (yearly ? std::string(vc.szAdjustAmount) : moneyOr(vc.szAdjustOther, vc.dAnnualAdjust, vc)) +
         " per year)";
  s += ", beginning " + date(vc.dateAdjust);
  if (increases) *increases = up;
  return s;
}

std::string reportGuaranteeLine(const ValuationCase& vc) {
  const unsigned G = vc.usGuarantee;
  char buf[256];
  // A guarantee of zero payments reads the same as none. The refund guarantees skip this test
  // because they are not counted in payments.
  if (G == NoGuarantee || ((G == GuarPayments || G == GuarYears) && vc.lGuaranteed == 0))
    return "No Guarantee Period";
  if (G == CashRefund || G == CashRefundInterest) {
    std::string s = std::string("Modified Cash Refund Guarantee:  ") + vc.szRefundAmount;
    if (G == CashRefundInterest) {
      std::snprintf(buf, sizeof buf, " with %s%% interest from %s", vc.szRefundRate,
                    date(vc.dateRefundAccrual).c_str());
      s += buf;
    }
    return s;
  }
  if (G != GuarPayments && G != GuarYears) return {};
  // The level matters only where the payment can drop at a death; other cases print just the
  // number of payments.
  if (vc.usType == JointLife && vc.usJointForm != NonReducing) {
    if (vc.usGuarLevel == GuarSurvivorShare)
      std::snprintf(buf, sizeof buf, "Guaranteed at %s%% of the full payment amount for:  %ld payments ",
                    vc.szSurvivorPct, static_cast<long>(vc.lGuaranteed));
    else
      std::snprintf(buf, sizeof buf, "Guaranteed at 100%% of the full payment amount for:  %ld payments ",
                    static_cast<long>(vc.lGuaranteed));
  } else {
    std::snprintf(buf, sizeof buf, "Guarantee Period:  %ld payments ", static_cast<long>(vc.lGuaranteed));
  }
  std::string s = buf;
  if (G == GuarYears) {
    // 120 payments at 12 a year print 10 years, and a remainder is dropped. With lPerYear zero
    // each payment stands for two years, so 5 payments also print 10.
    const long years = vc.lPerYear ? vc.lGuaranteed / vc.lPerYear : vc.lGuaranteed * 2L;
    std::snprintf(buf, sizeof buf, "(%ld years)", years);
    s += buf;
  }
  return s;
}

}  // namespace printing
