// Importing the SOUP packets an outside program leaves in the packet folder: each area's
// messages are appended to the area file, their records to "headers/<area>".
#pragma once
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <system_error>

#include "news/article_index.h"
#include "news/header_lines.h"

namespace news {

using StatusFn = std::function<void(const std::string&)>;

// The message forms of an "areas" line's third field: 'u' ("#! rnews" lines, also when the
// field is missing), 'b'/'B' (each message after a 4-byte big-endian length), 'm' (mailbox:
// each message starts at a "From " line). Any other letter is read as 'u'.
struct AreaImport {
  std::uint32_t articles = 0;
  std::uint32_t lines = 0;
};

// Appends the messages of one message file to an area file and its index (created when
// missing). The index is left as it was when it is damaged (errc::illegal_byte_sequence).
// The areas of one packet share their dates' memo.
std::error_code importArea(std::istream& messages, char form, const std::filesystem::path& areaFile,
                           const std::filesystem::path& indexFile, AreaImport& result, DateMemo* dates = nullptr);

struct ImportSummary {
  int imported = 0;     // areas whose message file was added and deleted
  int skipped = 0;      // message file missing
  int refused = 0;      // unsafe name: message file kept
  int failed = 0;       // area or index could not be written: message file and "areas" kept
  bool areasDeleted = false;
};

// Every area of the waiting packet; status gets "Adding new messages to: NAME" and the
// refusals, then " " at the end.
ImportSummary importPackets(const std::filesystem::path& soupDir, const StatusFn& status);

}  // namespace news
