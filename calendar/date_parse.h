// Reading a date typed by a user: keywords ("today", "next week" ...), digit strings with or
// without separators in day-month-year, month-day-year or year-month-day order, and month
// names with or without a leading weekday.
#pragma once
#include <string_view>

#include "calendar/calendar_types.h"

namespace orv::calendar {

// The date, or 0 when the text is not a date, the date is invalid or its year is below 1000.
// dayFirst decides 4/5/98 (4 May); a year below 100 becomes 19xx when pivotYear is 1900 or
// the year is above 50, else 20xx. Keywords count from `today`.
PackedDate parseDate(std::string_view text, bool dayFirst, unsigned pivotYear, PackedDate today);

}  // namespace orv::calendar
