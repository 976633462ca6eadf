// The new article headers an outside program leaves in "titles/": "titles/areas" names
// the groups (prefix and name), "titles/<prefix>.IDX" holds one line per article.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace news {

inline constexpr std::size_t kMaxReviewGroups = 500;
inline constexpr std::size_t kMaxReviewItems = 20000;  // group lines included

struct HeaderArticle {
  std::uint32_t number = 0;
  std::string text;  // five blanks and the subject
};

struct HeaderGroup {
  std::string name;
  std::vector<HeaderArticle> articles;  // sorted by text, case-insensitively
  std::uint32_t highest = 0;            // the highest article number listed
};

// An article line: the subject from its second character to its first tab (a leading
// "RE: " or "RE:" in the first four characters dropped), the number in its last field.
HeaderArticle parseHeaderLine(const std::string& line);

struct HeaderReview {
  std::vector<HeaderGroup> groups;
  bool truncated = false;  // more groups or lines than the review holds
};

// Groups whose ".IDX" file is missing, or whose prefix is not a plain name, are skipped.
HeaderReview readHeaderFiles(const std::filesystem::path& soupDir);

}  // namespace news
