/*
 * Builds the dialog's title texts from the search kind; a kind that is neither temporary nor
 * backup gets the duplicates wording.
 */
#include <cstdio>
#include <string>

#include "housekeeping/dialog/file_tool_dialog.h"

namespace housekeeping {

std::string searchingTitle(SearchKind kind) {
  switch (kind) {
    case SEARCH_TEMP: return "Searching for Temporary Files";
    case SEARCH_BACKUP: return "Searching for Files Needing Backup";
    default: return "Searching for Duplicate Files";
  }
}

std::string foundTitle(SearchKind kind, std::int32_t found, std::uint64_t leftOut) {
  char buf[128];
  const char* f = kind == SEARCH_TEMP ? "%ld Possible Temporary Files"
                  : kind == SEARCH_BACKUP ? "%ld Files Needing Backup"
                                          : "%ld Duplicate Files Found";
  std::snprintf(buf, sizeof buf, f, static_cast<long>(found));
  std::string t = buf;
  // With 12 duplicates found and 3 left out the title reads "12 Duplicate Files Found (3 more
  // files left out: too many)".
  if (leftOut) t += " (" + std::to_string(leftOut) + " more files left out: too many)";
  return t;
}

}  // namespace housekeeping
