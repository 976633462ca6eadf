// The topic list's search: which articles of an area file hold a text, letters matched
// regardless of case.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "news/article_index.h"

namespace news {

inline constexpr int kSearchHits = 500;  // occurrences considered

// Indexes into `records` (in record order, each once) of the articles holding `text`: an
// occurrence belongs to the article with the greatest offset not beyond it. Nullopt when the
// area file cannot be read.
std::optional<std::vector<std::size_t>> searchArticles(const std::filesystem::path& area, const std::string& text,
                                                       const std::vector<ARTICLEINDEX>& records);

}  // namespace news
