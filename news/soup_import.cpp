/*
 * Moves waiting messages into area files and records each article in an index. importPackets walks
 * the "areas" file and calls importArea for each accepted area whose message file can be opened;
 * that file is deleted only after importArea succeeds, and "areas" only when no area failed.
 * importArea takes lines from MessageLines, drops most header lines and sends the rest through one
 * output buffer. position and lineCount follow what is kept, not what is read, so they must grow
 * with every line stored.
 */
#include "news/soup_import.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "news/area_names.h"
#include "news/area_rebuild.h"
#include "news/folder_lock.h"
#include "news/header_lines.h"
#include "news/message_lines.h"

namespace news {

namespace fs = std::filesystem;

namespace {

// The header lines the import reads, told apart by their first character; their changed
// forms begin the same way.
enum class Head { Other, Article, From, Subject, Date };

template <std::size_t N>
bool begins(std::string_view line, const char (&prefix)[N]) {
  return line.size() >= N - 1 && std::memcmp(line.data(), prefix, N - 1) == 0;
}

Head headOf(std::string_view line) {
  // Most lines begin with none of the four letters: one test, seldom taken, sends them on.
  static constexpr std::uint64_t kFirst[4] = {1ull << '#', 1ull << ('D' - 64) | 1ull << ('F' - 64) | 1ull << ('S' - 64), 0, 0};
  if (line.empty()) return Head::Other;
  const auto c = static_cast<unsigned char>(line[0]);
  // 'F' is 70, so word 1 and bit 6 are tested. Bytes from 128 up fall in words 2 and 3, which are
  // 0.
  if (!(kFirst[c >> 6] >> (c & 63) & 1)) return Head::Other;
  switch (line[0]) {
    case '#': return begins(line, "#!") ? Head::Article : Head::Other;
    case 'F': return begins(line, "From:") ? Head::From : Head::Other;
    case 'S': return begins(line, "Subject:") ? Head::Subject : Head::Other;
    case 'D': return begins(line, "Date:") ? Head::Date : Head::Other;
    default: return Head::Other;
  }
}

// The fields of an "areas" line: ends at a tab, a blank or the end.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size() && out.size() < 3) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The article being read. Each flag is set by the first line of its kind, so a later one, such as
// a quoted "From:" in the body, leaves the record alone.
struct OpenArticle {
  ARTICLEINDEX record;
  bool hasSender = false, hasSubject = false, hasDate = false;
};

}  // namespace

std::error_code importArea(std::istream& messages, char form, const fs::path& areaFile,
                           const fs::path& indexFile, AreaImport& result, DateMemo* dates) {
  AreaIndex old;
  std::error_code ec;
  // A link in the packet folder could send the appended lines anywhere: such an area is not imported.
  for (const fs::path& p : {areaFile, indexFile, indexFile.parent_path()})
    if (fs::is_symlink(fs::symlink_status(p, ec))) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
  bool indexExists = fs::exists(indexFile, ec);
  if ((indexExists && !fs::is_regular_file(indexFile, ec)) || (fs::exists(areaFile, ec) && !fs::is_regular_file(areaFile, ec)))
    return std::make_error_code(std::errc::is_a_directory);
  // Read before either file is opened for writing, so a damaged index stops the import with
  // nothing appended.
  if (indexExists) {
    if (std::error_code rc = readIndexFile(indexFile, old)) return rc;
  }
  std::uint64_t position = fs::exists(areaFile, ec) ? fs::file_size(areaFile, ec) : 0;
  if (ec) return ec;
  std::ofstream area(areaFile, std::ios::binary | std::ios::app);
  if (!area) return std::make_error_code(std::errc::permission_denied);
  // in and out together keep the old records but need an existing file; trunc creates a missing
  // one. app would not do, since it puts every write at the end, behind the old length.
  std::fstream index(indexFile, std::ios::binary | std::ios::in | std::ios::out | (indexExists ? std::ios::openmode{} : std::ios::trunc));
  if (!index) return std::make_error_code(std::errc::permission_denied);
  // New records overwrite the old longest-subject length.
  index.seekp(static_cast<std::streamoff>(old.records.size() * kIndexRecordSize));

  std::uint32_t longest = old.longestSubject;
  // Starts at 0 in each call, so the records' line numbers count from the first line appended
  // here, while ulOffset counts from the start of the area file.
  std::uint32_t lineCount = 0;
  bool header = false;
  std::optional<OpenArticle> open;
  auto closeArticle = [&] {
    if (!open) return;
    open->record.ulLastLine = lineCount - 1;
    unsigned char bytes[kIndexRecordSize];
    encodeRecord(open->record, bytes);
    index.write(reinterpret_cast<const char*>(bytes), kIndexRecordSize);
    open.reset();
  };

  // The kept lines go out in large writes; the From: and Date: lines in their changed form.
  constexpr std::size_t kWriteSize = std::size_t(1) << 17;
  std::vector<char> out(kWriteSize);
  std::size_t outUsed = 0;
  std::string changed;
  MessageLines source(messages, form);
  std::string_view line;
  DateMemo ownDates;
  if (!dates) dates = &ownDates;
  auto append = [&](std::string_view bytes) {
    if (bytes.empty()) return;
    if (outUsed + bytes.size() > out.size()) {
      area.write(out.data(), static_cast<std::streamsize>(outUsed));
      outUsed = 0;
    }
    if (bytes.size() > out.size()) {
      area.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    } else {
      std::memcpy(out.data() + outUsed, bytes.data(), bytes.size());
      outUsed += bytes.size();
    }
    position += bytes.size();
  };
  while (true) {
    // In a body whose headers are all read, lines matter only as the next "#!" line; the
    // lines that read back as they stand are copied as they come, many at a time.
    if (open && !header && open->hasSender && open->hasSubject && open->hasDate) {
      std::string_view run;
      lineCount += static_cast<std::uint32_t>(source.plainLines(run));
      append(run);
    }
    if (!source.next(line)) break;
    line = trimmed(line);
    const Head head = headOf(line);
    if (head == Head::Article) {
      closeArticle();
      open.emplace();
      open->record.ulFirstLine = lineCount;
      open->record.ulOffset = static_cast<std::uint32_t>(position);
      ++result.articles;
    }
    // header is not asked here: a body line can still supply a missing field, which is why the
    // quick copy above waits for all three flags.
    if (head != Head::Other && open) {
      if (head == Head::From && !open->hasSender) {
        // The extract call gets a copy it can change. line then views changed, which must stay
        // untouched until the line is stored.
        changed.assign(line);
        setSender(open->record, extractSender(changed));
        line = changed;
        open->hasSender = true;
      } else if (head == Head::Subject && !open->hasSubject) {
        setSubject(open->record, extractSubject(line));
        open->record.fRead = 0;
        open->hasSubject = true;
        std::uint32_t len = static_cast<std::uint32_t>(std::strlen(open->record.szSubject));
        if (len > longest) longest = len;
      } else if (head == Head::Date && !open->hasDate) {
        changed.assign(line);
        ArticleDate d = extractDate(changed, dates);
        line = changed;
        open->record.ulDate = d.packed;
        setTime(open->record, d.time);
        open->hasDate = true;
      }
    }
    // Done before the filter below, so the empty line that ends a header is itself kept.
    if (line.empty() || line[0] == ' ' || line[0] == '\t') header = false;
    else if (head == Head::Article) header = true;
    if (header && head == Head::Other) continue;  // in the header only these lines are kept
    if (outUsed + line.size() + 1 > out.size()) {
      area.write(out.data(), static_cast<std::streamsize>(outUsed));
      outUsed = 0;
    }
    std::memcpy(out.data() + outUsed, line.data(), line.size());
    out[outUsed + line.size()] = '\n';
    outUsed += line.size() + 1;
    position += line.size() + 1;
    ++lineCount;
  }
  area.write(out.data(), static_cast<std::streamsize>(outUsed));
  closeArticle();
  // The length follows the last record, so closeArticle has to come first. It is stored low byte
  // first: 300 becomes 44, 1, 0, 0.
  unsigned char len[4];
  for (int i = 0; i < 4; ++i) len[i] = static_cast<unsigned char>(longest >> (8 * i));
  index.write(reinterpret_cast<const char*>(len), 4);
  result.lines = lineCount;
  area.flush();
  index.flush();
  // A failed write stays in the stream's state, so one test after the flushes covers all the
  // writes above.
  if (!area || !index) return std::make_error_code(std::errc::io_error);
  return {};
}

ImportSummary importPackets(const fs::path& soupDir, const StatusFn& status) {
  ImportSummary summary;
  const fs::path areasFile = soupDir / "areas";
  std::error_code ec;
  if (!fs::is_regular_file(areasFile, ec)) return summary;
  const FolderLock lock(soupDir);
  std::ifstream areas(areasFile, std::ios::binary);
  if (!areas) return summary;
  fs::create_directory(soupDir / "headers", ec);

  DateMemo dates;
  std::string line;
  while (readLinePiece(areas, line)) {
    trimLine(line);
    std::vector<std::string> f = fields(line);
    if (f.empty()) continue;
    const std::string& prefix = f[0];
    const std::string name = f.size() > 1 ? f[1] : std::string();
    if (!isSafeAreaName(prefix) || !isSafeAreaName(name)) {
      ++summary.refused;
      status("Area refused, its name is not a plain file name: " + printableName(name.empty() ? prefix : name));
      continue;
    }
    const fs::path messageFile = soupDir / (prefix + ".MSG");
    std::ifstream messages;
    if (fs::is_regular_file(messageFile, ec)) messages.open(messageFile, std::ios::binary);
    if (!messages.is_open()) {
      ++summary.skipped;
      continue;
    }
    status("Adding new messages to: " + name);
    // Comes before importArea, which takes the area file's size and the index as it finds them.
    recoverArea(soupDir / name);
    AreaImport result;
    // fields never gives an empty string, so the first character exists.
    char form = f.size() > 2 ? f[2][0] : 'u';
    if (importArea(messages, form, soupDir / name, soupDir / "headers" / name, result, &dates)) {
      ++summary.failed;
      status("Could not add the messages to: " + name);
      continue;
    }
    messages.close();
    // Deleted area by area, so that a new run after another area's failure does not append these
    // messages again.
    fs::remove(messageFile, ec);
    ++summary.imported;
  }
  status(" ");
  areas.close();
  // If one of three areas fails, "areas" stays; the next run finds the other two message files
  // gone, counts them as skipped and tries the third again. Refused or skipped areas do not hold
  // the deletion back.
  if (summary.failed == 0) summary.areasDeleted = fs::remove(areasFile, ec);
  return summary;
}

}  // namespace news
