/*
 * Rewrites an area file and its index as a pair, using two temporary files and two renames.
 * rebuildArea takes the folder lock, lets recoverArea settle an interrupted run, then builds the
 * new text and records in memory before writing anything. The area is renamed before the index,
 * and recoverArea reads from the temporary files left over how far a run came.
 */
#include "news/area_rebuild.h"

#include <cstring>
#include <fstream>

#include "news/folder_lock.h"
#include "news/header_lines.h"
#include "news/replace_file.h"

namespace news {

namespace fs = std::filesystem;

fs::path indexPathOf(const fs::path& areaFile) {
  return areaFile.parent_path() / "headers" / areaFile.filename();
}

fs::path areaTempOf(const fs::path& areaFile) {
  fs::path p = areaFile;
  p += "TemporaryFile";
  return p;
}

fs::path indexTempOf(const fs::path& areaFile) {
  fs::path p = indexPathOf(areaFile);
  p += "TemporaryFile";
  return p;
}

// Only whole folder names count, and not the file's own: "x/crs/a" matches, "x/crs2/a" and "x/crs"
// do not.
bool isCrsArea(const fs::path& areaFile) {
  for (const fs::path& part : areaFile.parent_path())
    if (part == "crs") return true;
  return false;
}

void recoverArea(const fs::path& areaFile) {
  std::error_code ec;
  bool area = fs::exists(areaTempOf(areaFile), ec);
  bool index = fs::exists(indexTempOf(areaFile), ec);
  if (index && !area) {
    renameIntoPlace(indexTempOf(areaFile), indexPathOf(areaFile));
    return;
  }
  // An area file still under its temporary name was never renamed, so the old pair is current and
  // the new files go.
  if (area) fs::remove(areaTempOf(areaFile), ec);
  if (index) fs::remove(indexTempOf(areaFile), ec);
}

std::error_code rebuildArea(const fs::path& areaFile, std::vector<ARTICLEINDEX> records) {
  // Held until return, so recovery, reading and both renames happen under one lock; recoverArea
  // takes none itself.
  const FolderLock lock(areaFile.parent_path());
  recoverArea(areaFile);
  std::error_code ec;
  std::ifstream in;
  if (fs::is_regular_file(areaFile, ec)) in.open(areaFile, std::ios::binary);
  if (!in.is_open()) return std::make_error_code(std::errc::no_such_file_or_directory);
  const bool crs = isCrsArea(areaFile);
  const char* tag = crs ? "Subj:" : "Subject:";
  const std::size_t keep = crs ? 6 : 9;

  std::string out;
  AreaIndex index;
  std::string line;
  for (ARTICLEINDEX r : records) {
    if (r.ulLastLine < r.ulFirstLine) return std::make_error_code(std::errc::illegal_byte_sequence);
    // Reading the area's last line may have set the end-of-file state, which would make later
    // reads fail.
    in.clear();
    in.seekg(static_cast<std::streamoff>(r.ulOffset));
    if (!in) return std::make_error_code(std::errc::illegal_byte_sequence);
    // The seek above needed the old offset; from here the record holds its place in the new text.
    r.ulOffset = static_cast<std::uint32_t>(out.size());
    bool replaced = false;
    for (std::uint64_t n = std::uint64_t(r.ulLastLine) - r.ulFirstLine + 1; n > 0; --n) {
      if (!readLinePiece(in, line)) return std::make_error_code(std::errc::illegal_byte_sequence);
      if (!replaced && line.rfind(tag, 0) == 0) {
        // The tag and the character after it are kept, 8 + 1 or 5 + 1. Only the first matching
        // line of an article changes, so later lines that begin alike stay.
        line = line.substr(0, keep) + r.szSubject;
        replaced = true;
      }
      trimLine(line);
      out += line;
      out += '\n';
    }
    index.longestSubject = std::max<std::uint32_t>(index.longestSubject, static_cast<std::uint32_t>(std::strlen(r.szSubject)));
    index.records.push_back(r);
  }
  in.close();
  std::vector<unsigned char> bytes = encodeIndex(index);
  fs::create_directory(areaFile.parent_path() / "headers", ec);
  if ((ec = writeWholeFile(areaTempOf(areaFile), out))) return ec;
  if ((ec = writeWholeFile(indexTempOf(areaFile), std::string(bytes.begin(), bytes.end())))) {
    // The removal overwrites ec, hence the fixed error code below.
    fs::remove(areaTempOf(areaFile), ec);
    return std::make_error_code(std::errc::io_error);
  }
  // The area first: a stop after it leaves the new index beside, which recoverArea moves on.
  if ((ec = renameIntoPlace(areaTempOf(areaFile), areaFile))) {
    recoverArea(areaFile);
    return ec;
  }
  return renameIntoPlace(indexTempOf(areaFile), indexPathOf(areaFile));
}

}  // namespace news
