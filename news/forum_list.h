// The forums the reader offers: the area files of the packet folder, each shown with "* "
// when its index holds an unread article, then the pairs of the data file's "E-MAIL" packet.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace shell { struct AppContext; }

namespace news {

inline constexpr std::uint16_t kForumListUnbuilt = 9999;
// The block the list was built in: size and selection words, the pairs, an empty text.
inline constexpr std::size_t kForumListBlock = 6000;
inline constexpr char kMailPacket[] = "E-MAIL";

struct ForumEntry {
  std::string path;     // the area file
  std::string display;  // "* NAME" or "  NAME"
};

struct FORUMLIST {
  std::uint16_t selection = kForumListUnbuilt;  // the forum chosen last
  std::vector<ForumEntry> forums;
};

// Plain files of the folder that are writable, not hidden and not empty, in directory order.
std::vector<ForumEntry> buildForumList(const std::filesystem::path& soup);

// Bytes the entries take in the block, with its 4-byte head and the closing empty text.
std::size_t forumListBytes(const std::vector<ForumEntry>& forums);
// The whole pairs of zero-terminated texts at the start of `contents` (up to an empty path
// text), as long as each fits in `room` bytes of the block; a cut-off text ends them.
std::vector<ForumEntry> packetForums(std::span<const std::uint8_t> contents, std::size_t room);
// The forum command's list: the folder's forums (when SOUPFILES names one) and, in the room
// the block has left, the "E-MAIL" packet read through the Packet Manager.
FORUMLIST forumListFor(shell::AppContext& ctx);

}  // namespace news
