// Today's date: the local date of the system clock, or PENSIRO_TODAY=YYYY-MM-DD when set.
#pragma once
#include <optional>

#include "calendar/calendar_types.h"

namespace orv::calendar {

// A date of 1583-01-01 .. 4999-12-31 written exactly YYYY-MM-DD; anything else is nullopt.
std::optional<PackedDate> parseIsoDate(const char* text);

// The override when it is a valid date, otherwise (unset or malformed) the clock's local date.
PackedDate readToday();

}  // namespace orv::calendar
