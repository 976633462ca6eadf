/*
 * Builds every date text through emit, which bounds what reaches the caller's buffer. The packed
 * formatters print the year as stored, while those taking day, month and year first pass it
 * through twoDigitYear. The full forms write the date into a local tail, work out the weekday from
 * the day number and join the two with a second emit.
 */
#include "calendar/date_format.h"

#include <cstdio>
#include <cstring>

#include "calendar/date_forms.h"
#include "calendar/day_number.h"

namespace orv::calendar {
namespace {

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char kMonths3[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr const char kDays3[] = "SunMonTueWedThuFriSat";
constexpr const char kUnknown[] = "???";

// Formats into a scratch buffer, then copies at most `chars` characters and a terminator.
template <typename... Args>
char* emit(char* buf, unsigned chars, const char* fmt, Args... args) {
  char scratch[96];
  int n = std::snprintf(scratch, sizeof scratch, fmt, args...);
  // snprintf returns the length the whole text would have had, so len can exceed what scratch
  // holds and is clamped twice before the copy. A negative result, a formatting failure, becomes
  // an empty text.
  std::size_t len = n < 0 ? 0 : static_cast<std::size_t>(n);
  if (len > chars) len = chars;
  if (len >= sizeof scratch) len = sizeof scratch - 1;
  std::memcpy(buf, scratch, len);
  buf[len] = '\0';
  return buf;
}

// Returned by value, so the text needs no static buffer and lives until the end of the full
// expression, long enough for the emit call that uses it.
struct Abbrev {
  char text[4];
};

Abbrev month3(unsigned month) {
  Abbrev a{};
  // Month 9 gives offset 3 * 8 = 24, where "Sep" starts. The copy takes three characters, and the
  // fourth stays zero from the initialiser as terminator.
  std::memcpy(a.text, (month >= 1 && month <= 12) ? kMonths3 + 3 * (month - 1) : kUnknown, 3);
  return a;
}

Abbrev day3(unsigned dow) {
  Abbrev a{};
  std::memcpy(a.text, dow <= 6 ? kDays3 + 3 * dow : kUnknown, 3);
  return a;
}

// The limit includes 100: 98 becomes 1998 and 100 becomes 2000, but 101 stays 101.
unsigned twoDigitYear(unsigned y) { return y <= 100 ? y + 1900 : y; }

}  // namespace

const char* monthName(unsigned month) {
  return (month >= 1 && month <= 12) ? kMonthNames[month - 1] : kUnknown;
}

const char* dayName(unsigned dow) { return dow <= 6 ? kDayNames[dow] : kUnknown; }

char* formatLongPacked(PackedDate date, char* buf) {
  return emit(buf, kLongDateChars, "%s %u, %4u", monthName(packedMonth(date)), packedDay(date),
              packedYear(date));
}

char* formatLong(unsigned d, unsigned m, unsigned y, char* buf) {
  return emit(buf, kLongDateChars, "%s %u, %u", monthName(m), d, twoDigitYear(y));
}

char* formatShortPacked(PackedDate date, char* buf) {
  // The day is padded to two places, so valid dates with four-digit years all come out 12
  // characters long and line up in a listing.
  return emit(buf, kShortDateChars, "%3s %2u, %4u", month3(packedMonth(date)).text,
              packedDay(date), packedYear(date));
}

char* formatShort(unsigned d, unsigned m, unsigned y, char* buf) {
  return emit(buf, kShortDateChars, "%3s %2u, %u", month3(m).text, d, twoDigitYear(y));
}

char* formatDayName(unsigned dow, char* buf) { return emit(buf, kDayNameChars, "%s", dayName(dow)); }

char* formatDayName3(unsigned dow, char* buf) { return emit(buf, 3, "%s", day3(dow).text); }

char* formatFullLongPacked(PackedDate date, char* buf) {
  // One byte more than the limit, for the terminator emit adds.
  char tail[kLongDateChars + 1];
  formatLongPacked(date, tail);
  return emit(buf, kFullLongDateChars, "%s %s", dayName(weekdayOfPacked(date)), tail);
}

char* formatFullShortPacked(PackedDate date, char* buf) {
  char tail[kShortDateChars + 1];
  formatShortPacked(date, tail);
  return emit(buf, kFullShortDateChars, "%s %s", day3(weekdayOfPacked(date)).text, tail);
}

// The weekday is the one of the date as printed (a two-digit year is read as 19xx).
char* formatFullLong(unsigned d, unsigned m, unsigned y, char* buf) {
  char tail[kLongDateChars + 1];
  formatLong(d, m, y, tail);
  return emit(buf, kFullLongDateChars, "%s %s", dayName(weekdayOf(dayNumber(twoDigitYear(y), m, d))), tail);
}

char* formatFullShort(unsigned d, unsigned m, unsigned y, char* buf) {
  char tail[kShortDateChars + 1];
  formatShort(d, m, y, tail);
  return emit(buf, kFullShortDateChars, "%s %s", day3(weekdayOf(dayNumber(twoDigitYear(y), m, d))).text, tail);
}

}  // namespace orv::calendar
