// Rewriting an area from the reader's records: articles no longer listed are dropped,
// changed subjects are written into their subject lines, and the index follows the
// records' order. The new area and index are written beside the old ones and renamed
// into place.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "news/article_index.h"

namespace news {

// "headers/<name>" beside the area file.
std::filesystem::path indexPathOf(const std::filesystem::path& areaFile);
// Where the new area and index are written before they replace the old ones.
std::filesystem::path areaTempOf(const std::filesystem::path& areaFile);
std::filesystem::path indexTempOf(const std::filesystem::path& areaFile);

// An area whose path has a "crs" folder writes its subjects into "Subj:" lines.
bool isCrsArea(const std::filesystem::path& areaFile);

// On failure (a record pointing past the area's end, a write failing) the old area and
// index stay as they were and nothing is left beside them.
std::error_code rebuildArea(const std::filesystem::path& areaFile, std::vector<ARTICLEINDEX> records);

// Finishes or undoes a rebuild that stopped between its steps: with both new files there,
// they are dropped (the old pair is whole); with only the new index left, the area was
// already renamed and the index follows it.
void recoverArea(const std::filesystem::path& areaFile);

}  // namespace news
