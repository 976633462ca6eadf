// Years from one date to another with a fraction for the part month.
#pragma once

namespace orv::calendar {

// (m2 - m1)/12 + (y2 - y1), plus (d2 - d1) / (12 * days in month 2) once day d1 is passed,
// or minus (d1 - d2) / (12 * days in the month before month 2) before it; negated when
// date 2 is earlier. 15 March 1950 -> 10 January 2000 = 49 10/12 - 5/372.
long double yearsBetween(unsigned d1, unsigned m1, unsigned y1, unsigned d2, unsigned m2,
                         unsigned y2);

}  // namespace orv::calendar
