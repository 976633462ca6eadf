/*
 * Builds a complete record from a mode, today's date and the money settings, so that the dialog
 * opens on a case whose values agree with each other. The record is zeroed, given its settings and
 * choices, then its amounts and dates, many of them held both as a value and as text. Later values
 * derive from earlier ones, so the order counts: the type decides the duration, and commencement,
 * frequency and timing must stand before the first payment date. The date texts come last, once
 * the dates are final.
 */
#include "cv_start_values.h"

#include <cstring>

#include "input_checks.h"
#include "money_text.h"
#include "pensirolib.h"
#include "schedule.h"

namespace orv::valuation {

namespace {

// The same day some years later; 29 February becomes 28 February in a common year.
PackedDate yearsLater(PackedDate d, unsigned years) {
  return clampDate(dateDay(d), dateMonth(d), dateYear(d) + years);
}

template <std::size_t N>
void dateText(char (&field)[N], PackedDate d) {
  char buf[64];
  strdath(d, buf);
  copyText(field, buf);
}

}  // namespace

CvDialogData cvStartValues(unsigned mode, PackedDate today, bool dayFirst, const NationalSettings &national) {
  CvDialogData d;
  // Whatever is not set below stays 0 or an empty text.
  std::memset(&d, 0, sizeof d);
  d.usSize = sizeof d;
  d.usKeyBlockSize = 9;
  d.usMode = static_cast<std::uint16_t>(mode);
  d.fDayFirst = dayFirst ? 1 : 0;
  d.fReduce = 1;
  // The lengths are those of the record's fields, so the arrays in NationalSettings must be at
  // least as long.
  std::memcpy(d.szCurrency, national.szCurrency, sizeof d.szCurrency);
  std::memcpy(d.szThousand, national.szThousand, sizeof d.szThousand);
  std::memcpy(d.szDecimal, national.szDecimal, sizeof d.szDecimal);
  std::memcpy(d.szDigits, national.szDigits, sizeof d.szDigits);
  d.fCurrencyFirst = national.fCurrencyFirst;
  d.fCurrencySpace = national.fCurrencySpace;
  d.fNoLeadingZero = national.fNoLeadingZero;
  copyText(d.szMaleTable, "CAN82M");
  copyText(d.szFemaleTable, "CAN82F");

  // Modes 0 to 2 are the type itself; 999 is above 2 and starts as SingleLife, while usMode keeps
  // 999.
  d.usType = static_cast<std::uint16_t>(mode <= 2 ? mode : static_cast<unsigned>(SingleLife));
  d.usJointForm = ReducingOnFirstDeath;
  copyText(d.szSurvivorPct, "75");
  d.dSurvivorPct = 75;
  d.usGuarLevel = GuarFull;
  d.usPrimarySex = Male;
  d.datePrimaryBirth = makeDate(1948, 6, 21);
  d.usJointSex = Female;
  d.dateJointBirth = makeDate(1953, 5, 7);
  d.usAmountBasis = PerPayment;
  d.usAdjustKind = NoAdjust;
  d.usAdjustBasis = PerPayment;
  d.dateToday = d.dateValuation = d.dateCommence = today;
  d.dateAdjust = yearsLater(d.dateCommence, 2);
  d.usDuration = d.usType == TermCertain ? ForPayments : ForLife;
  // Five years of monthly payments agree with the count of 60 set next.
  d.dateStop = yearsLater(d.dateValuation, 5);
  copyText(d.szCount, "60");
  d.usFrequency = Monthly;
  d.usTiming = End;
  d.usFracMethod = Udd;
  d.usMaleAdjust = d.usFemaleAdjust = NoAgeAdjust;
  d.usMaleAdjustYears = d.usFemaleAdjustYears = 1;
  copyText(d.szMaleAdjustYears, "1");
  copyText(d.szFemaleAdjustYears, "1");
  // Text and number must be changed together: commitField can answer Unchanged on the text alone,
  // and the number would then stay as it is.
  copyText(d.szInterestRate, "7.5");
  d.dInterest = 7.5;
  d.usCompounding = CompAnnually;
  d.dAmount = 1000;
  copyText(d.szAmount, FormatCurrency(1000, national).c_str());
  d.dAdjustAmount = 0;
  copyText(d.szAdjustAmount, FormatCurrency(0, national).c_str());
  d.usGuarantee = NoGuarantee;
  d.usGuarPeriod = 60;
  copyText(d.szGuarPeriod, "60");
  d.dRefundAmount = 5000;
  copyText(d.szRefundAmount, FormatCurrency(5000, national).c_str());
  d.dRefundRate = 6;
  copyText(d.szRefundRate, "6");
  d.dateRefundAccrual = makeDate(1994, 1, 1);
  d.usPreBenefit = PreNone;
  d.dBenefitAmount = 10000;
  copyText(d.szBenefitAmount, FormatCurrency(10000, national).c_str());
  d.dBenefitRate = 6;
  copyText(d.szBenefitRate, "6");
  d.dateBenefitAccrual = makeDate(1994, 1, 1);
  d.dPresentValue = 0;
  d.dateFirstPayment = PaymentDate(d.dateCommence, Frequency{d.usFrequency}, PaymentTiming{d.usTiming});
  dateText(d.szValuationDate, d.dateValuation);
  dateText(d.szCommenceDate, d.dateCommence);
  dateText(d.szStopDate, d.dateStop);
  dateText(d.szAdjustDate, d.dateAdjust);
  dateText(d.szPrimaryBirth, d.datePrimaryBirth);
  dateText(d.szJointBirth, d.dateJointBirth);
  dateText(d.szRefundAccrual, d.dateRefundAccrual);
  dateText(d.szBenefitAccrual, d.dateBenefitAccrual);
  return d;
}

}  // namespace orv::valuation
