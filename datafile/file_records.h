// PENSIRO.DAT records and their byte codec.
//
// Byte order little-endian; integers unsigned; character fields fixed-width, single-byte,
// zero-terminated inside their width (bytes after the terminator carry no meaning);
// rates IEEE 754 binary64.
//
// File layout (S = usPacketSlots, T = usTableEntries):
//   offset            size      content
//   0                 12        FileHeader
//   12                S * 18    packet index (the first usPacketEntries entries are in use)
//   12 + S*18         T * 114   table index
//   after the indexes as given  packet data at each entry's ulOffset, ulSize bytes
//
// FileHeader, 12 bytes:
//   0  2  usPacketSlots    capacity of the packet index
//   2  2  usPacketEntries  packet entries in use (live or free)
//   4  2  usLivePackets    entries whose name is not empty
//   6  2  usReserved       kept as read
//   8  2  usTableEntries   table headers in use (live or free)
//   10 2  usLiveTables     headers whose key is not empty
//
// PacketEntry, 18 bytes:
//   0  10 szName    at most 9 characters; empty = free entry
//   10 4  ulOffset  file offset of the data (of the free space for a free entry)
//   14 4  ulSize    data size; for a free entry the free space; free with size 0 = spare
//
// TableHeader, 114 bytes:
//   0   9  szKey        at most 8 characters, upper case; empty = free header
//   9   51 szTitle      at most 50 characters
//   60  9  szOrigin     "SYSTEM" or "USER"
//   69  11 szOriginTag  "altb" for built-in tables, empty for user tables
//   80  2  usCreatedDate  days since 1 January 1980
//   82  2  usCreatedTime  2-second units since midnight
//   84  9  szReserved1  written empty
//   93  11 szReserved2  written empty
//   104 2  usReserved1  written 0
//   106 2  usReserved2  written 0
//   108 1  bFlags       bits 0-1 sex (0 general, 1 male, 2 female), bits 2-6 type, bit 7 protected
//   109 1  bMinAge      bits 1-7 lowest age (1..120), bit 0 zero
//   110 1  bMaxAge      bits 0-6 highest age (lowest..120), bit 7 zero
//   111 3  abFormat     0x11 0x10 0x00
//
// Rates packet "@" + key, n = ages, n * 32 bytes: columns 0..3 (q, p, p^(1/12), l) of n
// doubles each; column c of age x at ulOffset + (c*n + x - lowest) * 8.
//
// Worked example: the built-in "ZERTAB" (one age, 20) has bFlags 0x80, bMinAge 0x28,
// bMaxAge 0x14 and a 32-byte packet "@ZERTAB" holding 0.0, 1.0, 1.0, 1000000.0.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace datafile {

inline constexpr std::size_t kFileHeaderSize = 12;
inline constexpr std::size_t kPacketEntrySize = 18;
inline constexpr std::size_t kTableHeaderSize = 114;
inline constexpr int kMinAge = 1;
inline constexpr int kMaxAge = 120;
inline constexpr int kTableTypes = 16;

struct FileHeader {
  std::uint16_t usPacketSlots = 0;
  std::uint16_t usPacketEntries = 0;
  std::uint16_t usLivePackets = 0;
  std::uint16_t usReserved = 0;
  std::uint16_t usTableEntries = 0;
  std::uint16_t usLiveTables = 0;
};

struct PacketEntry {
  char szName[10] = {};
  std::uint32_t ulOffset = 0;
  std::uint32_t ulSize = 0;

  std::string_view name() const;  // up to the terminator, at most 10 bytes
  bool isFree() const { return szName[0] == '\0'; }
  void setName(std::string_view name);  // cut to 9 characters
};

enum class Sex : std::uint8_t {
  General = 0,
  Male = 1,
  Female = 2,
};

struct TableHeader {
  char szKey[9] = {};
  char szTitle[51] = {};
  char szOrigin[9] = {};
  char szOriginTag[11] = {};
  std::uint16_t usCreatedDate = 0;
  std::uint16_t usCreatedTime = 0;
  char szReserved1[9] = {};
  char szReserved2[11] = {};
  std::uint16_t usReserved1 = 0;
  std::uint16_t usReserved2 = 0;
  std::uint8_t bFlags = 0;
  std::uint8_t bMinAge = 0;
  std::uint8_t bMaxAge = 0;
  std::uint8_t abFormat[3] = {0x11, 0x10, 0x00};

  std::string_view key() const;
  std::string_view title() const;
  std::string_view origin() const;
  std::string_view originTag() const;
  bool isFree() const { return szKey[0] == '\0'; }
  int sex() const { return bFlags & 0x03; }          // 0 general, 1 male, 2 female (3 illegal)
  int type() const { return (bFlags >> 2) & 0x1F; }  // 0..15 legal
  bool isProtected() const { return (bFlags & 0x80) != 0; }
  int lowestAge() const { return bMinAge >> 1; }
  int highestAge() const { return bMaxAge & 0x7F; }
  int ages() const { return highestAge() - lowestAge() + 1; }  // valid once checkTableHeader passes

  void setKey(std::string_view key);  // cut to 8 characters
  void setTitle(std::string_view title);
  void setOrigin(std::string_view origin, std::string_view tag);
  void setFlags(int type, Sex sex, bool isProtected);
  void setAges(int lowest, int highest);
};

// The packet name of a table's rates.
std::string ratesPacketName(std::string_view key);

void encodeFileHeader(const FileHeader& h, std::uint8_t* out);
FileHeader decodeFileHeader(const std::uint8_t* in);
void encodePacketEntry(const PacketEntry& e, std::uint8_t* out);
PacketEntry decodePacketEntry(const std::uint8_t* in);
void encodeTableHeader(const TableHeader& h, std::uint8_t* out);
TableHeader decodeTableHeader(const std::uint8_t* in);

// Why a live header cannot be used (unterminated text, illegal sex or type, ages out of
// range), or nothing when it is sound.
std::optional<std::string> checkTableHeader(const TableHeader& h);
// Why a packet entry's name cannot be used (unterminated), or nothing.
std::optional<std::string> checkPacketName(const PacketEntry& e);

// Listing titles of the table types, and whether their entries are probabilities.
std::string_view tableTypeTitle(int type);
bool tableTypeIsProbability(int type);

}  // namespace datafile
