// hexday and jday: conversions between the date forms, chosen by the argument's value.
// Today is a parameter here; the exported routines read the clock (today.h) and pass it.
#pragma once
#include <cstdint>

#include "calendar/calendar_types.h"

namespace orv::calendar {

// The arguments that mean an offset from today (the only ones that need the clock).
constexpr bool isHexdayOffset(std::int32_t x) { return x >= -400000 && x <= 400000; }
constexpr bool isJdayOffset(std::int32_t x) { return x >= -144999 && x <= 2299237; }

// -400000..400000        offset from today -> PackedDate (0: today)
// 10000101..49991231     decimal date      -> PackedDate (parts not validated)
// 400001..10000100       JulianDay         -> PackedDate (0 when before year 1)
// 49991232..400000000    PackedDate        -> JulianDay
// anything else          0
std::int32_t hexdayFrom(std::int32_t x, PackedDate today);

// -144999..2299237       offset from today -> decimal date (0: today)
// >= 15830100            decimal date      -> JulianDay (parts not validated)
// 2299238..15830099      JulianDay         -> decimal date
// <= -145000             0
std::int32_t jdayFrom(std::int32_t x, PackedDate today);

// Day number of a PackedDate's parts and the PackedDate of a day number (0 before year 1).
std::int64_t dayNumberOf(PackedDate p);
PackedDate packedFromDayNumber(std::int64_t jd);
// Weekday of a PackedDate's parts, 0 = Sunday.
unsigned weekdayOfPacked(PackedDate p);

}  // namespace orv::calendar
