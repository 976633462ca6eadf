// An area's index file: ARTICLEINDEX records of 156 bytes, then the longest subject length.
//
//   offset width field          offset width field
//      0    80  szSubject         134    4  ulDate (PackedDate, 0 = none)
//     80    46  szSender          138    4  ulFirstLine
//    126     4  ulThreadDate      142    4  ulLastLine
//    130     4  fRead             146    6  szTime ("12:55" and a terminator)
//                                 152    4  ulOffset (byte offset in the area file)
// Integers are little-endian; texts are zero-terminated. Records are coded byte by byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace news {

inline constexpr std::size_t kIndexRecordSize = 156;
inline constexpr std::size_t kSubjectMax = 79;  // characters, without the terminator
inline constexpr std::size_t kSenderMax = 44;

struct ARTICLEINDEX {
  char szSubject[80] = {};
  char szSender[46] = {};
  std::uint32_t ulThreadDate = 0;
  std::uint32_t fRead = 0;
  std::uint32_t ulDate = 0;
  std::uint32_t ulFirstLine = 0;
  std::uint32_t ulLastLine = 0;
  char szTime[6] = {};
  std::uint32_t ulOffset = 0;
};

// Texts longer than their field are cut.
void setSubject(ARTICLEINDEX& r, std::string_view text);
void setSender(ARTICLEINDEX& r, std::string_view text);
void setTime(ARTICLEINDEX& r, std::string_view text);

void encodeRecord(const ARTICLEINDEX& r, unsigned char out[kIndexRecordSize]);
// A text field without its terminator is read up to the field's last byte, terminated.
ARTICLEINDEX decodeRecord(const unsigned char in[kIndexRecordSize]);

struct AreaIndex {
  std::vector<ARTICLEINDEX> records;
  std::uint32_t longestSubject = 0;
};

std::vector<unsigned char> encodeIndex(const AreaIndex& index);
// Refuses (errc::illegal_byte_sequence) a size other than 4 + n * 156.
std::error_code decodeIndex(const std::vector<unsigned char>& bytes, AreaIndex& index);
std::error_code readIndexFile(const std::filesystem::path& path, AreaIndex& index);

}  // namespace news
