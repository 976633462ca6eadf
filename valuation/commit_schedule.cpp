// The stores of the fields that move the schedule: valuation date, count, commencement,
// stop date and change date. Each keeps the stop date, the count and the change date in
// step with one another and tells the dialog what moved.
#include <algorithm>

#include "case_steps.h"
#include "field_edit.h"
#include "input_checks.h"
#include "life_steps.h"
#include "pensiro/calc_messages.h"
#include "pensirolib.h"
#include "schedule.h"

namespace orv::valuation {

namespace {

constexpr int kMaxYears = 200;  // longest term the schedule arrays are built for

long periodsTo(const ValuationCase &c, PackedDate d) {
  return std::max(CountPeriods(c.dateCommence, d, c.usFrequency), 1L);
}

// The payments, the first changed one and the discounts after the schedule moved.
void recount(FieldEdit &e) {
  SetPaymentCount(e.c, e.out);
  SetAdjustIndex(e.c);
  SetInterest(e.c, e.out);
  SetFirstDiscount(e.c, e.out);
}

}  // namespace

CvResult storeValuationDate(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  c.dateValuation = v.date;
  copyText(c.szValuationDate, v.standard);
  e.out.update(cvid::ValuationDate, static_cast<const char *>(c.szValuationDate));
  CountPastPayments(c, e.out);
  SetPrimaryAges(c, e.out);
  SetJointAges(c, e.out);
  recount(e);
  return CvResult::Accepted;
}

CvResult storeCount(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  const long n = v.whole;
  long payments = n;
  if (c.usDuration == ForYears) payments = c.lPerYear == 0 ? n / 2 : n * c.lPerYear;
  if (payments < 1) payments = 1;
  if (yearsOf(c, payments) > kMaxYears)
    return e.reject(cvid::Count, "INVALID DURATION", "", "The number of payments field cannot cover more than 200 years!");
  c.lCount = static_cast<std::int32_t>(payments);
  e.sendCount(n);
  if (c.usDuration == ForPayments || c.usDuration == ForYears) {
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    e.sendStop();
    if (c.dateStop < c.dateAdjust) {
      c.dateAdjust = c.dateStop;
      e.sendAdjust();
    }
  }
  recount(e);
  return CvResult::Accepted;
}

CvResult storeCommence(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  c.dateCommence = v.date;
  copyText(c.szCommenceDate, v.standard);
  e.out.update(cvid::Commence, static_cast<const char *>(c.szCommenceDate));
  if (c.usDuration == ForPayments || c.usDuration == ForYears) {
    // the number of payments is what the user gave; the stop date follows it
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    e.sendStop();
  } else {
    const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateStop, true);
    if (s != 0 && s != c.dateStop) {
      c.dateStop = s;
      e.sendStop();
      c.lCount = static_cast<std::int32_t>(periodsTo(c, c.dateStop));
      SetPaymentCount(c, e.out);
      e.sendCount(c.lCount);
      c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
      e.sendStop();
    } else if (s == 0 && c.usDuration == UntilStopDate) {
      // the stop date is on the new schedule already, but the commencement moved by whole
      // periods: the count of payments up to the same stop date changes with it
      const long n = periodsTo(c, c.dateStop);
      if (n != c.lCount) {
        c.lCount = static_cast<std::int32_t>(n);
        e.sendCount(c.lCount);
      }
    }
  }
  SetPaymentCount(c, e.out);
  PackedDate a = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateAdjust, true);
  if (a == 0) a = c.dateAdjust;
  if (c.usDuration != ForLife && a > c.dateStop) a = c.dateStop;
  if (a != c.dateAdjust) {
    c.dateAdjust = a;
    e.sendAdjust();
  }
  SetAdjustIndex(c);  // counted from the new commencement even when the date stays
  c.dPrimaryAgeStart = static_cast<double>(dhYears(c.datePrimaryBirth, c.dateCommence));
  c.dJointAgeStart = static_cast<double>(dhYears(c.dateJointBirth, c.dateCommence));
  SetFirstPayment(c);
  CountPastPayments(c, e.out);
  SetPaymentCount(c, e.out);
  SetFirstDiscount(c, e.out);
  return CvResult::Accepted;
}

CvResult storeStopDate(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, v.date, true);
  const PackedDate stop = s != 0 ? s : v.date;
  long n = periodsTo(c, stop);
  if (yearsOf(c, n) > kMaxYears)
    return e.reject(cvid::StopDate, "INVALID DATE - %s", v.text,
                    "The stop date cannot be more than 200 years after the commencement date!");
  c.dateStop = stop;
  e.sendStop();
  if (c.dateStop < c.dateAdjust) {
    c.dateAdjust = c.dateStop;
    e.sendAdjust();
  }
  c.lCount = static_cast<std::int32_t>(n);
  SetPaymentCount(c, e.out);
  if (c.usDuration == ForYears) {
    if (c.lPerYear > 0) {
      n -= n % c.lPerYear;
      if (n == 0) n = c.lPerYear;
    }
    c.lCount = static_cast<std::int32_t>(n);
    e.sendCount(static_cast<long>(yearsOf(c, n)));
  } else {
    e.sendCount(c.lCount);
  }
  c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
  e.sendStop();
  e.keepAdjustWithinStop();
  SetPaymentCount(c, e.out);
  SetAdjustIndex(c);
  return CvResult::Accepted;
}

CvResult storeAdjustDate(FieldEdit &e, const FieldValue &v) {
  ValuationCase &c = e.c;
  const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, v.date, true);
  c.dateAdjust = s != 0 ? s : v.date;
  e.sendAdjust();
  SetAdjustIndex(c);
  SetPaymentCount(c, e.out);
  return CvResult::Accepted;
}

}  // namespace orv::valuation
