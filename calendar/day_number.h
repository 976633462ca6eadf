// Leap years, month lengths and the day number of a date (proleptic Gregorian).
#pragma once
#include <cstdint>

#include "calendar/calendar_types.h"

namespace orv::calendar {

constexpr bool isLeapYear(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// 30 for April, June, September, November; February 28 + leap; 31 for every other value.
unsigned daysInMonth(unsigned month, unsigned year);
// Length of the month before `month` of the same year (January gives December's 31).
unsigned daysInLastMonth(unsigned month, unsigned year);
// Days of `month` when day/month/year is a date of years 1-5000, else 0.
unsigned validDate(unsigned day, unsigned month, unsigned year);

// JulianDay = 365y + (y-1201)/400 + (y-1581)/4 - (y-1501)/100 + days before month + d + 1721443.
// The divisions round down, which makes this the exact day number for every year (for
// 1583 on it equals the truncating form). A month outside 1-12 rolls into the neighbouring
// years (0 is December of the year before), a day beyond the month into the next month.
std::int64_t dayNumber(std::int64_t year, std::int64_t month, std::int64_t day);

// The proleptic Gregorian date of a day number: the inverse of dayNumber for normalised dates.
CivilDate civilFromDayNumber(std::int64_t jd);

// 0 = Sunday ... 6 = Saturday.
constexpr unsigned weekdayOf(std::int64_t jd) {
  std::int64_t w = (jd + 1) % 7;
  return static_cast<unsigned>(w < 0 ? w + 7 : w);
}

}  // namespace orv::calendar
