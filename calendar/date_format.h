// English date and weekday texts for screens and listings. Each writes into the caller's
// buffer and returns it. Texts never exceed the buffer sizes the callers provide for valid
// dates (below, without the terminator); parts out of range cut the text at that size
// rather than write past it, and a month or weekday out of range is spelled "???".
#pragma once
#include "calendar/calendar_types.h"

namespace orv::calendar {

constexpr unsigned kLongDateChars = 18;      // "September 30, 2000"
constexpr unsigned kShortDateChars = 12;     // "Sep 30, 2000"
constexpr unsigned kDayNameChars = 9;        // "Wednesday"
constexpr unsigned kFullLongDateChars = 28;  // "Wednesday September 30, 2000"
constexpr unsigned kFullShortDateChars = 16; // "Wed Sep 30, 2000"

const char* monthName(unsigned month);  // "January" ... "December"
const char* dayName(unsigned dow);      // "Sunday" ... "Saturday", 0 = Sunday

char* formatLongPacked(PackedDate date, char* buf);                         // "January 5, 1998"
char* formatLong(unsigned d, unsigned m, unsigned y, char* buf);            // year <= 100: +1900
char* formatShortPacked(PackedDate date, char* buf);                        // "Jan  5, 1998"
char* formatShort(unsigned d, unsigned m, unsigned y, char* buf);           // year <= 100: +1900
char* formatDayName(unsigned dow, char* buf);                               // "Monday"
char* formatDayName3(unsigned dow, char* buf);                              // "Mon"
char* formatFullLongPacked(PackedDate date, char* buf);       // "Monday January 5, 1998"
char* formatFullShortPacked(PackedDate date, char* buf);      // "Mon Jan  5, 1998"
char* formatFullLong(unsigned d, unsigned m, unsigned y, char* buf);
char* formatFullShort(unsigned d, unsigned m, unsigned y, char* buf);

}  // namespace orv::calendar
