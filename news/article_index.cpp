/*
 * Converts article records between memory and the fixed layout of the index file. encodeIndex and
 * decodeIndex walk the records and leave each to encodeRecord or decodeRecord, which must use the
 * same offsets; the longest subject length takes the last four bytes. readIndexFile loads a whole
 * file and passes it to decodeIndex.
 */
#include "news/article_index.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace news {

namespace {

// At most width - 1 bytes are taken and the rest is zeroed, so a field ends in a zero and carries
// no stray bytes into the file.
void putText(unsigned char* out, const char* text, std::size_t width) {
  std::size_t n = strnlen(text, width - 1);
  std::memcpy(out, text, n);
  std::memset(out + n, 0, width - n);
}

void getText(char* text, const unsigned char* in, std::size_t width) {
  std::memcpy(text, in, width - 1);
  text[width - 1] = '\0';
}

// The lowest byte goes first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void put32(unsigned char* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t get32(const unsigned char* in) {
  return std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 |
         std::uint32_t(in[3]) << 24;
}

// The text needs no terminator, and zero filling removes the tail of a longer earlier value.
void copyCut(char* field, std::size_t width, std::string_view text) {
  std::size_t n = std::min(text.size(), width - 1);
  if (n > 0) std::memcpy(field, text.data(), n);  // an empty view may hold no pointer
  std::memset(field + n, 0, width - n);
}

}  // namespace

void setSubject(ARTICLEINDEX& r, std::string_view t) { copyCut(r.szSubject, sizeof r.szSubject, t); }
// The limit is 44 characters although the field has 46 bytes, so sizeof would let one more
// through.
void setSender(ARTICLEINDEX& r, std::string_view t) { copyCut(r.szSender, kSenderMax + 1, t); }
void setTime(ARTICLEINDEX& r, std::string_view t) { copyCut(r.szTime, sizeof r.szTime, t); }

// The struct cannot be copied whole: its texts take 126 bytes, and compilers usually pad before
// the first integer, while the file has it at 126.
void encodeRecord(const ARTICLEINDEX& r, unsigned char out[kIndexRecordSize]) {
  putText(out + 0, r.szSubject, 80);
  putText(out + 80, r.szSender, 46);
  put32(out + 126, r.ulThreadDate);
  put32(out + 130, r.fRead);
  put32(out + 134, r.ulDate);
  put32(out + 138, r.ulFirstLine);
  put32(out + 142, r.ulLastLine);
  putText(out + 146, r.szTime, 6);
  put32(out + 152, r.ulOffset);
}

ARTICLEINDEX decodeRecord(const unsigned char in[kIndexRecordSize]) {
  ARTICLEINDEX r;
  getText(r.szSubject, in + 0, 80);
  getText(r.szSender, in + 80, 46);
  r.ulThreadDate = get32(in + 126);
  r.fRead = get32(in + 130);
  r.ulDate = get32(in + 134);
  r.ulFirstLine = get32(in + 138);
  r.ulLastLine = get32(in + 142);
  getText(r.szTime, in + 146, 6);
  r.ulOffset = get32(in + 152);
  return r;
}

std::vector<unsigned char> encodeIndex(const AreaIndex& index) {
  // Three records take 3 * 156 + 4 = 472 bytes; an index without records is still 4 bytes long.
  std::vector<unsigned char> out(index.records.size() * kIndexRecordSize + 4);
  for (std::size_t i = 0; i < index.records.size(); ++i)
    encodeRecord(index.records[i], out.data() + i * kIndexRecordSize);
  put32(out.data() + out.size() - 4, index.longestSubject);
  return out;
}

std::error_code decodeIndex(const std::vector<unsigned char>& bytes, AreaIndex& index) {
  // The size is checked before index is touched, so a refused file leaves the caller's data as it
  // was. The first test also keeps the unsigned subtraction from wrapping.
  if (bytes.size() < 4 || (bytes.size() - 4) % kIndexRecordSize != 0)
    return std::make_error_code(std::errc::illegal_byte_sequence);
  index.records.clear();
  std::size_t n = (bytes.size() - 4) / kIndexRecordSize;
  for (std::size_t i = 0; i < n; ++i) index.records.push_back(decodeRecord(bytes.data() + i * kIndexRecordSize));
  index.longestSubject = get32(bytes.data() + bytes.size() - 4);
  return {};
}

std::error_code readIndexFile(const std::filesystem::path& path, AreaIndex& index) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::make_error_code(std::errc::no_such_file_or_directory);
  std::ifstream in(path, std::ios::binary);
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!in || ec) return std::make_error_code(std::errc::no_such_file_or_directory);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken gives fewer bytes and is reported, not decoded
  // with zeros at its end.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::make_error_code(std::errc::io_error);
  return decodeIndex(bytes, index);
}

}  // namespace news
