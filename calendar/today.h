// Today's date: the local date of the system clock, or PENSIRO_TODAY=YYYY-MM-DD when set.
// This is the one place that reads the variable; the program's clock object and the
// exported routines both come here, so they agree on what counts as a valid override.
#pragma once
#include <optional>
#include <string>

#include "calendar/calendar_types.h"

namespace orv::calendar {

// A date of 1583-01-01 .. 4999-12-31 written exactly YYYY-MM-DD; anything else is nullopt.
std::optional<PackedDate> parseIsoDate(const char* text);

// PENSIRO_TODAY as it stands: `text` empty when unset or empty; `date` when the text is a
// valid date. A text without a date is ignored by the readers (the clock's date is used).
struct TodayOverride {
  std::string text;
  std::optional<PackedDate> date;
};
TodayOverride readTodayOverride();

// The override when it is a valid date, otherwise (unset or malformed) the clock's local date.
PackedDate readToday();

}  // namespace orv::calendar
