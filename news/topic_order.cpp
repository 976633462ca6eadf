/*
 * Formats an article as a line of fixed columns and sorts article records in five ways. The
 * comparisons build on each other: title and sender fall back to date, and the thread order falls
 * back to title. The sorts are stable, so records that compare equal keep their previous order.
 */
#include "news/topic_order.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "pensirolib.h"

namespace news {

namespace {

std::string upper(const char* s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Times are compared as text and decide only between equal dates.
int byDate(const ARTICLEINDEX& a, const ARTICLEINDEX& b) {
  if (a.ulDate != b.ulDate) return a.ulDate < b.ulDate ? -1 : 1;
  return std::strcmp(a.szTime, b.szTime);
}

// Subjects that differ only in case count as equal here and are ordered by date.
int byTitle(const ARTICLEINDEX& a, const ARTICLEINDEX& b) {
  if (const int c = upper(a.szSubject).compare(upper(b.szSubject))) return c;
  return byDate(a, b);
}

}  // namespace

std::string topicLine(const ARTICLEINDEX& r, std::uint32_t longest) {
  char date[32] = "      ";
  if (ishdat(r.ulDate)) {
    char buf[32] = {};
    strdath12(r.ulDate, buf);
    // Cuts or pads the date to exactly six characters, the width of the blanks used when there is
    // no valid date.
    std::snprintf(date, sizeof date, "%-6.6s", buf);
  }
  std::string subject = r.szSubject;
  if (subject.size() < longest) subject.append(longest - subject.size(), ' ');
  // The time is padded to five characters; the min keeps the unsigned subtraction from wrapping
  // when it is longer.
  return std::string(r.fRead ? " " : "*") + " " + subject + " " + date + "  " + r.szTime + std::string(5 - std::min<std::size_t>(5, std::strlen(r.szTime)), ' ') + "  " + r.szSender;
}

void sortTopics(std::vector<ARTICLEINDEX>& records, TopicOrder order, TopicOrder current) {
  auto sortBy = [&](auto less) { std::stable_sort(records.begin(), records.end(), less); };
  switch (order) {
    case kDateSort: sortBy([](const auto& a, const auto& b) { return byDate(a, b) < 0; }); return;
    case kFileSort: sortBy([](const auto& a, const auto& b) { return a.ulOffset < b.ulOffset; }); return;
    case kSenderSort:
      sortBy([](const auto& a, const auto& b) {
        if (const int c = std::strcmp(a.szSender, b.szSender)) return c < 0;
        return byDate(a, b) < 0;
      });
      return;
    case kTitleSort: sortBy([](const auto& a, const auto& b) { return byTitle(a, b) < 0; }); return;
    case kThreadDateSort: {
      // Title order puts equal subjects side by side with the earliest first, so a run's first
      // record dates the whole thread. Two equal subjects dated 20 and 25 both get 20 and stay
      // together in the final sort.
      if (current != kTitleSort) sortTopics(records, kTitleSort, current);
      std::uint32_t thread = 0;
      for (std::size_t i = 0; i < records.size(); ++i) {
        if (i == 0 || std::strcmp(records[i].szSubject, records[i - 1].szSubject) != 0) thread = records[i].ulDate;
        records[i].ulThreadDate = thread;
      }
      sortBy([](const auto& a, const auto& b) {
        if (a.ulThreadDate != b.ulThreadDate) return a.ulThreadDate < b.ulThreadDate;
        return byTitle(a, b) < 0;
      });
      return;
    }
  }
}

}  // namespace news
