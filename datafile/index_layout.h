// Where the indexes lie in the file, shared by the loader and the writer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "datafile/file_records.h"

namespace datafile {

inline std::uint64_t tableIndexStart(std::uint16_t slots) {
  return kFileHeaderSize + std::uint64_t{slots} * kPacketEntrySize;
}
inline std::uint64_t tableIndexEnd(std::uint16_t slots, std::size_t entries) {
  return tableIndexStart(slots) + std::uint64_t{entries} * kTableHeaderSize;
}
// Space an entry holds in the file: live packets and free space alike.
inline bool holdsSpace(const PacketEntry& e) { return e.ulSize > 0; }

}  // namespace datafile
