/*
 * Loads the packet and table indexes into memory, checks their counts and byte ranges, and then
 * answers look-ups from those copies. The file is read again only for packet contents and rates.
 * load must succeed before the look-ups can find anything, and each load replaces what the one
 * before it held. As part of loading, checkRates records the tables whose stored rates cannot be
 * used, and readRateColumn consults that record. All requests share one file position, so every
 * read is preceded by its own seek.
 */
#include "datafile/data_file.h"

#include <algorithm>

#include "datafile/byte_order.h"
#include "datafile/index_layout.h"
#include "datafile/rate_columns.h"

namespace datafile {
namespace {

constexpr char kFatalPackets[] = "Fatal Error  -  Unable to load packet information!";
constexpr char kFatalTables[] = "Fatal Error  -  Unable to load datafile decrement information!";

std::string at(std::uint64_t offset) { return " (offset " + std::to_string(offset) + ")"; }

}  // namespace

// At least 240 table headers are allowed for (250 - 10), so a file with 30 tables still keeps its
// appended packets clear of the space for the other 210.
std::uint64_t dataAreaStart(std::uint16_t packetSlots, std::uint16_t tableEntries) {
  return tableIndexEnd(packetSlots, std::max<std::size_t>(tableEntries, kMaxTableHeaders));
}

DataFile::DataFile(std::unique_ptr<FileIo> file, std::function<CreationStamp()> clock)
    : file_(std::move(file)), clock_(std::move(clock)) {}

// Empties the indexes as well as building the result, so after a failed reload no look-up can
// answer from the earlier contents. Every failing step of load returns through here.
LoadResult DataFile::fail(int step, std::string first, std::string second, std::string detail) {
  loaded_ = false;
  header_ = {};
  unusable_.clear();
  packets_.clear();
  tables_.clear();
  LoadResult r;
  r.code = 1;
  r.failed = true;
  r.step = step;
  r.boxes = {{std::string(kBoxTitle), std::move(first)}, {std::string(kBoxTitle), std::move(second)}};
  r.detail = "step " + std::to_string(step) + ": " + std::move(detail);
  return r;
}

// The checks run on local copies, and the members are assigned only once the last one has passed.
// Each failure carries its step number and, where a field is at fault, that field's file offset.
LoadResult DataFile::load() {
  loaded_ = false;
  if (!file_->seek(0))
    return fail(1, "Unable to move file pointer to beginning of file!", kFatalPackets,
                "positioning to the beginning failed" + at(0));

  std::uint8_t hb[kFileHeaderSize];
  const auto got = file_->read(hb);
  if (!got) return fail(2, "Unable to read file header structure!", kFatalPackets, "read error" + at(0));
  if (*got < kFileHeaderSize)
    return fail(2, "Unable to read file header structure!", kFatalPackets,
                "the file holds " + std::to_string(*got) + " bytes, the header needs 12" + at(0));
  const FileHeader h = decodeFileHeader(hb);

  const auto size = file_->size();
  if (!size) return fail(3, "Unable to determine file size!", kFatalPackets, "size query failed");

  if (!file_->seek(kFileHeaderSize))
    return fail(4, "Unable to position file pointer to start of packet information!", kFatalPackets,
                "positioning failed" + at(kFileHeaderSize));

  constexpr char kReadPackets[] = "Unable to read packet structures!";
  // The slot count fixes where the table index starts, so more entries than slots would make the
  // two indexes run into each other.
  if (h.usPacketEntries > h.usPacketSlots)
    return fail(6, kReadPackets, kFatalPackets,
                "usPacketEntries " + std::to_string(h.usPacketEntries) + " exceeds usPacketSlots " +
                    std::to_string(h.usPacketSlots) + at(2));
  // Never ask for more than the file holds: a hostile count does not size a buffer.
  const std::size_t wantP = std::size_t{h.usPacketEntries} * kPacketEntrySize;
  std::vector<std::uint8_t> pb(std::min<std::uint64_t>(wantP, *size > kFileHeaderSize ? *size - kFileHeaderSize : 0));
  const auto gotP = file_->read(pb);
  // The comparison is with wantP, not with the buffer's size: in a truncated file the buffer was
  // cut to fit and may be filled completely while entries are still missing.
  if (!gotP || *gotP < wantP)
    return fail(6, kReadPackets, kFatalPackets,
                "the packet index needs " + std::to_string(wantP) + " bytes, " +
                    (gotP ? std::to_string(*gotP) + " could be read" : std::string("read error")) +
                    at(kFileHeaderSize));
  std::vector<PacketEntry> packets(h.usPacketEntries);
  std::size_t livePackets = 0;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    packets[i] = decodePacketEntry(pb.data() + i * kPacketEntrySize);
    const std::uint64_t off = kFileHeaderSize + i * kPacketEntrySize;
    if (auto why = checkPacketName(packets[i]))
      return fail(6, kReadPackets, kFatalPackets, "packet entry " + std::to_string(i) + ": " + *why + at(off));
    if (!packets[i].isFree()) ++livePackets;
  }
  if (livePackets != h.usLivePackets)
    return fail(6, kReadPackets, kFatalPackets,
                "usLivePackets " + std::to_string(h.usLivePackets) + " but " + std::to_string(livePackets) +
                    " entries are live" + at(4));
  // Packet data must lie after both indexes, inside the file, and apart from each other.
  const std::uint64_t indexEnd = tableIndexEnd(h.usPacketSlots, h.usTableEntries);
  // Holds entry numbers, not entries, so that sorting by offset leaves the index order alone and
  // messages can still name the entry.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    const PacketEntry& e = packets[i];
    if (!holdsSpace(e)) continue;
    const std::uint64_t off = kFileHeaderSize + i * kPacketEntrySize;
    const std::string what = "packet entry " + std::to_string(i) +
                             (e.isFree() ? std::string(" (free)") : " \"" + std::string(e.name()) + "\"");
    if (e.ulOffset < indexEnd)
      return fail(6, kReadPackets, kFatalPackets,
                  what + ": data at " + std::to_string(e.ulOffset) + " lies inside the indexes, which end at " +
                      std::to_string(indexEnd) + at(off + 10));
    // Widened to 64 bits because offset plus size of two 32-bit fields could wrap round and appear
    // to lie inside the file.
    if (std::uint64_t{e.ulOffset} + e.ulSize > *size)
      return fail(6, kReadPackets, kFatalPackets,
                  what + ": " + std::to_string(e.ulSize) + " bytes at " + std::to_string(e.ulOffset) +
                      " run past the end of the file (" + std::to_string(*size) + " bytes)" + at(off + 14));
    order.push_back(i);
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return packets[a].ulOffset < packets[b].ulOffset; });
  // Once sorted, comparing neighbours is enough: if any two ranges overlap, some adjacent pair
  // does too. Touching is allowed, so after 300 bytes at 5000 the next packet may start at 5300
  // but not at 5299.
  for (std::size_t k = 1; k < order.size(); ++k) {
    const PacketEntry& prev = packets[order[k - 1]];
    const PacketEntry& cur = packets[order[k]];
    if (std::uint64_t{prev.ulOffset} + prev.ulSize > cur.ulOffset)
      return fail(6, kReadPackets, kFatalPackets,
                  "packet entries " + std::to_string(order[k - 1]) + " and " + std::to_string(order[k]) +
                      " overlap at " + std::to_string(cur.ulOffset) +
                      at(kFileHeaderSize + order[k] * kPacketEntrySize + 10));
  }

  // The start follows from the number of slots, not of entries, so packet slots not in use are
  // skipped.
  const std::uint64_t tStart = tableIndexStart(h.usPacketSlots);
  if (!file_->seek(tStart))
    return fail(7, "Unable to position file pointer to start of decrement table information!", kFatalPackets,
                "positioning failed" + at(tStart));

  constexpr char kReadTables[] = "Unable to read datafile decrement structures!";
  const std::size_t wantT = std::size_t{h.usTableEntries} * kTableHeaderSize;
  std::vector<std::uint8_t> tb(std::min<std::uint64_t>(wantT, *size > tStart ? *size - tStart : 0));
  const auto gotT = file_->read(tb);
  if (!gotT || *gotT < wantT)
    return fail(9, kReadTables, kFatalTables,
                "the table index needs " + std::to_string(wantT) + " bytes, " +
                    (gotT ? std::to_string(*gotT) + " could be read" : std::string("read error")) + at(tStart));
  std::vector<TableHeader> tables(h.usTableEntries);
  std::size_t liveTables = 0;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    tables[i] = decodeTableHeader(tb.data() + i * kTableHeaderSize);
    // Free headers are neither counted nor checked, so whatever they still contain cannot make the
    // load fail.
    if (tables[i].isFree()) continue;
    ++liveTables;
    if (auto why = checkTableHeader(tables[i]))
      return fail(9, kReadTables, kFatalTables,
                  "table header " + std::to_string(i) + ": " + *why + at(tStart + i * kTableHeaderSize));
  }
  if (liveTables != h.usLiveTables)
    return fail(9, kReadTables, kFatalTables,
                "usLiveTables " + std::to_string(h.usLiveTables) + " but " + std::to_string(liveTables) +
                    " headers are live" + at(10));

  header_ = h;
  packets_ = std::move(packets);
  tables_ = std::move(tables);
  fileSize_ = *size;
  // Must follow the three moves above, since it looks up tables and packets in the members.
  checkRates();
  appendOffset_ = std::max<std::uint64_t>(fileSize_, dataAreaStart(h.usPacketSlots, h.usTableEntries));
  loaded_ = true;
  LoadResult r;
  // Code 1 with failed false means a sound file without live tables; callers need failed to tell
  // this from a load that went wrong.
  r.code = header_.usLiveTables == 0 ? 1 : 0;
  return r;
}

// A table with bad rates does not fail the load. It is only noted by key with the reason, and the
// other tables stay usable.
void DataFile::checkRates() {
  unusable_.clear();
  for (const TableHeader& t : tables_) {
    if (t.isFree()) continue;
    const auto packet = findPacket(ratesPacketName(t.key()));
    const std::size_t n = static_cast<std::size_t>(t.ages());
    // Four columns of n doubles take 4 * 8 = 32 bytes for each age.
    if (!packet || packet->ulSize != n * 32) continue;  // the look-up answers these itself
    std::vector<std::uint8_t> raw(packet->ulSize);
    const bool read = file_->seek(packet->ulOffset) && file_->read(raw) == raw.size();
    if (!read) {
      unusable_.emplace(std::string(t.key()), "its rates cannot be read");
      continue;
    }
    std::vector<double> columns(4 * n);
    for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = getF64(raw.data() + 8 * k);
    if (auto why = unusableRates(columns, t.lowestAge(), tableTypeIsProbability(t.type())))
      unusable_.emplace(std::string(t.key()), std::move(*why));
  }
}

std::optional<std::string> DataFile::unusableReason(std::string_view key) const {
  const auto it = unusable_.find(key);
  if (it == unusable_.end()) return std::nullopt;
  return it->second;
}

// The clock is read once, so both tables carry the same stamp. Each covers the single age 20 and
// therefore has one rate.
std::vector<PendingTable> DataFile::builtInTables() const {
  const CreationStamp now = clock_();
  std::vector<PendingTable> out;
  // The rates must both be written as doubles: the braced list needs two tuples of the same type.
  for (const auto& [key, title, rate] :
       {std::tuple{"ZERTAB", "A table where all of the rates are zero", 0.0},
        std::tuple{"ONETAB", "A table where all of the rates are ones", 1.0}}) {
    PendingTable t;
    t.header.setKey(key);
    t.header.setTitle(title);
    t.header.setOrigin("SYSTEM", "altb");
    t.header.usCreatedDate = now.usDate;
    t.header.usCreatedTime = now.usTime;
    t.header.bFlags = 0x80;
    t.header.setAges(20, 20);
    const double q[1] = {rate};
    t.columns = computeRateColumns(q);
    out.push_back(std::move(t));
  }
  return out;
}

// The result is that of the first load, so its code remains 1 even when both tables were then
// stored; the outcome of each store is found only in stores.
LoadResult DataFile::loadAndCreateBuiltIns(std::vector<StoreResult>* stores) {
  LoadResult r = load();
  if (r.failed || header_.usLiveTables != 0) return r;
  for (const PendingTable& t : builtInTables()) {
    // The first element of columns is the whole q column here, because the table has one age.
    const std::span<const double> q(t.columns.data(), 1);
    AddResult add = addTable(t.header, q);
    if (add.code != 0) continue;
    StoreResult s = storeTable(*add.pending);
    // A refused table is skipped, but a failed store or reload ends the loop, as a failed reload
    // has emptied the indexes.
    const bool stop = s.code != 0 || s.reload.failed;
    if (stores) stores->push_back(s);
    if (stop) break;
  }
  return r;
}

std::vector<TableHeader> DataFile::listTables() const {
  std::vector<TableHeader> out;
  for (const TableHeader& t : tables_)
    if (!t.isFree()) out.push_back(t);
  return out;
}

std::optional<TableHeader> DataFile::findTable(std::string_view key) const {
  if (key.empty()) return std::nullopt;
  for (const TableHeader& t : tables_)
    if (t.key() == key) return t;
  return std::nullopt;
}

std::optional<PacketEntry> DataFile::findPacket(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  for (const PacketEntry& e : packets_)
    if (e.name() == name) return e;
  return std::nullopt;
}

// The code starts at 1, for a packet not found, and becomes 0 only after a full read. A short read
// clears the data, so the caller never gets part of a packet.
PacketRead DataFile::readPacket(std::string_view name) {
  PacketRead r;
  const auto e = findPacket(name);
  if (!e) return r;
  if (!file_->seek(e->ulOffset)) {
    r.code = 2;
    r.box = ErrorBox{std::string(kBoxTitle), "Unable to move file pointer to beginning of requested data!"};
    return r;
  }
  r.data.resize(e->ulSize);
  const auto got = file_->read(r.data);
  if (!got || *got < r.data.size()) {
    r.code = 3;
    r.data.clear();
    r.box = ErrorBox{std::string(kBoxTitle), "Unable to read requested data packet!"};
    return r;
  }
  r.code = 0;
  return r;
}

// Reads just the part of one column that falls on the 125 elements, then fills both ends. The
// order of the checks decides the code: a key with neither packet nor table gives 1, not 2, and a
// table shifted wholly out of range gives 3 before its packet size is looked at.
int DataFile::readRateColumn(std::string_view key, int shift, int column, double out[kRateElements],
                             ErrorBox* box) {
  auto positionFailed = [&] {
    if (box) *box = {std::string(kBoxTitle), "Unable to position file pointer to get QX table!"};
    return 3;
  };
  auto readFailed = [&] {
    if (box) *box = {std::string(kBoxTitle), "Unable to read QX rates into buffer!"};
    return 4;
  };
  const auto packet = findPacket(ratesPacketName(key));
  if (!packet) return 1;
  const auto table = findTable(key);
  if (!table) return 2;
  if (unusable_.contains(key)) return 2;  // its rates are no table's: as if it were missing
  if (column < 0 || column > 3) return 3;  // a caller's mistake, not a file error: no box

  const std::int64_t n = table->ages();
  // Element i is age i + 1 + shift, so an age sits at age - 1 - shift. Ages 20 to 100 with shift 0
  // fill elements 19 to 99; with shift 30 they map to -11 to 69.
  const std::int64_t e1 = table->lowestAge() - 1 - std::int64_t{shift};
  const std::int64_t e2 = table->highestAge() - 1 - std::int64_t{shift};
  // Every age outside the 125 elements: nothing to read, and no box either.
  if (e1 > kRateElements - 1 || e2 < 0) return 3;
  if (packet->ulSize != n * 32) return readFailed();

  // The columns lie one after another: with 81 ages, column 2 starts 2 * 81 * 8 = 1296 bytes into
  // the packet.
  std::uint64_t pos = packet->ulOffset + std::uint64_t(column * n) * 8;
  std::int64_t count = n;
  std::int64_t start = e1;
  // Ages before element 0 are skipped in the file. With e1 at -11 and 81 ages, the position moves
  // on 88 bytes and 70 values remain.
  if (e1 < 0) {
    pos += std::uint64_t(-e1) * 8;
    count += e1;
    start = 0;
  }
  // Cutting the upper end keeps count within the 125 values that raw and v can hold. As the range
  // is known to touch the elements, at least one value is left.
  if (e2 > kRateElements - 1) count -= e2 - (kRateElements - 1);

  if (!file_->seek(pos)) return positionFailed();
  std::uint8_t raw[kRateElements * 8];
  const auto got = file_->read(std::span<std::uint8_t>(raw, std::size_t(count) * 8));
  if (!got || *got < std::size_t(count) * 8) return readFailed();

  double v[kRateElements];
  for (std::int64_t i = 0; i < count; ++i) v[start + i] = getF64(raw + i * 8);
  for (std::int64_t i = 0; i < start; ++i) v[i] = v[start];
  std::int64_t last = start + count - 1;
  double lastValue = v[last];
  // The survivors' zero needs an element of its own after the last age. When the table reaches
  // element 124 or beyond there is none, and the column ends with its stored value.
  if (column == 3 && e2 < kRateElements - 1) {
    v[e2 + 1] = 0.0;
    last = e2 + 1;
    lastValue = 0.0;
  }
  for (std::int64_t i = last + 1; i < kRateElements; ++i) v[i] = lastValue;
  // Copied only when complete, so a failure above leaves out as the caller had it.
  std::copy(v, v + kRateElements, out);
  return 0;
}

}  // namespace datafile
