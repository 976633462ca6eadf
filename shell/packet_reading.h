// Reading a data packet from another thread: its size from the Packet Manager's index entry,
// a pool block of that size, UM_READ_PACKET into it. The Packet Manager copies the whole
// packet, so the block is never smaller than the packet.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/app_context.h"

namespace shell {

// The packet's bytes; none when there is no Packet Manager, no such packet, an empty one,
// one larger than `limit`, or the read fails.
std::optional<std::vector<std::uint8_t>> readPacketBytes(AppContext& ctx, const char* name,
                                                         std::size_t limit);

}  // namespace shell
