// The text sources of PENSIRO.DAT and the file built from them.
//
// SRC/tables/tables.tsv, tab-separated with a header line:
//   key  file  type  sex  access  created  title
//   (sex: general|male|female; access: protected|normal; created: YYYY-MM-DD HH:MM:SS)
// SRC/tables/<file>: the rates, "age,q" (rate_csv.h). Tables are stored as "SYSTEM", "altb".
// SRC/packets/<name>.txt or .tsv, lines starting with "#" are comments:
//   DECRTYPES.txt   one type name per line, type 0 first
//   NUMSTO250.txt   250 labels, one per line
//   Countries.tsv   number<TAB>name
//   Prov<n>.tsv     the caption line, then number<TAB>name
//   E-MAIL.tsv      path<TAB>label (may be empty)
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datafile/file_records.h"
#include "datafile/named_packets.h"
#include "datafile/rate_csv.h"

namespace datafile {

inline constexpr std::uint16_t kShippedPacketSlots = 300;
// The configuration dialog reads "Countries" and "Prov" packets into 1,000-byte buffers.
inline constexpr std::size_t kMaxPlacePacket = 1000;

struct SourceTable {
  TableHeader header;
  RateCsv csv;
  std::string file;
};

struct SourcePacket {
  std::string name;
  Bytes data;
};

struct DataSources {
  std::vector<SourceTable> tables;
  std::vector<SourcePacket> packets;
};

std::optional<DataSources> readDataSources(const std::string& dir, std::string* error);

// A file holding no tables and no packets, with room for `packetSlots` index entries.
Bytes emptyDataFileImage(std::uint16_t packetSlots);

// Builds the file by storing every table and packet through DataFile's own store path.
std::optional<Bytes> buildDataFileImage(const DataSources& sources, std::uint16_t packetSlots,
                                        std::string* error);

}  // namespace datafile
