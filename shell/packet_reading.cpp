/*
 * Asks the Packet Manager for the packet's entry, reads the packet into a pool block of the size
 * found there and hands back a copy, so the block never leaves this function.
 */
#include "shell/packet_reading.h"

#include <cstring>

#include "pensiro/packet_messages.h"
#include "platform/message_queue.h"

namespace shell {

using namespace platform;

std::optional<std::vector<std::uint8_t>> readPacketBytes(AppContext& ctx, const char* name,
                                                         std::size_t limit) {
  const WindowHandle pm = ctx.manager(Manager::Packet);
  std::uint8_t entry[18] = {};
  if (!pm || !name || !sendMessage(pm, UM_FIND_PACKET, mpFromPtr(name), mpFromPtr(entry))) return std::nullopt;
  std::uint32_t size = 0;
  // The size is stored low byte first in bytes 14 to 17: 10 27 00 00 gives 0x2710, or 10000.
  for (int i = 0; i < 4; ++i) size |= std::uint32_t(entry[14 + i]) << (8 * i);
  if (size == 0 || size > limit) return std::nullopt;
  auto* block = static_cast<std::uint8_t*>(poolAllocate(ctx, size));
  if (!block) return std::nullopt;
  std::memset(block, 0, size);
  std::optional<std::vector<std::uint8_t>> out;
  if (sendMessage(pm, UM_READ_PACKET, mpFromPtr(name), mpFromPtr(block)) == 0) out.emplace(block, block + size);
  poolFree(ctx, block, size);
  return out;
}

}  // namespace shell
