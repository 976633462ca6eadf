/*
 * Loads a data file and collects its inconsistencies as readable lines. A failed load ends the
 * check, since there is nothing further to examine. Otherwise packet names are checked first, then
 * each live table with its rates packet. A table whose packet is missing, mis-sized, unreadable or
 * unusable is reported and left, because the later steps depend on the earlier ones; the check
 * then goes on with the next table.
 */
#include "datafile/file_check.h"

#include <cstring>
#include <set>

#include "datafile/byte_order.h"
#include "datafile/data_file.h"
#include "datafile/rate_columns.h"

namespace datafile {

std::vector<std::string> checkDataFile(DataFile& file) {
  std::vector<std::string> problems;
  const LoadResult load = file.load();
  if (load.failed) {
    problems.push_back(load.boxes.at(0).text + " " + load.detail);
    return problems;
  }
  const FileHeader& h = file.fileHeader();
  // The set holds views into the file's own entries, so the file must not be reloaded or stored to
  // while the check runs.
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < file.packetEntries().size(); ++i) {
    const PacketEntry& e = file.packetEntries()[i];
    if (e.isFree()) continue;
    if (!names.insert(e.name()).second)
      problems.push_back("packet name \"" + std::string(e.name()) + "\" appears twice (entry " + std::to_string(i) + ")");
  }
  std::set<std::string_view> keys;
  const std::uint64_t tStart = kFileHeaderSize + std::uint64_t{h.usPacketSlots} * kPacketEntrySize;
  for (std::size_t i = 0; i < file.tableHeaders().size(); ++i) {
    const TableHeader& t = file.tableHeaders()[i];
    if (t.isFree()) continue;
    const std::string key(t.key());
    const std::string where = "table " + key + " (header " + std::to_string(i) + ", offset " +
                              std::to_string(tStart + i * kTableHeaderSize) + ")";
    if (!keys.insert(t.key()).second) problems.push_back(where + ": key appears twice");
    if (t.origin() != "SYSTEM" && t.origin() != "USER")
      problems.push_back(where + ": origin \"" + std::string(t.origin()) + "\" is neither SYSTEM nor USER");
    if (t.szReserved1[0] || t.szReserved2[0] || t.usReserved1 || t.usReserved2)
      problems.push_back(where + ": reserved fields are not empty");
    if (t.abFormat[0] != 0x11 || t.abFormat[1] != 0x10 || t.abFormat[2] != 0x00)
      problems.push_back(where + ": format bytes are not 11 10 00");
    const auto packet = file.findPacket(ratesPacketName(key));
    const std::size_t n = static_cast<std::size_t>(t.ages());
    if (!packet) {
      problems.push_back(where + ": no rates packet " + ratesPacketName(key));
      continue;
    }
    // Four columns of 8-byte values make 32 bytes per age: 3 ages need 96. The decoding below
    // reads exactly that many bytes, so a packet of another size must not get there.
    if (packet->ulSize != n * 32) {
      problems.push_back(where + ": rates packet holds " + std::to_string(packet->ulSize) + " bytes, " +
                         std::to_string(n) + " ages need " + std::to_string(n * 32));
      continue;
    }
    const PacketRead raw = file.readPacket(ratesPacketName(key));
    if (raw.code != 0) {
      problems.push_back(where + ": rates packet cannot be read");
      continue;
    }
    std::vector<double> stored(4 * n);
    for (std::size_t k = 0; k < stored.size(); ++k) stored[k] = getF64(raw.data.data() + 8 * k);
    if (auto why = file.unusableReason(key)) {
      problems.push_back(where + ": " + *why);
      continue;
    }
    // Recomputes all columns from the first n stored values, which are column 0.
    const std::vector<double> expect = computeRateColumns(std::span<const double>(stored.data(), n));
    // Starts behind column 0. With 3 ages from 20, k = 7 is column 2 (7 / 3) at age 21 (20 + 7 %
    // 3).
    for (std::size_t k = n; k < stored.size(); ++k) {
      // Compares bits, not values, so even a difference in the last digit counts. The break keeps
      // it to one message per table.
      if (std::memcmp(&stored[k], &expect[k], sizeof(double)) != 0) {
        problems.push_back(where + ": column " + std::to_string(k / n) + " at age " +
                           std::to_string(t.lowestAge() + int(k % n)) + " does not follow column 0");
        break;
      }
    }
  }
  if (h.usPacketEntries > h.usPacketSlots) problems.push_back("packet index exceeds its slots");
  return problems;
}

}  // namespace datafile
