#include "news/forum_list.h"

#include <algorithm>
#include <cstring>

#include "news/article_index.h"
#include "news/news_paths.h"
#include "pensiro/packet_messages.h"
#include "platform/message_queue.h"
#include "shell/app_context.h"
#include "shell/packet_reading.h"

namespace news {

namespace fs = std::filesystem;

namespace {

bool anyUnread(const fs::path& index) {
  AreaIndex idx;
  if (readIndexFile(index, idx)) return false;
  return std::any_of(idx.records.begin(), idx.records.end(), [](const ARTICLEINDEX& r) { return r.fRead == 0; });
}

std::size_t pairBytes(const ForumEntry& e) { return e.path.size() + 1 + e.display.size() + 1; }

// The packet's bytes, read as the program reads every packet: its size from the index entry,
// a pool block of that size, UM_READ_PACKET into it. Empty when there is none.
std::vector<std::uint8_t> readMailPacket(shell::AppContext& ctx) {
  return shell::readPacketBytes(ctx, kMailPacket, SIZE_MAX).value_or(std::vector<std::uint8_t>{});
}

}  // namespace

std::vector<ForumEntry> buildForumList(const fs::path& soup) {
  std::vector<ForumEntry> out;
  std::error_code ec;
  for (fs::directory_iterator it(soup, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden
    std::error_code e;
    const fs::file_status st = it->symlink_status(e);
    if (e || !fs::is_regular_file(st)) continue;
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) continue;  // read-only
    if (it->file_size(e) == 0 || e) continue;
    // Names keep their case: the folder's file system tells them apart.
    out.push_back({it->path().string(), (anyUnread(soup / "headers" / name) ? "* " : "  ") + name});
  }
  return out;
}

std::size_t forumListBytes(const std::vector<ForumEntry>& forums) {
  std::size_t n = 4 + 1;
  for (const ForumEntry& e : forums) n += pairBytes(e);
  return n;
}

std::vector<ForumEntry> packetForums(std::span<const std::uint8_t> contents, std::size_t room) {
  std::vector<ForumEntry> out;
  std::size_t pos = 0, used = 0;
  auto take = [&](std::string& text) {
    const auto* begin = contents.data() + pos;
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(begin, 0, contents.size() - pos));
    if (!zero) return false;  // runs to the packet's end unterminated
    text.assign(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(zero - begin));
    pos += text.size() + 1;
    return true;
  };
  while (pos < contents.size()) {
    ForumEntry e;
    if (!take(e.path) || e.path.empty() || !take(e.display)) break;
    if (used + pairBytes(e) > room) break;  // the block is full: the rest is left out
    used += pairBytes(e);
    out.push_back(std::move(e));
  }
  return out;
}

FORUMLIST forumListFor(shell::AppContext& ctx) {
  FORUMLIST list;
  if (const std::optional<fs::path> soup = soupFolder()) list.forums = buildForumList(*soup);
  const std::size_t used = forumListBytes(list.forums);
  if (used < kForumListBlock) {
    const std::vector<std::uint8_t> packet = readMailPacket(ctx);
    for (ForumEntry& e : packetForums(packet, kForumListBlock - used)) list.forums.push_back(std::move(e));
  }
  return list;
}

}  // namespace news
