// The Disk Manager's requests and replies, and the record the forum reader hands over with
// a rebuild.
#pragma once
#include <cstdint>

#include "news/article_index.h"
#include "news/connect_log.h"

// Codes in the low 16 bits of mp1 of the first user message.
inline constexpr std::uint16_t UC_REBUILD_AREA = 0x101D;   // mp2 a FORUMDATA, taken over
inline constexpr std::uint16_t UC_CONNECT_LOG = 0x1020;    // mp2 the window to answer
inline constexpr std::uint16_t UC_MONTH_SUMMARY = 0x1020;  // to the connect dialog, sent; mp2 a MonthSummary
inline constexpr std::uint16_t UC_LOG_MISSING = 0x1001;    // to the connect dialog, posted
inline constexpr std::uint16_t UC_LOG_EMPTY = 0x1018;      // to the connect dialog, posted
// A message of its own: mp1 a list window, mp2 the item whose first character is blanked.
inline constexpr std::uint32_t UM_UNMARK_ITEM = 0x1116;

namespace news {

// The forum reader's area as it is closed: the Disk Manager rewrites it from the records
// (in the reader's order) and deletes the record. Made with new, never touched again by
// the reader once posted.
struct FORUMDATA {
  char szAreaPath[260] = {};
  std::uint32_t cRecords = 0;
  ARTICLEINDEX* pRecords = nullptr;  // new[], owned
  ~FORUMDATA() { delete[] pRecords; }
};

}  // namespace news
