/*
 * Turns a directory of text sources into the bytes of a data file. Reading comes first: the table
 * manifest and its rate files become table headers with rates, and each packet file is encoded in
 * the form its name calls for. Building then stores these one by one into an empty in-memory file
 * through DataFile, so its checks apply to built files as well. Both stages stop at the first
 * error and return nothing, with the reason in the caller's error string if one was given.
 */
#include "datafile/data_sources.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "datafile/byte_order.h"
#include "datafile/creation_stamp.h"
#include "datafile/data_file.h"
#include "datafile/memory_file.h"

namespace datafile {
namespace {

namespace fs = std::filesystem;

// Gives one field more than there are tabs and keeps empty ones: "a<TAB><TAB>b" gives "a", "" and
// "b", and an empty line gives one empty field. The callers' field counts rely on this.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

// Lines without their line ends; comment lines ("#") and blank lines dropped.
std::vector<std::pair<int, std::string>> contentLines(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::size_t start = 0;
  int no = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    // A last line without a line end still counts as a line.
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(start, nl - start);
    start = nl + 1;
    // Counted before comments and blanks are dropped, so error messages give the line number an
    // editor shows.
    ++no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only a "#" in the first column starts a comment, and a line of spaces is content.
    if (line.empty() || line[0] == '#') continue;
    out.emplace_back(no, std::move(line));
  }
  return out;
}

// The whole text must be the number: "12a" stops after 12 and is rejected, as are an empty field,
// a leading space or plus sign, and a value too large for int.
bool parseInt(const std::string& s, int& v) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// The number has to fit the one byte it is stored in, so 256 is refused, not cut to 0. Returns
// nothing for a bad line; the caller adds the line number.
std::optional<NumberedName> numberedLine(const std::string& line) {
  const auto f = splitTabs(line);
  int n = 0;
  if (f.size() != 2 || !parseInt(f[0], n) || n < 0 || n > 255 || f[1].empty()) return std::nullopt;
  return NumberedName{static_cast<std::uint8_t>(n), f[1]};
}

// The packet name alone decides the format. A failure returns nothing and leaves its reason in
// why, to which the caller adds the file path.
std::optional<Bytes> packetFromSource(const std::string& name, const std::string& text, std::string& why) {
  const auto lines = contentLines(text);
  auto lineError = [&](int no, const std::string& what) {
    why = "line " + std::to_string(no) + ": " + what;
    return std::nullopt;
  };
  if (name == "DECRTYPES") {
    std::vector<std::string> items;
    for (const auto& [no, l] : lines) items.push_back(l);
    if (items.size() != kTableTypes) {
      why = "needs " + std::to_string(kTableTypes) + " type names, has " + std::to_string(items.size());
      return std::nullopt;
    }
    return encodeStringList(items);
  }
  if (name == "NUMSTO250") {
    std::vector<std::string> labels;
    for (const auto& [no, l] : lines) {
      if (l.size() > kNumberLabelWidth - 1) return lineError(no, "label \"" + l + "\" is longer than 3 characters");
      labels.push_back(l);
    }
    if (labels.size() != 250) {
      why = "needs 250 labels, has " + std::to_string(labels.size());
      return std::nullopt;
    }
    return encodeNumberLabels(labels);
  }
  // An empty list is valid here and so is an empty label; only the path must be present.
  if (name == "E-MAIL") {
    StringPairs pairs;
    for (const auto& [no, l] : lines) {
      const auto f = splitTabs(l);
      if (f.size() != 2 || f[0].empty()) return lineError(no, "expected path<TAB>label");
      pairs.emplace_back(f[0], f[1]);
    }
    return encodeStringPairs(pairs);
  }
  // True only when the name starts with "Prov"; whatever follows is not checked.
  const bool prov = name.rfind("Prov", 0) == 0;
  if (name == "Countries" || prov) {
    NumberedList list;
    auto it = lines.begin();
    if (prov) {
      if (it == lines.end()) return lineError(0, "the caption line is missing");
      list.caption = (it++)->second;
    }
    for (; it != lines.end(); ++it) {
      const auto e = numberedLine(it->second);
      if (!e) return lineError(it->first, "expected number<TAB>name, number 0 to 255");
      for (const auto& seen : list.entries)
        if (seen.number == e->number) return lineError(it->first, "number " + std::to_string(e->number) + " twice");
      list.entries.push_back(*e);
    }
    // The numbers 0 to 255 are all different at this point, so there can be 256 of them, one more
    // than the limit.
    if (list.entries.empty() || list.entries.size() > 255) {
      why = "needs 1 to 255 entries";
      return std::nullopt;
    }
    Bytes data = encodeNumberedList(list, prov);
    // Measured after encoding, since the size depends on the length of the names and not just on
    // their count.
    if (data.size() > kMaxPlacePacket) {
      why = std::to_string(data.size()) + " bytes; the most the program reads is " + std::to_string(kMaxPlacePacket);
      return std::nullopt;
    }
    return data;
  }
  why = "no packet of that name is known";
  return std::nullopt;
}

}  // namespace

// Reads the manifest with its rate files first, then the packets directory. Table order follows
// the manifest, packet order the sorted file names.
std::optional<DataSources> readDataSources(const std::string& dir, std::string* error) {
  auto failWith = [&](const std::string& what) {
    if (error) *error = what;
    return std::nullopt;
  };
  DataSources src;
  const fs::path tablesDir = fs::path(dir) / "tables";
  const std::string manifest = (tablesDir / "tables.tsv").string();
  std::string why;
  const auto text = readTextFile(manifest, &why);
  if (!text) return failWith(why);
  const auto lines = contentLines(*text);
  // An empty manifest skips the loop and is reported below as listing no tables.
  for (std::size_t i = 1; i < lines.size(); ++i) {  // the first line names the columns
    const auto& [no, line] = lines[i];
    const std::string where = manifest + ": line " + std::to_string(no) + ": ";
    const auto f = splitTabs(line);
    if (f.size() != 7) return failWith(where + "expected 7 tab-separated fields");
    const std::string &key = f[0], &file = f[1], &sex = f[3], &access = f[4], &created = f[5], &title = f[6];
    int type = 0;
    // The rates packet is named "@" plus the key, so 8 characters make the 9 a packet name may
    // have.
    if (key.empty() || key.size() > 8) return failWith(where + "key must have 1 to 8 characters");
    if (!parseInt(f[2], type) || type < 0 || type >= kTableTypes) return failWith(where + "type must be 0 to 15");
    if (sex != "general" && sex != "male" && sex != "female") return failWith(where + "sex must be general, male or female");
    if (access != "protected" && access != "normal") return failWith(where + "access must be protected or normal");
    if (title.empty() || title.size() > 50) return failWith(where + "title must have 1 to 50 characters");
    int y, mo, d, hh, mm, ss;
    char tail;
    // Exactly 6 conversions means all six numbers were read and nothing follows them; trailing
    // text would fill tail and make 7. This test must stay first, because the variables are unset
    // when fewer were read.
    if (std::sscanf(created.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &hh, &mm, &ss, &tail) != 6 ||
        y < 1980 || mo < 1 || mo > 12 || d < 1 || d > 31 || hh > 23 || mm > 59 || ss > 59)
      return failWith(where + "created must be YYYY-MM-DD HH:MM:SS from 1980");
    SourceTable t;
    t.file = (tablesDir / file).string();
    auto csv = readRateCsv(t.file, &why);
    if (!csv) return failWith(why);
    t.csv = std::move(*csv);
    t.header.setKey(key);
    t.header.setTitle(title);
    t.header.setOrigin("SYSTEM", "altb");
    const CreationStamp stamp = makeCreationStamp(y, mo, d, hh, mm, ss);
    t.header.usCreatedDate = stamp.usDate;
    t.header.usCreatedTime = stamp.usTime;
    // The sex was checked above, so the last case can only be "general".
    t.header.setFlags(type, sex == "male" ? Sex::Male : sex == "female" ? Sex::Female : Sex::General,
                      access == "protected");
    // The ages come from the rate file, not the manifest, so header and rates agree.
    t.header.setAges(t.csv.lowestAge, t.csv.highestAge());
    src.tables.push_back(std::move(t));
  }
  if (src.tables.empty()) return failWith(manifest + ": no tables listed");

  const fs::path packetsDir = fs::path(dir) / "packets";
  std::error_code ec;
  std::vector<fs::path> files;
  // If the directory cannot be opened, the loop runs zero times and ec is set, which is why it is
  // tested afterwards.
  for (const auto& entry : fs::directory_iterator(packetsDir, ec))
    if (entry.is_regular_file() && (entry.path().extension() == ".txt" || entry.path().extension() == ".tsv"))
      files.push_back(entry.path());
  if (ec) return failWith(packetsDir.string() + ": " + ec.message());
  // Directory order is unspecified; sorting makes the same sources give the same file on every
  // system.
  std::sort(files.begin(), files.end());
  // Two files that differ only in extension give the same packet name. They pass here, and
  // storePacket refuses the second.
  for (const fs::path& p : files) {
    const std::string name = p.stem().string();
    if (name.empty() || name.size() > 9) return failWith(p.string() + ": a packet name has 1 to 9 characters");
    const auto body = readTextFile(p.string(), &why);
    if (!body) return failWith(why);
    auto data = packetFromSource(name, *body, why);
    if (!data) return failWith(p.string() + ": " + why);
    src.packets.push_back({name, std::move(*data)});
  }
  return src;
}

// The image ends where the table index will begin; storing the first table extends it.
Bytes emptyDataFileImage(std::uint16_t packetSlots) {
  Bytes image(kFileHeaderSize + std::size_t{packetSlots} * kPacketEntrySize, 0);
  FileHeader h;
  h.usPacketSlots = packetSlots;
  encodeFileHeader(h, image.data());
  return image;
}

std::optional<Bytes> buildDataFileImage(const DataSources& sources, std::uint16_t packetSlots, std::string* error) {
  auto owned = std::make_unique<MemoryFile>(emptyDataFileImage(packetSlots));
  // Ownership moves into the DataFile on the next line; this pointer stays valid only as long as
  // that object lives, and is kept to fetch the finished bytes.
  MemoryFile* mem = owned.get();
  DataFile file(std::move(owned));
  auto failWith = [&](const std::string& what) {
    if (error) *error = what;
    return std::nullopt;
  };
  // Has to come before storing, because the store methods refuse a file that is not loaded.
  if (file.load().failed) return failWith("the empty file does not load");
  // Each table is stored before the next is checked, so a key listed twice is refused at its
  // second use.
  for (const SourceTable& t : sources.tables) {
    AddResult add = file.addTable(t.header, t.csv.rates);
    if (add.code != 0) return failWith(t.file + ": table " + std::string(t.header.key()) + " refused: " + add.detail);
    const StoreResult s = file.storeTable(*add.pending);
    // A refusal carries a box. A failed reload after a good write may not, and then the reload's
    // detail is reported.
    if (s.code != 0 || s.reload.failed)
      return failWith(t.file + ": " + (s.box ? s.box->text : s.reload.detail) + " " + s.detail);
  }
  for (const SourcePacket& p : sources.packets) {
    const StoreResult s = file.storePacket(p.name, p.data);
    if (s.code != 0 || s.reload.failed)
      return failWith("packet " + p.name + ": " + (s.box ? s.box->text : s.reload.detail) + " " + s.detail);
  }
  return mem->bytes();
}

}  // namespace datafile
