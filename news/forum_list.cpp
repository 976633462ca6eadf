#include "news/forum_list.h"

#include <algorithm>

#include "news/article_index.h"

namespace news {

namespace fs = std::filesystem;

namespace {

bool anyUnread(const fs::path& index) {
  AreaIndex idx;
  if (readIndexFile(index, idx)) return false;
  return std::any_of(idx.records.begin(), idx.records.end(), [](const ARTICLEINDEX& r) { return r.fRead == 0; });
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

}  // namespace news
