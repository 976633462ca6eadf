#include "calendar/day_number.h"

namespace orv::calendar {
namespace {

// Cumulative days before each month of a common year.
constexpr int kDaysBefore[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

constexpr std::int64_t kJan1601 = 2305814;
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPerCentury = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;

}  // namespace

unsigned daysInMonth(unsigned month, unsigned year) {
  switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return 28 + (isLeapYear(year) ? 1 : 0);
    default: return 31;
  }
}

unsigned daysInLastMonth(unsigned month, unsigned year) {
  switch (month) {
    case 5: case 7: case 10: case 12: return 30;
    case 3: return 28 + (isLeapYear(year) ? 1 : 0);
    default: return 31;
  }
}

unsigned validDate(unsigned day, unsigned month, unsigned year) {
  if (month < 1 || month > 12 || year < 1 || year > 5000) return 0;
  unsigned n = daysInMonth(month, year);
  return (day >= 1 && day <= n) ? n : 0;
}

std::int64_t dayNumber(std::int64_t y, std::int64_t m, std::int64_t d) {
  y += floorDiv(m - 1, 12);
  m = m - 1 - 12 * floorDiv(m - 1, 12) + 1;
  std::int64_t before = kDaysBefore[m - 1] + ((m > 2 && isLeapYear(y)) ? 1 : 0);
  return 365 * y + floorDiv(y - 1201, 400) + floorDiv(y - 1581, 4) - floorDiv(y - 1501, 100) +
         before + d + 1721443;
}

CivilDate civilFromDayNumber(std::int64_t jd) {
  // Days from 1 January 1601, the start of a 400-year cycle whose centuries, 4-year groups
  // and years each end on their leap day; the last century and year of a group are one longer.
  std::int64_t n = jd - kJan1601;
  std::int64_t cycles = floorDiv(n, kDaysPer400Years);
  n -= cycles * kDaysPer400Years;
  std::int64_t c = n / kDaysPerCentury;
  if (c > 3) c = 3;
  n -= c * kDaysPerCentury;
  std::int64_t g = n / kDaysPer4Years;
  n -= g * kDaysPer4Years;
  std::int64_t yy = n / 365;
  if (yy > 3) yy = 3;
  n -= yy * 365;  // day of the year, 0-based
  std::int64_t year = 1601 + 400 * cycles + 100 * c + 4 * g + yy;
  int leap = isLeapYear(year) ? 1 : 0;
  std::int64_t month = 12;
  while (month > 1 && n < kDaysBefore[month - 1] + (month > 2 ? leap : 0)) --month;
  return {year, month, n - kDaysBefore[month - 1] - (month > 2 ? leap : 0) + 1};
}

}  // namespace orv::calendar
