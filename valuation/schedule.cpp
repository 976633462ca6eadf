/*
 * Moves dates along a payment schedule and converts amounts between yearly and per-payment
 * figures. Frequencies 0 to 2 count in day numbers; the others step by calendar months, with 15
 * days for a half month. AddPeriods goes from a period number to a date and CountPeriods from two
 * dates to a number, while SnapToSchedule combines both ideas to place a loose date. PaymentDate
 * finds the paying day within one period. No state is kept between calls.
 */
#include "schedule.h"

#include <cmath>

#include "pensirolib.h"

namespace orv::valuation {

namespace {

// Periods per year for the month-based counts (CountPeriods, SnapToSchedule).
double periodsPerYear(Frequency frequency) {
  // Frequencies 0 to 2 must not get here, as they would count as bi-annual; both callers handle
  // them by day numbers first.
  switch (frequency) {
    case 3: return 24;
    case 4: return 12;
    case 5: return 6;
    case 6: return 4;
    case 7: return 2;
    case 8: return 1;
    default: return 0.5;  // bi-annual
  }
}

// Months of one period for Monthly (4) to Bi-Annually (9).
unsigned monthsPerPeriod(Frequency frequency) {
  static const unsigned months[] = {0, 0, 0, 0, 1, 2, 3, 6, 12, 24};
  return frequency < 10 ? months[frequency] : 1;
}

// (day, month, year) plus whole months, the month wrapped into the year, then clamped.
PackedDate addMonths(unsigned day, unsigned month, unsigned year, long months) {
  // months must not be negative, because the parts are added as unsigned. The remainder is at most
  // 11, so one wrap of the month is enough.
  year += static_cast<unsigned>(months / 12);
  month += static_cast<unsigned>(months % 12);
  if (month > 12) {
    month -= 12;
    year += 1;
  }
  return clampDate(day, month, year);
}

}  // namespace

PackedDate clampDate(unsigned day, unsigned month, unsigned year) {
  // A month or year out of range cannot be mended by lowering the day, so it is packed as given.
  if (month < 1 || month > 12 || year < 1 || year > 5000) return makeDate(year, month, day);
  while (day > 1 && isdat(static_cast<unsigned short>(day), static_cast<unsigned short>(month),
                          static_cast<unsigned short>(year)) == 0)
    --day;
  return makeDate(year, month, day);
}

PackedDate addDays(PackedDate d, long n) {
  // The inner hexday gives a day number, the outer one turns the sum back into a date.
  return static_cast<PackedDate>(hexday(static_cast<int32_t>(hexday(static_cast<int32_t>(d)) + n)));
}

PackedDate AddPeriods(PackedDate start, Frequency frequency, long n) {
  if (n < 0) n = 0;
  switch (frequency) {
    case 0: return addDays(start, n);
    case 1: return addDays(start, 7 * n);
    case 2: return addDays(start, 14 * n);
    default: break;
  }
  unsigned d = dateDay(start), m = dateMonth(start), y = dateYear(start);
  long months;
  // Two half-month periods make one month and an odd one adds 15 days: 3 periods from 1 January
  // give 1 month and day 16, so 16 February.
  if (frequency == 3) {
    months = n / 2;
    if (n % 2 != 0) d += 15;
  } else {
    months = static_cast<long>(monthsPerPeriod(frequency)) * n;
  }
  if (d > 31) {
    d -= 31;
    m += 1;
  }
  return addMonths(d, m, y, months);
}

PackedDate PaymentDate(PackedDate periodStart, Frequency frequency, PaymentTiming timing) {
  if (timing == 0 || frequency == 0) return periodStart;
  const unsigned d = dateDay(periodStart), m = dateMonth(periodStart), y = dateYear(periodStart);
  // The end of a period is the start of the next one.
  if (timing == 2) {
    switch (frequency) {
      case 1: return addDays(periodStart, 7);
      case 2: return addDays(periodStart, 14);
      case 3: return addDays(periodStart, 15);
      default: return addMonths(d, m, y, monthsPerPeriod(frequency));
    }
  }
  switch (frequency) {  // middle of the period
    case 1: return addDays(periodStart, 3);
    case 2: return addDays(periodStart, 7);
    case 3: return addDays(periodStart, 8);
    case 4: return addDays(periodStart, 15);
    case 5: return addMonths(d, m, y, 1);
    case 6: {
      unsigned mm = m + 1, yy = y;
      if (mm > 12) {
        mm -= 12;
        yy += 1;
      }
      // The middle of a quarter is one month and 15 days on, wrapped by the real length of the
      // month reached: 20 January 2023 gives day 35 of February, so 7 March.
      unsigned dd = d + 15;
      const unsigned len = DaysInMonth(static_cast<unsigned short>(mm), static_cast<unsigned short>(yy));
      if (dd > len) {
        dd -= len;
        mm += 1;
        if (mm > 12) {
          mm -= 12;
          yy += 1;
        }
      }
      return clampDate(dd, mm, yy);
    }
    case 7: return addMonths(d, m, y, 3);
    case 8: return addMonths(d, m, y, 6);
    default: return addMonths(d, m, y, 12);
  }
}

long CountPeriods(PackedDate a, PackedDate b, Frequency frequency) {
  if (frequency <= 2) {
    // Whole weeks or fortnights only, the rest is dropped: 20 days are 2 weekly periods.
    const long days = static_cast<long>(hexday(static_cast<int32_t>(b))) - hexday(static_cast<int32_t>(a));
    return frequency == 0 ? days : frequency == 1 ? days / 7 : days / 14;
  }
  const double x = static_cast<double>(dhYears(a, b));
  // Adding 0.5 before cutting rounds to the nearest period: 0.3 years monthly is 3.6, then 4.1, so
  // 4.
  return static_cast<long>(std::trunc(x * periodsPerYear(frequency) + 0.5));
}

PackedDate SnapToSchedule(PackedDate start, Frequency frequency, PackedDate d, bool next) {
  if (!next && d < start) return start;
  // Daily needs its own step here, since PaymentDate returns the start itself for daily payments
  // and next must move past it.
  if (next && d <= start) return frequency == 0 ? addDays(start, 1) : PaymentDate(start, frequency, End);
  // Every later day is a period start of a daily schedule.
  if (frequency == 0) return 0;
  if (frequency == 1 || frequency == 2) {
    const long step = frequency == 1 ? 7 : 14, threshold = frequency == 1 ? 3 : 7;
    const long delta = static_cast<long>(hexday(static_cast<int32_t>(d))) - hexday(static_cast<int32_t>(start));
    if (frequency == 2 && delta == 0) return start;
    if (delta % step == 0) return 0;
    // first period start after d, and the one before it
    const long up = delta >= 0 ? (delta + step - 1) / step : -((-delta) / step);
    const PackedDate n = addDays(start, step * up);
    const PackedDate p = addDays(n, -step);
    // The later start n wins unless it lies more than the threshold after d. Weekly, 10 days after
    // start: n is day 14, 4 days off, so day 7 is returned; at 11 days n is 3 days off and stays.
    // With next, p may not be start itself.
    if (static_cast<long>(hexday(static_cast<int32_t>(n))) - hexday(static_cast<int32_t>(d)) > threshold &&
        (next ? p > start : p >= start))
      return p;
    return n;
  }
  // e is the number of the nearest period, rounded as in CountPeriods.
  long e = static_cast<long>(std::trunc(static_cast<double>(dhYears(start, d)) * periodsPerYear(frequency) + 0.5));
  // Without this, a date just after start would round back to start, which next rules out.
  if (next && e == 0) e = 1;
  if (e < 0) e = 0;
  unsigned dd = dateDay(start), m = dateMonth(start), y = dateYear(start);
  long years = 0, months = 0;
  switch (frequency) {
    case 3:
      if (e % 2 != 0) {
        dd += 15;
        if (dd > 30) {
          dd -= 30;
          m += 1;
        }
        // With the odd half month taken out, e is even and halves into whole months: 5 becomes 15
        // days and 2 months.
        e -= 1;
      }
      years = e / 24;
      months = (e % 24) / 2;
      break;
    case 4: years = e / 12; months = e % 12; break;
    case 5: years = e / 6; months = 2 * (e % 6); break;
    case 6: years = e / 4; months = 3 * (e % 4); break;
    case 7: years = e / 2; months = 6 * (e % 2); break;
    case 8: years = e; break;
    default: years = 2 * e; break;
  }
  y += static_cast<unsigned>(years);
  m += static_cast<unsigned>(months);
  while (m > 12) {
    m -= 12;
    y += 1;
  }
  const PackedDate r = clampDate(dd, m, y);
  // 0 tells the caller that d already lies on the schedule and can stay as it is.
  return r == d ? 0 : r;
}

int paymentsPerYear(Frequency frequency) {
  static const int perYear[] = {365, 52, 26, 24, 12, 6, 4, 2, 1, 0};
  return frequency < 10 ? perYear[frequency] : 12;
}

// An int cannot hold half a payment per year, so 0 stands for bi-annual and also avoids a division
// by zero.
double paymentInterval(int perYear) { return perYear == 0 ? 2.0 : 1.0 / perYear; }

// Bi-annual payments each carry two years: 1000 a year is 2000 per payment, and
// annualFromPerPayment halves it again.
double perPaymentFromAnnual(Frequency frequency, double annual) {
  switch (frequency) {
    case 0: return annual / 365;
    case 1: return annual / 52;
    case 2: return annual / 26;
    case 3: return annual / 24;
    case 4: return annual / 12;
    case 5: return annual / 6;
    case 6: return annual * 0.25;
    case 7: return annual * 0.5;
    case 8: return annual;
    default: return annual * 2;
  }
}

double annualFromPerPayment(Frequency frequency, double perPayment) {
  static const double times[] = {365, 52, 26, 24, 12, 6, 4, 2, 1, 0.5};
  return perPayment * (frequency < 10 ? times[frequency] : 12);
}

}  // namespace orv::valuation
