/*
 * Converts the file header, packet entries and table headers between their in-memory form and
 * fixed byte offsets, and checks decoded records. Decoding takes the bytes as they are and refuses
 * nothing, so the check functions have to be run before a decoded record is relied on. The setters
 * fill text fields so that they pass the terminator check, and pack sex, type, protection and ages
 * into the bits that the checks later examine.
 */
#include "datafile/file_records.h"

#include <algorithm>
#include <cstring>

#include "datafile/byte_order.h"

namespace datafile {
namespace {

// Stops at the field's end if there is no terminator, so a damaged record is not read past. The
// view points into the record and is valid only as long as that is.
template <std::size_t N>
std::string_view fieldText(const char (&f)[N]) {
  return std::string_view(f, strnlen(f, N));
}

// Text that is too long is cut without notice to leave room for the terminator. Clearing first
// keeps remains of an earlier, longer text out of the file.
template <std::size_t N>
void setField(char (&f)[N], std::string_view text) {
  std::memset(f, 0, N);
  std::memcpy(f, text.data(), std::min(text.size(), N - 1));
}

template <std::size_t N>
bool terminated(const char (&f)[N]) {
  return std::memchr(f, 0, N) != nullptr;
}

template <std::size_t N>
void copyOut(const char (&f)[N], std::uint8_t* out) {
  std::memcpy(out, f, N);
}

template <std::size_t N>
void copyIn(char (&f)[N], const std::uint8_t* in) {
  std::memcpy(f, in, N);
}

// Indexed by table type, so the order must match the type numbers stored in the files.
constexpr std::string_view kTypeTitles[kTableTypes] = {
    "System Decrement Table Rates",     "Mortality Table Rates",
    "Turnover Table Rates",             "Retirement Incidence Rates",
    "Disability Incidence Rates",       "Disabled Life Mortality Rates",
    "Disability Recovery Rates",        "Yearly Salary Scale Rates",
    "Cumulative Salary Scale Rates",    "Marriage Incidence Rates",
    "Marriage Rates",                   "Divorce Incidence Rates",
    "Remarriage Rates",                 "Table of Numbers of Dependants",
    "Table of Average Ages of Dependants", "Miscellaneous Decrement Table Rates",
};

}  // namespace

std::string_view PacketEntry::name() const { return fieldText(szName); }
void PacketEntry::setName(std::string_view name) { setField(szName, name); }

std::string_view TableHeader::key() const { return fieldText(szKey); }
std::string_view TableHeader::title() const { return fieldText(szTitle); }
std::string_view TableHeader::origin() const { return fieldText(szOrigin); }
std::string_view TableHeader::originTag() const { return fieldText(szOriginTag); }
void TableHeader::setKey(std::string_view key) { setField(szKey, key); }
void TableHeader::setTitle(std::string_view title) { setField(szTitle, title); }
void TableHeader::setOrigin(std::string_view origin, std::string_view tag) {
  setField(szOrigin, origin);
  setField(szOriginTag, tag);
}
// Bits 0 and 1 hold the sex, 2 to 6 the type and 7 the protection. A protected table of type 5
// with sex value 1 gives 1 + 20 + 128 = 149.
void TableHeader::setFlags(int type, Sex sex, bool isProtected) {
  bFlags = static_cast<std::uint8_t>((static_cast<int>(sex) & 0x03) | ((type & 0x1F) << 2) |
                                     (isProtected ? 0x80 : 0));
}
// The lowest age sits one bit higher than the highest: ages 20 to 65 are stored as 40 and 65.
// Values are masked to 7 bits, not checked, so 128 would become 0.
void TableHeader::setAges(int lowest, int highest) {
  bMinAge = static_cast<std::uint8_t>((lowest & 0x7F) << 1);
  bMaxAge = static_cast<std::uint8_t>(highest & 0x7F);
}

// Appended, not "@" + std::string(key): GCC 12 warns falsely about that at -O3 (-Wrestrict).
std::string ratesPacketName(std::string_view key) {
  std::string name(1, '@');
  name.append(key);
  return name;
}

// Six 16-bit fields in 12 bytes. This and the decoder must change together, as must the other
// pairs below.
void encodeFileHeader(const FileHeader& h, std::uint8_t* out) {
  putU16(out + 0, h.usPacketSlots);
  putU16(out + 2, h.usPacketEntries);
  putU16(out + 4, h.usLivePackets);
  putU16(out + 6, h.usReserved);
  putU16(out + 8, h.usTableEntries);
  putU16(out + 10, h.usLiveTables);
}

FileHeader decodeFileHeader(const std::uint8_t* in) {
  FileHeader h;
  h.usPacketSlots = getU16(in + 0);
  h.usPacketEntries = getU16(in + 2);
  h.usLivePackets = getU16(in + 4);
  h.usReserved = getU16(in + 6);
  h.usTableEntries = getU16(in + 8);
  h.usLiveTables = getU16(in + 10);
  return h;
}

// The offset starts at byte 10, directly behind the name. It is not aligned to 4 bytes, so copying
// the struct as a whole would not give this layout.
void encodePacketEntry(const PacketEntry& e, std::uint8_t* out) {
  copyOut(e.szName, out);
  putU32(out + 10, e.ulOffset);
  putU32(out + 14, e.ulSize);
}

PacketEntry decodePacketEntry(const std::uint8_t* in) {
  PacketEntry e;
  copyIn(e.szName, in);
  e.ulOffset = getU32(in + 10);
  e.ulSize = getU32(in + 14);
  return e;
}

// Writes 114 bytes field by field. Bytes between fields are not touched, so the caller should pass
// a zeroed buffer, as encodeHeaders does.
void encodeTableHeader(const TableHeader& h, std::uint8_t* out) {
  copyOut(h.szKey, out + 0);
  copyOut(h.szTitle, out + 9);
  copyOut(h.szOrigin, out + 60);
  copyOut(h.szOriginTag, out + 69);
  putU16(out + 80, h.usCreatedDate);
  putU16(out + 82, h.usCreatedTime);
  copyOut(h.szReserved1, out + 84);
  copyOut(h.szReserved2, out + 93);
  putU16(out + 104, h.usReserved1);
  putU16(out + 106, h.usReserved2);
  out[108] = h.bFlags;
  out[109] = h.bMinAge;
  out[110] = h.bMaxAge;
  std::memcpy(out + 111, h.abFormat, 3);
}

TableHeader decodeTableHeader(const std::uint8_t* in) {
  TableHeader h;
  copyIn(h.szKey, in + 0);
  copyIn(h.szTitle, in + 9);
  copyIn(h.szOrigin, in + 60);
  copyIn(h.szOriginTag, in + 69);
  h.usCreatedDate = getU16(in + 80);
  h.usCreatedTime = getU16(in + 82);
  copyIn(h.szReserved1, in + 84);
  copyIn(h.szReserved2, in + 93);
  h.usReserved1 = getU16(in + 104);
  h.usReserved2 = getU16(in + 106);
  h.bFlags = in[108];
  h.bMinAge = in[109];
  h.bMaxAge = in[110];
  std::memcpy(h.abFormat, in + 111, 3);
  return h;
}

// Returns the first problem found, or nothing for a valid header. Both addTable and storeTable
// depend on it before they use the age count.
std::optional<std::string> checkTableHeader(const TableHeader& h) {
  if (!terminated(h.szKey)) return "key not terminated";
  if (!terminated(h.szTitle)) return "title not terminated";
  if (!terminated(h.szOrigin)) return "origin not terminated";
  if (!terminated(h.szOriginTag)) return "origin tag not terminated";
  if (!terminated(h.szReserved1) || !terminated(h.szReserved2)) return "reserved text not terminated";
  // Two bits can hold 3, but no sex has that value.
  if (h.sex() == 3) return "sex bits 3";
  // The five type bits reach 31, beyond the types that have a title.
  if (h.type() >= kTableTypes) return "table type " + std::to_string(h.type());
  // setAges leaves this bit and the top bit of the highest age clear, so a set one was not written
  // by it.
  if (h.bMinAge & 0x01) return "lowest age bit 0 set";
  if (h.bMaxAge & 0x80) return "highest age bit 7 set";
  const int lo = h.lowestAge(), hi = h.highestAge();
  if (lo < kMinAge || lo > kMaxAge) return "lowest age " + std::to_string(lo);
  if (hi < kMinAge || hi > kMaxAge) return "highest age " + std::to_string(hi);
  if (hi < lo) return "highest age " + std::to_string(hi) + " below lowest " + std::to_string(lo);
  return std::nullopt;
}

std::optional<std::string> checkPacketName(const PacketEntry& e) {
  if (!terminated(e.szName)) return "name not terminated";
  return std::nullopt;
}

// An unknown type gives an empty title instead of reading outside the array.
std::string_view tableTypeTitle(int type) {
  return type >= 0 && type < kTableTypes ? kTypeTitles[type] : std::string_view();
}

// Salary scales (7 and 8), numbers and ages of dependants (13 and 14) and miscellaneous rates (15)
// are not probabilities; addTable passes the answer on to the check of the rates.
bool tableTypeIsProbability(int type) { return !(type == 7 || type == 8 || type >= 13); }

}  // namespace datafile
