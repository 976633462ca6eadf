/*
 * Chooses an index entry and file offset for a packet, updating the index but writing no data. One
 * scan finds both the best fit and the spare, and either refusal comes before the first change to
 * the entries.
 */
#include "datafile/packet_placement.h"

#include <cstdint>

namespace datafile {

std::optional<Placement> placePacket(std::vector<PacketEntry>& entries, std::uint16_t slots,
                                     std::string_view name, std::uint32_t size,
                                     std::uint64_t appendOffset, PlacementRefusal* why) {
  std::optional<std::size_t> best, spare;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PacketEntry& e = entries[i];
    if (!e.isFree()) continue;
    // The strict comparison keeps the first of equal sizes.
    if (e.ulSize >= size && (!best || e.ulSize < entries[*best].ulSize)) best = i;
    if (e.ulSize == 0) spare = i;
  }
  // An empty packet is placed like any other, but never into a spare it would then be.
  if (best && size == 0 && entries[*best].ulSize == 0) best.reset();

  const bool roomForNew = entries.size() < slots;
  auto refuse = [&](PlacementRefusal r) {
    if (why) *why = r;
    return std::nullopt;
  };

  Placement p;
  if (best) {
    PacketEntry& fit = entries[*best];
    const std::uint32_t rest = fit.ulSize - size;
    p.entry = *best;
    p.offset = fit.ulOffset;
    p.reusedFreeSpace = true;
    // Placing 30 bytes in free space of 50 at offset 1000 leaves 20 free at 1030.
    if (rest > 0 && (spare || roomForNew)) {
      PacketEntry remainder;
      remainder.ulOffset = fit.ulOffset + size;
      remainder.ulSize = rest;
      if (spare) {
        entries[*spare] = remainder;
      } else {
        // push_back may move the entries and leave `fit` dangling, so `p` is filled beforehand and
        // the entry is looked up again below.
        entries.push_back(remainder);
      }
    }
  } else {
    // Checked in 64 bits, before the offset is narrowed.
    if (appendOffset + size > UINT32_MAX) return refuse(PlacementRefusal::FileFull);
    if (spare) {
      p.entry = *spare;
    } else if (roomForNew) {
      entries.emplace_back();
      p.entry = entries.size() - 1;
    } else {
      return refuse(PlacementRefusal::IndexFull);
    }
    p.offset = static_cast<std::uint32_t>(appendOffset);
    entries[p.entry].ulOffset = p.offset;
  }
  PacketEntry& e = entries[p.entry];
  e.setName(name);
  e.ulSize = size;
  return p;
}

}  // namespace datafile
