/*
 * Counts whole months as twelfths of a year, then corrects by days; swapping the dates only
 * changes the sign.
 */
#include "calendar/years_between.h"

#include "calendar/day_number.h"

namespace orv::calendar {

long double yearsBetween(unsigned d1, unsigned m1, unsigned y1, unsigned d2, unsigned m2,
                         unsigned y2) {
  bool earlier = y2 != y1 ? y2 < y1 : (m2 != m1 ? m2 < m1 : d2 < d1);
  if (earlier) return -yearsBetween(d2, m2, y2, d1, m1, y1);
  // The casts precede the subtractions because March to January would wrap round in unsigned
  // arithmetic.
  long double x = (static_cast<long double>(m2) - m1) / 12 + (static_cast<long double>(y2) - y1);
  if (d2 > d1) return x + static_cast<long double>(d2 - d1) / (12.0L * daysInMonth(m2, y2));
  if (d2 < d1) return x - static_cast<long double>(d1 - d2) / (12.0L * daysInLastMonth(m2, y2));
  return x;
}

}  // namespace orv::calendar
