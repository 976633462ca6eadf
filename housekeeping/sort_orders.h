// The four orders of a result set's pointer array. Names and folders compare without
// letter case first, then byte by byte, so the order is total and does not depend on the
// order the threads produced the records in. A null entry sorts after every record.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "housekeeping/found_file.h"

namespace housekeeping {

enum class SortOrder {
  ByLocation,     // folder, name
  ByExtension,    // extension, name, folder
  ByName,         // name, folder
  ByNameAndSize,  // name, size (smaller first), folder
};

bool sortsBefore(SortOrder order, const FOUNDFILE* a, const FOUNDFILE* b);

// In place; tests the cancel flag before each range is partitioned and, when it is set,
// stops leaving the array partly ordered. False when it stopped early.
bool sortEntries(std::vector<FOUNDFILE*>& entries, SortOrder order, const std::atomic<std::int32_t>& cancel);

}  // namespace housekeeping
