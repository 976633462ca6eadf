// File attributes as the program's searches and tools know them, from Linux facts:
//   ReadOnly  - the user may not write the file, or it is the user's own without its
//               owner write bit
//   Hidden    - the name begins with "."
//   System    - not a regular file or directory (symbolic link, device, pipe, socket);
//               searches leave these out unless asked, so no tool deletes or follows them
//   Directory - a directory
//   Archived  - the file needs backing up: it has no backup mark, or it has changed since
//               it was marked (see archive_mark.h)
#pragma once
#include <cstdint>

namespace platform {

namespace attr {
inline constexpr std::uint32_t Normal = 0x00;
inline constexpr std::uint32_t ReadOnly = 0x01;
inline constexpr std::uint32_t Hidden = 0x02;
inline constexpr std::uint32_t System = 0x04;
inline constexpr std::uint32_t Directory = 0x10;
inline constexpr std::uint32_t Archived = 0x20;
}  // namespace attr

}  // namespace platform
