// Mortality columns and the annuitants' ages.
#include <charconv>
#include <cstdio>

#include "life_steps.h"
#include "pensiro/calc_messages.h"
#include "pensirolib.h"

namespace orv::valuation {

namespace {

// The age as "%-8.4f" prints it; to_chars gives the same digits without printf's cost.
void ageText(char (&text)[64], double age) {
  // to_chars writes no terminator, so one byte of the buffer is held back for the '\0' added
  // below.
  const auto r = std::to_chars(text, text + sizeof text - 1, age, std::chars_format::fixed, 4);
  if (r.ec != std::errc{}) {
    std::snprintf(text, sizeof text, "%-8.4f", age);
    return;
  }
  // Short texts are padded with blanks to 8 characters, as the left-aligned format does: 65.25
  // gives "65.2500" and one blank.
  char *end = r.ptr;
  while (end < text + 8) *end++ = ' ';
  *end = '\0';
}

}  // namespace

int LoadTable(ValuationCase &c, Sex sex, RateSource &rates, ReplySink &) {
  const bool male = sex == Male;
  const AgeAdjust kind = male ? c.usMaleAdjust : c.usFemaleAdjust;
  const int years = male ? c.usMaleAdjustYears : c.usFemaleAdjustYears;
  // The shift moves the table age, not the person's: set back 2 years gives -2, so the element for
  // age 65 holds the table's value at 63.
  const int shift = kind == SetBack ? -years : kind == SetForward ? years : 0;  // set back: younger
  double *lives = male ? c.adMaleLives : c.adFemaleLives;
  double column[kRateColumnSize] = {};
  int result = rates.getRates(male ? c.szMaleTable : c.szFemaleTable, shift, kSurvivorsColumn, column);
  int last = -1;
  if (result == RatesOk) {
    // Searching from the top finds the last age with survivors and keeps zeros below it. If last
    // is 119, that is age 120 and the end age becomes 121.
    for (int i = kRateColumnSize - 1; i >= 0; --i)
      if (column[i] != 0) {
        last = i;
        break;
      }
    if (last < 0) result = RatesEmpty;
  }
  // The survivors column is longer than the one read; testing i <= last before column[i] keeps the
  // read inside column and fills the rest with 0.
  for (int i = 0; i < kLivesColumnSize; ++i) lives[i] = (result == RatesOk && i <= last) ? column[i] : 0.0;
  // first age without survivors; a column that fails has none at any age
  const auto end = static_cast<std::uint16_t>(last + 2);
  (male ? c.usMaleEnd : c.usFemaleEnd) = result == RatesOk ? end : 1;
  (male ? c.lMaleTableResult : c.lFemaleTableResult) = result;
  SetEndAges(c);
  return result;
}

// Reads no table, so a change of sex needs only this call before the payments are counted again.
void SetEndAges(ValuationCase &c) {
  c.usPrimaryEnd = c.usPrimarySex == Male ? c.usMaleEnd : c.usFemaleEnd;
  c.usJointEnd = c.usJointSex == Male ? c.usMaleEnd : c.usFemaleEnd;
}

// Run this before FillPrimarySurvival and inPay, which use the valuation and commencement ages.
// Only today's age is shown.
void SetPrimaryAges(ValuationCase &c, ReplySink &out) {
  c.dPrimaryAgeToday = static_cast<double>(dhYears(c.datePrimaryBirth, c.dateToday));
  c.dPrimaryAgeVal = static_cast<double>(dhYears(c.datePrimaryBirth, c.dateValuation));
  c.dPrimaryAgeStart = static_cast<double>(dhYears(c.datePrimaryBirth, c.dateCommence));
  char text[64];
  ageText(text, c.dPrimaryAgeToday);
  out.setControlText(cvid::PrimaryAge, text);
}

void SetJointAges(ValuationCase &c, ReplySink &out) {
  c.dJointAgeToday = static_cast<double>(dhYears(c.dateJointBirth, c.dateToday));
  c.dJointAgeVal = static_cast<double>(dhYears(c.dateJointBirth, c.dateValuation));
  c.dJointAgeStart = static_cast<double>(dhYears(c.dateJointBirth, c.dateCommence));
  char text[64];
  ageText(text, c.dJointAgeToday);
  out.setControlText(cvid::JointAge, text);
}

}  // namespace orv::valuation
