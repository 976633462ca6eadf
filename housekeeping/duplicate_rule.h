// The duplicate rule, on an array sorted by name and size: two files of one name are
// duplicates when their extension says the name alone tells (programs, archives ...), or,
// for the extensions of sources and documents, when their sizes are equal too. Both are
// marked; a record marked by no pair leaves the array (its entry becomes null).
#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "housekeeping/found_file.h"

namespace housekeeping {

bool extensionNeedsEqualSize(std::string_view ext);
void applyDuplicateRule(std::vector<FOUNDFILE*>& entries);

// For the marked records: compares the content of every copy of one name (a fast hash
// first, then byte by byte) and sets usSame. Stops early once cancel is set.
void compareDuplicateContents(std::vector<FOUNDFILE*>& entries, const std::atomic<std::int32_t>& cancel);

}  // namespace housekeeping
