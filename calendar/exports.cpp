// The calendar routines of libpensiro.so with C linkage. Only these are exported; each
// reads today's date once, and only when its argument asks for it.

#include "calendar/date_format.h"
#include "calendar/date_forms.h"
#include "calendar/date_parse.h"
#include "calendar/day_number.h"
#include "calendar/today.h"
#include "calendar/years_between.h"
#include "pensirolib.h"

using namespace orv::calendar;

extern "C" {

unsigned short isleap(unsigned short year) { return isLeapYear(year) ? 1 : 0; }

unsigned short DaysInMonth(unsigned short month, unsigned short year) {
  return static_cast<unsigned short>(daysInMonth(month, year));
}

// The leap test for March uses the year given, so (3, 2024) returns 29 and (3, 2023) returns 28.
unsigned short DaysInLastMonth(unsigned short month, unsigned short year) {
  return static_cast<unsigned short>(daysInLastMonth(month, year));
}

// The result is the length of the month, not 1: 15/2/2024 gives 29 and 30/2/2024 gives 0. It
// serves both as a test and as the last day of that month.
unsigned short isdat(unsigned short day, unsigned short month, unsigned short year) {
  return static_cast<unsigned short>(validDate(day, month, year));
}

unsigned short ishdat(uint32_t date) {
  return static_cast<unsigned short>(validDate(packedDay(date), packedMonth(date), packedYear(date)));
}

// When x is not an offset from today, 0 is passed for today and neither the environment nor the
// clock is read.
int32_t hexday(int32_t x) { return hexdayFrom(x, isHexdayOffset(x) ? readToday() : 0); }

int32_t jday(int32_t x) { return jdayFrom(x, isJdayOffset(x) ? readToday() : 0); }

// A day or month out of range is not refused but rolls over: 31/4/2024 gets the weekday of 1 May
// 2024, a Wednesday, so the result is 3.
uint32_t doweek(unsigned short day, unsigned short month, unsigned short year) {
  return weekdayOf(dayNumber(year, month, day));
}

uint32_t hexdoweek(uint32_t date) { return weekdayOfPacked(date); }

long double dYears(unsigned short d1, unsigned short m1, unsigned short y1, unsigned short d2,
                   unsigned short m2, unsigned short y2) {
  return yearsBetween(d1, m1, y1, d2, m2, y2);
}

long double dhYears(uint32_t first, uint32_t second) {
  return yearsBetween(packedDay(first), packedMonth(first), packedYear(first), packedDay(second),
                      packedMonth(second), packedYear(second));
}

// The buffer is both input and output. On success the typed text is overwritten with the long form
// of the date, so the caller must provide room for that and not just for what was typed. On
// failure the text stays as it was and the result is 0.
uint32_t decodat(char* text, int dayFirst, unsigned short pivotYear) {
  if (text == nullptr) return 0;
  PackedDate date = parseDate(text, dayFirst != 0, pivotYear, readToday());
  if (date != 0) formatLongPacked(date, text);
  return date;
}

// No buffer length is passed to the formatters, here or below, so buf must have room for the
// longest text of its form.
char* strdath(uint32_t date, char* buf) { return formatLongPacked(date, buf); }
char* strdat(unsigned short d, unsigned short m, unsigned short y, char* buf) {
  return formatLong(d, m, y, buf);
}
char* strdath12(uint32_t date, char* buf) { return formatShortPacked(date, buf); }
char* strdat12(unsigned short d, unsigned short m, unsigned short y, char* buf) {
  return formatShort(d, m, y, buf);
}
char* strday(unsigned short dow, char* buf) { return formatDayName(dow, buf); }
char* strday3(unsigned short dow, char* buf) { return formatDayName3(dow, buf); }
char* fullstrdath(uint32_t date, char* buf) { return formatFullLongPacked(date, buf); }
char* fullstrdath16(uint32_t date, char* buf) { return formatFullShortPacked(date, buf); }
char* fullstrdat(unsigned short d, unsigned short m, unsigned short y, char* buf) {
  return formatFullLong(d, m, y, buf);
}
char* fullstrdat16(unsigned short d, unsigned short m, unsigned short y, char* buf) {
  return formatFullShort(d, m, y, buf);
}

}  // extern "C"
