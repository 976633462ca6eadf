/*
 * Reads the whole area file into memory, finds the text in it and maps the places found back to
 * articles by their offsets. Text and file go through the same normalisation first, so the search
 * compares like with like.
 */
#include "news/topic_search.h"

#include <fstream>
#include <iterator>

#include "pensirolib.h"

namespace news {

std::optional<std::vector<std::size_t>> searchArticles(const std::filesystem::path& area, const std::string& text,
                                                       const std::vector<ARTICLEINDEX>& records) {
  std::ifstream in(area, std::ios::binary);
  if (!in) return std::nullopt;
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The search routines take 32-bit lengths, so a larger file is refused as unreadable.
  if (body.size() > 0xFFFFFFFFu) return std::nullopt;
  std::string key = text;
  NormalizeMem(key.data(), static_cast<std::uint32_t>(key.size()));
  NormalizeMem(body.data(), static_cast<std::uint32_t>(body.size()));
  std::vector<std::int32_t> hits(kSearchHits);
  const std::int32_t n = MemSearch(key.c_str(), body.data(), static_cast<std::uint32_t>(body.size()), kSearchHits, hits.data());
  // One flag per record: several hits in an article count once, and the result comes out in record
  // order.
  std::vector<bool> chosen(records.size());
  for (std::int32_t h = 0; h < n; ++h) {
    const auto at = static_cast<std::uint32_t>(hits[static_cast<std::size_t>(h)]);
    std::size_t best = records.size();
    // Looks at all records because they may be in any sort order. With offsets 0, 100 and 250, a
    // hit at 180 goes to the article at 100.
    for (std::size_t i = 0; i < records.size(); ++i)
      if (records[i].ulOffset <= at && (best == records.size() || records[i].ulOffset > records[best].ulOffset)) best = i;
    if (best < records.size()) chosen[best] = true;
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < chosen.size(); ++i)
    if (chosen[i]) out.push_back(i);
  return out;
}

}  // namespace news
