// DataFile: PENSIRO.DAT opened for one run, its indexes held in memory, and every request
// the program makes of it. Plain and single-threaded: the Packet Manager's thread owns one
// and calls a method per request. Results are the request codes; errors come back as the
// boxes the Packet Manager shows (title and text), never shown here.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/creation_stamp.h"
#include "datafile/file_io.h"
#include "datafile/file_records.h"

namespace datafile {

inline constexpr int kRateElements = 125;        // ages 1 to 125
inline constexpr int kTableLimit = 250;          // refused when live tables + 10 >= this
inline constexpr int kMaxTableHeaders = kTableLimit - 10;
inline constexpr std::uint16_t kFileError = 0xFFFF;
inline constexpr std::string_view kBoxTitle = "Packet Manager";

struct ErrorBox {
  std::string title;
  std::string text;
};

// UC_LOAD's outcome. On failure: code 1, the two boxes, `detail` names the step, the
// field and its file offset; the caller shuts the program down.
struct LoadResult {
  int code = 0;
  bool failed = false;
  int step = 0;  // the failing step (1-9), 0 when loaded
  std::vector<ErrorBox> boxes;
  std::string detail;
};

// A table accepted by addTable, waiting for storeTable: the header and its four columns.
struct PendingTable {
  TableHeader header;
  std::vector<double> columns;  // 4n doubles: q, p, p^(1/12), l
};

struct AddResult {
  int code = 1;  // 0 accepted, 1 refused (table limit reached, key in use, bad header)
  std::optional<PendingTable> pending;
  std::string detail;
};

// storeTable's outcome: 0 stored, kFileError with one box. The reload that follows a
// store may fail (reload.failed): then the caller shuts down as after any failed load.
struct StoreResult {
  int code = 0;
  std::optional<ErrorBox> box;
  std::string detail;
  LoadResult reload;
};

struct PacketRead {
  int code = 1;  // 0 copied, 1 no such packet, 2 positioning failed, 3 reading failed
  std::vector<std::uint8_t> data;
  std::optional<ErrorBox> box;
};

class DataFile {
 public:
  explicit DataFile(std::unique_ptr<FileIo> file,
                    std::function<CreationStamp()> clock = currentCreationStamp);

  // UC_LOAD: reads and checks both indexes. When the file has no live tables, code is 1
  // and builtInTables() holds "ZERTAB" and "ONETAB" for the caller to store.
  LoadResult load();
  // The two built-in tables, stamped now.
  std::vector<PendingTable> builtInTables() const;
  // Loads; when the file had no tables stores the built-in tables (each store reloads).
  LoadResult loadAndCreateBuiltIns(std::vector<StoreResult>* stores = nullptr);

  bool loaded() const { return loaded_; }

  // UC_COUNT_TABLES.
  int countTables() const { return header_.usLiveTables; }
  // UC_LIST_TABLES: the live headers in index order.
  std::vector<TableHeader> listTables() const;
  // UM_FIND_TABLE, UM_FIND_PACKET: exact, case-sensitive; the first match.
  std::optional<TableHeader> findTable(std::string_view key) const;
  std::optional<PacketEntry> findPacket(std::string_view name) const;
  // UM_READ_PACKET.
  PacketRead readPacket(std::string_view name);

  // ReadRateColumn / UM_GET_RATES: element i of `out` gets column `column` (0 q, 1 p,
  // 2 monthly factor, 3 survivors) of table age i + 1 + shift; ages beyond the table take
  // the nearest age's value, survivors drop to 0 one age after the last. Results: 0 filled,
  // 1 no rates packet, 2 no table with that key, 3 positioning failed (also: the shift puts
  // every age outside the 125 elements, or no such column), 4 reading failed. `out` is
  // untouched unless the result is 0. A box is given for results 3 and 4 when asked for.
  int readRateColumn(std::string_view key, int shift, int column, double out[kRateElements],
                     ErrorBox* box = nullptr);

  // Why a live table's stored rates make it unusable (unusableRates, checked at every
  // load); its rate requests then answer 2, as for a missing table.
  std::optional<std::string> unusableReason(std::string_view key) const;

  // UM_ADD_TABLE: checks and copies a table of n = header.ages() rates (column 0);
  // rates that would make the table unusable are refused.
  AddResult addTable(const TableHeader& header, std::span<const double> rates) const;
  // UM_STORE_TABLE: places and writes the table, flushes, reloads. Refused before any
  // write when the key or packet name is taken by now, the packet index is full or the
  // table index would reach packet data. A failed write puts the old index bytes back.
  StoreResult storeTable(const PendingTable& table);
  // Stores a named packet through the same placement (used when building the file).
  StoreResult storePacket(std::string_view name, std::span<const std::uint8_t> data);

  const FileHeader& fileHeader() const { return header_; }
  const std::vector<PacketEntry>& packetEntries() const { return packets_; }
  const std::vector<TableHeader>& tableHeaders() const { return tables_; }
  std::uint64_t appendOffset() const { return appendOffset_; }
  std::uint64_t fileSize() const { return fileSize_; }
  FileIo& file() { return *file_; }

 private:
  struct Update;
  StoreResult commit(const Update& u);
  LoadResult fail(int step, std::string first, std::string second, std::string detail);
  void checkRates();

  std::unique_ptr<FileIo> file_;
  std::function<CreationStamp()> clock_;
  FileHeader header_;
  std::vector<PacketEntry> packets_;
  std::vector<TableHeader> tables_;
  std::map<std::string, std::string, std::less<>> unusable_;  // key -> why
  std::uint64_t fileSize_ = 0;
  std::uint64_t appendOffset_ = 0;
  bool loaded_ = false;
};

// Where packet data appended to the end of the file may begin: never before the end of a
// table index of its largest size, so that tables can be added without moving packets.
std::uint64_t dataAreaStart(std::uint16_t packetSlots, std::uint16_t tableEntries);

}  // namespace datafile
