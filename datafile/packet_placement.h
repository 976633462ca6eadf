// Where a new packet goes in the packet index: the best-fitting free space, else the
// end of the file.
//
// Best fit: the free entry (empty name) of the smallest ulSize >= s, the first of equal
// sizes. Spare: the last free entry of size 0, else a new entry after those in use.
// A best fit larger than s leaves its remainder to the spare as free space; without a
// best fit the packet goes into the spare at the append offset.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/file_records.h"

namespace datafile {

struct Placement {
  std::size_t entry = 0;       // the entry that now names the packet
  std::uint32_t offset = 0;    // where its data goes
  bool reusedFreeSpace = false;
};

enum class PlacementRefusal {
  IndexFull,  // a new index entry was needed and every slot is in use
  FileFull,   // the packet would end beyond the 32-bit offset range
};

// Places a packet of `size` bytes named `name` in `entries` (those in use; may grow by one
// up to `slots`). Nothing is changed when the packet is refused. When the index is full
// and only the remainder of a best fit would need a new entry, the packet still takes the
// best fit and the remainder is left undescribed: space is lost, never data.
std::optional<Placement> placePacket(std::vector<PacketEntry>& entries, std::uint16_t slots,
                                     std::string_view name, std::uint32_t size,
                                     std::uint64_t appendOffset, PlacementRefusal* why);

}  // namespace datafile
