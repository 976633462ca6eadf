/*
 * Walks the sorted entries once, comparing each record with the last non-null one before it, so a
 * run of copies is linked pair by pair.
 */
#include "housekeeping/duplicate_rule.h"

#include <atomic>

#include "housekeeping/search_rules.h"

namespace housekeeping {

bool extensionNeedsEqualSize(std::string_view ext) {
  static constexpr std::string_view kSized[] = {" ",   "doc", "txt", "mak", "bmp", "ico", "h",   "c",  "cpp",
                                                "hpp", "obj", "ipf", "ipp", "ndx", "rc",  "res", "me"};
  for (std::string_view e : kSized)
    if (e == ext) return true;
  return false;
}

void applyDuplicateRule(std::vector<FOUNDFILE*>& entries) {
  FOUNDFILE* prev = nullptr;
  std::size_t prevAt = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    FOUNDFILE* cur = entries[i];
    if (!cur) continue;
    if (prev) {
      bool dup = false;
      // For report.txt with sizes 10, 10 and 20, the first two are marked and the third becomes
      // null.
      if (lowerAscii(prev->szName) == lowerAscii(cur->szName))
        dup = !extensionNeedsEqualSize(prev->szExt) || prev->cbFile == cur->cbFile;
      if (dup) {
        prev->usMark = kMarkDuplicate;
        cur->usMark = kMarkDuplicate;
      } else if (prev->usMark == kMarkNone) {
        // A prev already marked by the pair before it stays, even though cur does not match it.
        entries[prevAt] = nullptr;
      }
    }
    prev = cur;
    prevAt = i;
  }
  // The last record has no successor to settle it, so it is dropped here if unmarked.
  if (prev && prev->usMark != kMarkDuplicate) entries[prevAt] = nullptr;
}

}  // namespace housekeeping
