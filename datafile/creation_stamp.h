// Creation date and time of a table header: days since 1 January 1980, and 2-second
// units since midnight (hour*1800 + minute*30 + second/2); 23:59:59 is 43199.
#pragma once
#include <cstdint>

namespace datafile {

struct CreationStamp {
  std::uint16_t usDate = 0;
  std::uint16_t usTime = 0;
};

// Dates before 1980 give day 0; dates past the 16-bit range give 65535.
CreationStamp makeCreationStamp(int year, int month, int day, int hour, int minute, int second);
// The local date and time now; PENSIRO_TODAY=YYYY-MM-DD replaces the date for repeatable runs
// (read by the calendar library, with its rule).
CreationStamp currentCreationStamp();
// The calendar date of a stamp's day number.
void stampDate(std::uint16_t usDate, int& year, int& month, int& day);

}  // namespace datafile
