// Domain names of the valuation engine's numbers.
#pragma once
#include <cstdint>

namespace orv::valuation {

using PackedDate = std::uint32_t;  // year << 16 | month << 8 | day; 0 = none
using Bool32 = std::int32_t;       // a BOOL field of a record that crosses threads
using ControlId = std::uint16_t;   // a control of the commuted value dialog

constexpr unsigned dateYear(PackedDate d) { return d >> 16; }
constexpr unsigned dateMonth(PackedDate d) { return (d >> 8) & 0xFFu; }
constexpr unsigned dateDay(PackedDate d) { return d & 0xFFu; }
constexpr PackedDate makeDate(unsigned year, unsigned month, unsigned day) {
  return (PackedDate{year} << 16) | (PackedDate{month} << 8) | PackedDate{day};
}

}  // namespace orv::valuation
