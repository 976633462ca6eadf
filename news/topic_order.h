// The topic list's line of an article and its five sort orders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "news/article_index.h"

namespace news {

enum TopicOrder : std::uint32_t { kDateSort = 1, kFileSort = 2, kSenderSort = 3, kTitleSort = 4, kThreadDateSort = 5 };

// Mark, subject padded to `longest`, date (six blanks when none), time and sender.
std::string topicLine(const ARTICLEINDEX& r, std::uint32_t longest);
// Thread date sort first sorts by title unless `current` is already title order, then gives
// every run of exactly equal subjects the date of its first record.
void sortTopics(std::vector<ARTICLEINDEX>& records, TopicOrder order, TopicOrder current);

}  // namespace news
