// DataFile's writer: checking and copying a table, placing its packet, and replacing the
// file with its new contents.
#include <algorithm>
#include <cstring>

#include "datafile/byte_order.h"
#include "datafile/data_file.h"
#include "datafile/index_layout.h"
#include "datafile/packet_placement.h"
#include "datafile/rate_columns.h"

namespace datafile {
namespace {

// Each entry is encoded at its own index position, free ones included, so slots keep their places
// in the file. The buffer starts zeroed.
std::vector<std::uint8_t> encodeEntries(const std::vector<PacketEntry>& v) {
  std::vector<std::uint8_t> out(v.size() * kPacketEntrySize);
  for (std::size_t i = 0; i < v.size(); ++i) encodePacketEntry(v[i], out.data() + i * kPacketEntrySize);
  return out;
}
std::vector<std::uint8_t> encodeHeaders(const std::vector<TableHeader>& v) {
  std::vector<std::uint8_t> out(v.size() * kTableHeaderSize);
  for (std::size_t i = 0; i < v.size(); ++i) encodeTableHeader(v[i], out.data() + i * kTableHeaderSize);
  return out;
}

// Builds the one form all refusals take: kFileError, a box text for the user and a detail for
// diagnosis. The reload result is left as constructed, because nothing was reloaded.
StoreResult refused(std::string text, std::string detail) {
  StoreResult r;
  r.code = kFileError;
  r.box = ErrorBox{std::string(kBoxTitle), std::move(text)};
  r.detail = std::move(detail);
  return r;
}

}  // namespace

// A working copy of the header and both indexes, plus the data of the one packet being added. The
// store methods change only this copy, so a refusal at any step leaves the loaded members as they
// were; commit writes it out.
struct DataFile::Update {
  FileHeader header;
  std::vector<PacketEntry> packets;
  std::vector<TableHeader> tables;
  std::uint32_t dataOffset = 0;
  std::vector<std::uint8_t> data;
};

// Checks a table and prepares it for storeTable without touching the file. Code 0 and the pending
// table are set only after the last check; before that, each refusal returns with its reason in
// the detail.
AddResult DataFile::addTable(const TableHeader& header, std::span<const double> rates) const {
  AddResult r;
  if (header_.usLiveTables + 10 >= kTableLimit) {
    r.detail = "the data file holds " + std::to_string(header_.usLiveTables) + " tables, the most it may hold";
    return r;
  }
  if (header.key().empty()) {
    r.detail = "the table has no key";
    return r;
  }
  if (auto why = checkTableHeader(header)) {
    r.detail = "the table header is not valid: " + *why;
    return r;
  }
  if (findTable(header.key())) {
    r.detail = "the key " + std::string(header.key()) + " is in use";
    return r;
  }
  // Comes after the header check, which has ruled out a highest age below the lowest, so the age
  // count is sensible before it is converted to unsigned.
  if (rates.size() != std::size_t(header.ages())) {
    r.detail = "the table has ages " + std::to_string(header.lowestAge()) + " to " +
               std::to_string(header.highestAge()) + " but " + std::to_string(rates.size()) + " rates";
    return r;
  }
  // The result holds four values per age, one whole column after another: 3 ages give 12 values,
  // with the given rates as the first 3.
  std::vector<double> columns = computeRateColumns(rates);
  if (auto why = unusableRates(columns, header.lowestAge(), tableTypeIsProbability(header.type()))) {
    r.detail = "the rates are not usable: " + *why;
    return r;
  }
  r.code = 0;
  r.pending = PendingTable{header, std::move(columns)};
  // Written as the format fixes them, whatever the caller's record held there.
  TableHeader& h = r.pending->header;
  std::memset(h.szReserved1, 0, sizeof h.szReserved1);
  std::memset(h.szReserved2, 0, sizeof h.szReserved2);
  h.usReserved1 = h.usReserved2 = 0;
  h.abFormat[0] = 0x11;
  h.abFormat[1] = 0x10;
  h.abFormat[2] = 0x00;
  return r;
}

// Repeats the checks of addTable, because the file may have changed since the table was prepared.
// It then takes a header slot, places the rates packet and hands both indexes to commit, so header
// and packet reach the file together.
StoreResult DataFile::storeTable(const PendingTable& table) {
  const TableHeader& h = table.header;
  if (!loaded_) return refused("Unable to add the table: the data file is not loaded!", "not loaded");
  if (h.key().empty() || checkTableHeader(h) || table.columns.size() != std::size_t(4 * h.ages()))
    return refused("Unable to add the table: its header or rates are not valid!", "invalid table");
  if (header_.usLiveTables + 10 >= kTableLimit)
    return refused("Unable to add the table: the data file holds the most tables it may hold!",
                   std::to_string(header_.usLiveTables) + " live tables");
  if (findTable(h.key()))
    return refused("Unable to add the table: the key is already in use!", "key " + std::string(h.key()));
  // A packet of this name can exist without a table, since storePacket accepts any unused name of
  // 1 to 9 characters. Storing over it would give two packets one name.
  const std::string name = ratesPacketName(h.key());
  if (findPacket(name))
    return refused("Unable to add the table: a packet of its name already exists!", "packet " + name);

  Update u{header_, packets_, tables_, 0, {}};
  // Reusing a free header keeps the table index at its length, so only the other branch has to
  // look for packet data in the way.
  auto slot = std::find_if(u.tables.begin(), u.tables.end(), [](const TableHeader& t) { return t.isFree(); });
  if (slot != u.tables.end()) {
    *slot = h;
  } else {
    // The header count is stored in 16 bits; one more than 65535 would wrap to 0.
    if (u.tables.size() >= 0xFFFF)
      return refused("Unable to add the table: the decrement table index is full!", "65535 headers");
    // The table index lies behind the packet slots and grows towards the packet data. Data that
    // starts exactly at the new end is untouched; data that starts one byte earlier would be
    // overwritten.
    const std::uint64_t newEnd = tableIndexEnd(header_.usPacketSlots, u.tables.size() + 1);
    for (const PacketEntry& e : packets_) {
      if (holdsSpace(e) && e.ulOffset < newEnd)
        return refused("Unable to add the table: the decrement table index would overwrite packet data!",
                       "the table index would end at " + std::to_string(newEnd) + ", packet data begins at " +
                           std::to_string(e.ulOffset));
    }
    u.tables.push_back(h);
  }
  u.header.usTableEntries = static_cast<std::uint16_t>(u.tables.size());
  ++u.header.usLiveTables;

  // Eight bytes per value: a table of 3 ages has 12 values and needs 96 bytes.
  const std::uint32_t size = static_cast<std::uint32_t>(table.columns.size() * 8);
  // The file's length alone is not enough. An empty file ends right behind its packet slots, where
  // the first table header goes, so the rates must start after the grown index.
  const std::uint64_t append =
      std::max<std::uint64_t>(fileSize_, dataAreaStart(header_.usPacketSlots, u.header.usTableEntries));
  PlacementRefusal why{};
  const auto place = placePacket(u.packets, header_.usPacketSlots, name, size, append, &why);
  if (!place)
    return refused(why == PlacementRefusal::IndexFull
                       ? "Unable to add the table: the packet index of the data file is full!"
                       : "Unable to add the table: the data file is full!",
                   std::to_string(header_.usPacketEntries) + " of " + std::to_string(header_.usPacketSlots) +
                       " packet slots in use");
  // Read only after placePacket, which works on this copy of the index and may have changed its
  // length.
  u.header.usPacketEntries = static_cast<std::uint16_t>(u.packets.size());
  ++u.header.usLivePackets;
  u.dataOffset = place->offset;
  u.data.resize(size);
  for (std::size_t i = 0; i < table.columns.size(); ++i) putF64(u.data.data() + i * 8, table.columns[i]);
  return commit(u);
}

// Stores a packet that belongs to no table header. The name field is 10 bytes with its terminator,
// hence at most 9 characters; empty data is accepted.
StoreResult DataFile::storePacket(std::string_view name, std::span<const std::uint8_t> data) {
  if (!loaded_) return refused("Unable to add the packet: the data file is not loaded!", "not loaded");
  if (name.empty() || name.size() > 9)
    return refused("Unable to add the packet: its name must have 1 to 9 characters!", std::string(name));
  if (findPacket(name))
    return refused("Unable to add the packet: a packet of that name already exists!", std::string(name));
  if (data.size() > UINT32_MAX) return refused("Unable to add the packet: it is too large!", std::string(name));
  Update u{header_, packets_, tables_, 0, {}};
  PlacementRefusal why{};
  // The loaded append offset serves here, unlike in storeTable, because the table index does not
  // grow.
  const auto place = placePacket(u.packets, header_.usPacketSlots, name, static_cast<std::uint32_t>(data.size()),
                                 appendOffset_, &why);
  if (!place)
    return refused(why == PlacementRefusal::IndexFull ? "Unable to add the packet: the packet index is full!"
                                                      : "Unable to add the packet: the data file is full!",
                   std::string(name));
  u.header.usPacketEntries = static_cast<std::uint16_t>(u.packets.size());
  ++u.header.usLivePackets;
  u.dataOffset = place->offset;
  u.data.assign(data.begin(), data.end());
  return commit(u);
}

// Last step of both store methods. Success ends in a reload, so the members again come from the
// file itself and not from the update.
StoreResult DataFile::commit(const Update& u) {
  // The new file is the old one with the packet's data, both indexes and the header laid
  // over it, byte for byte as writing them in place would leave it; it replaces the old
  // file in one step, so a crash or a failed write leaves the old file or the new, whole.
  std::vector<std::uint8_t> image(fileSize_);
  if (!file_->seek(0))
    return refused("Unable to position file pointer to start of file!", "positioning to 0 failed");
  // A short read is refused too: the missing tail would otherwise be written back as zeros.
  const auto got = file_->read(image);
  if (!got || *got != image.size())
    return refused("Unable to read the data file!", "reading the " + std::to_string(fileSize_) + " bytes failed");
  const std::uint64_t tStart = tableIndexStart(header_.usPacketSlots);
  const auto packets = encodeEntries(u.packets);
  const auto tables = encodeHeaders(u.tables);
  // The largest of the four ends, so the file never shrinks when a packet fills a gap inside it.
  // The sum is taken in 64 bits because offset and size could together pass 32.
  const std::uint64_t end = std::max<std::uint64_t>(
      {image.size(), std::uint64_t{u.dataOffset} + u.data.size(), kFileHeaderSize + packets.size(),
       tStart + tables.size()});
  // Bytes between the old end and the new data, if there are any, become zeros.
  image.resize(end);
  std::copy(u.data.begin(), u.data.end(), image.begin() + u.dataOffset);
  std::copy(packets.begin(), packets.end(), image.begin() + kFileHeaderSize);
  std::copy(tables.begin(), tables.end(), image.begin() + tStart);
  encodeFileHeader(u.header, image.data());

  std::string why;
  if (!file_->replace(image, &why)) return refused("Unable to write the data file!", why);
  StoreResult r;
  r.code = 0;
  // Code 0 says the file was written; the reload can still fail, so callers have to check its
  // failed flag as well.
  r.reload = load();
  return r;
}

}  // namespace datafile
