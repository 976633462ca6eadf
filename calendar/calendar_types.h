// The three forms a date travels in, and the unpacked civil date used inside the library.
#pragma once
#include <cstdint>

namespace orv::calendar {

using PackedDate = std::uint32_t;  // year << 16 | month << 8 | day
using JulianDay = std::int32_t;    // astronomical day number: 1 January 2000 is 2451545
using DecimalDate = std::int32_t;  // year * 10000 + month * 100 + day

struct CivilDate {
  std::int64_t year;
  std::int64_t month;  // 1-12 once normalised
  std::int64_t day;
};

constexpr unsigned packedYear(PackedDate p) { return p >> 16; }
constexpr unsigned packedMonth(PackedDate p) { return (p >> 8) & 0xFFu; }
constexpr unsigned packedDay(PackedDate p) { return p & 0xFFu; }

// Only for parts that fit their fields (year 0-65535, month and day 0-255).
constexpr PackedDate pack(unsigned year, unsigned month, unsigned day) {
  return (PackedDate{year} << 16) | (PackedDate{month} << 8) | PackedDate{day};
}

}  // namespace orv::calendar
