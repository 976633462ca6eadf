/*
 * Converts between date forms by testing which range a single integer falls in, using the day
 * number as the common middle form. Offsets from today are tested first, and a value that fits no
 * range, or a result outside the years a form can carry, gives 0.
 */
#include "calendar/date_forms.h"

#include "calendar/day_number.h"

namespace orv::calendar {
namespace {

std::int32_t decimalFromDayNumber(std::int64_t jd) {
  CivilDate c = civilFromDayNumber(jd);
  // Year 99999 gives at most 999991231, which still fits the 32-bit result.
  if (c.year < 1 || c.year > 99999) return 0;
  return static_cast<std::int32_t>(c.year * 10000 + c.month * 100 + c.day);
}

}  // namespace

std::int64_t dayNumberOf(PackedDate p) {
  return dayNumber(packedYear(p), packedMonth(p), packedDay(p));
}

PackedDate packedFromDayNumber(std::int64_t jd) {
  CivilDate c = civilFromDayNumber(jd);
  // Year 1 to 32767 keeps a PackedDate positive as the 32-bit signed result of hexday.
  if (c.year < 1 || c.year > 32767) return 0;
  return pack(static_cast<unsigned>(c.year), static_cast<unsigned>(c.month),
              static_cast<unsigned>(c.day));
}

unsigned weekdayOfPacked(PackedDate p) { return weekdayOf(dayNumberOf(p)); }

std::int32_t hexdayFrom(std::int32_t x, PackedDate today) {
  if (isHexdayOffset(x)) {
    // Zero hands today back as it is, without a trip through the day number.
    if (x == 0) return static_cast<std::int32_t>(today);
    return static_cast<std::int32_t>(packedFromDayNumber(dayNumberOf(today) + x));
  }
  // The decimal digits are only regrouped: 20000101 becomes pack(2000, 1, 1), with no check that
  // such a day exists.
  if (x >= 10000101 && x <= 49991231) {
    return static_cast<std::int32_t>(pack(static_cast<unsigned>(x / 10000),
                                          static_cast<unsigned>(x / 100 % 100),
                                          static_cast<unsigned>(x % 100)));
  }
  if (x >= 400001 && x <= 10000100) return static_cast<std::int32_t>(packedFromDayNumber(x));
  // Real dates packed as year << 16 fall in this range for years 763 to 6103; the lower bound lies
  // just above the last decimal date.
  if (x >= 49991232 && x <= 400000000) {
    return static_cast<std::int32_t>(dayNumberOf(static_cast<PackedDate>(x)));
  }
  return 0;
}

std::int32_t jdayFrom(std::int32_t x, PackedDate today) {
  if (isJdayOffset(x)) {
    if (x == 0) {
      return static_cast<std::int32_t>(packedYear(today) * 10000 + packedMonth(today) * 100 +
                                       packedDay(today));
    }
    return decimalFromDayNumber(dayNumberOf(today) + x);
  }
  // Must come before the next test, which has no upper bound of its own and would take decimal
  // dates for day numbers.
  if (x >= 15830100) {
    return static_cast<std::int32_t>(dayNumber(x / 10000, x / 100 % 100, x % 100));
  }
  if (x >= 2299238) return decimalFromDayNumber(x);
  return 0;
}

}  // namespace orv::calendar
