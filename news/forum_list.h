// The forums the reader offers: the area files of the packet folder, each shown with "* "
// when its index holds an unread article.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace news {

inline constexpr std::uint16_t kForumListUnbuilt = 9999;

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

}  // namespace news
