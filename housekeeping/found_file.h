// One search result and the search kinds. A record lives in its result set's text area
// beside its name; its directory string is shared by every record of that directory.
#pragma once
#include <sys/types.h>

#include <cstdint>

namespace housekeeping {

enum SearchKind : std::uint16_t {
  SEARCH_TEMP = 0,        // possible temporary files
  SEARCH_BACKUP = 1,      // files needing backup
  SEARCH_DUPLICATES = 2,  // every file; duplicates picked out afterwards
};

enum DuplicateMark : std::uint16_t {
  kMarkNone = 0,
  kMarkDuplicate = 1,  // upper list
  kMarkChosen = 2,     // lower list: chosen for deletion
};

enum SameContent : std::uint16_t {
  kContentUnknown = 0,
  kContentUnique = 1,  // no other copy of that name has these bytes
  kContentSame = 2,    // another copy has exactly these bytes (compared byte by byte)
};

struct FOUNDFILE {
  std::int64_t cbFile = 0;          // size in bytes (a Linux file may pass 2 GB)
  const char* pszDir = nullptr;     // "/home/ann/src/", as on disk, ending in "/"
  const char* szName = nullptr;     // the name as on disk, right behind the record
  std::uint16_t fdateLastWrite = 0; // day bits 0-4, month 5-8, years since 1980 9-15
  std::uint16_t ftimeLastWrite = 0; // seconds/2 bits 0-4, minutes 5-10, hours 11-15
  std::uint16_t usMark = kMarkNone;
  std::uint16_t usSame = kContentUnknown;
  char szExt[4] = {' ', 0, 0, 0};   // lower case, or " " when there is none
  std::uint16_t cchName = 0;
  std::uint16_t cchDir = 0;
  // Which file it was, so that deletion acts on that file only.
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t mtimeNs = 0;         // last write, nanoseconds since the epoch
};

// The packed date and time of a moment in local time (dates before 1980 clamp to 1980).
void packFileTime(std::int64_t mtimeNs, std::uint16_t& fdate, std::uint16_t& ftime);

}  // namespace housekeeping
