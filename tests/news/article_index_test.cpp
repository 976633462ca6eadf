/*
 * Pins the on-disk form of an area's index byte by byte: fixed-size records with little-endian
 * numbers, then a four-byte longest subject. Records are filled through setSubject, setSender and
 * setTime, encoded, compared with hand-made bytes and decoded again. Cutting over-long texts and
 * refusing files of an impossible length are checked as well.
 */
#include "news/article_index.h"

#include <gtest/gtest.h>

#include <cstring>

#include "news_fixture.h"

namespace news {
namespace {

// Every field at its offset, little-endian, by hand.
TEST(ArticleIndex, RecordBytesByHand) {
  ARTICLEINDEX r;
  setSubject(r, "Warp 4");
  setSender(r, "Ann Lee ");
  r.ulThreadDate = 0x01020304;
  r.fRead = 1;
  // Year in the upper 16 bits, then month, then day: 0x07CB051F, stored as 1F 05 CB 07.
  r.ulDate = (1995u << 16) | (5u << 8) | 31u;
  r.ulFirstLine = 7;
  r.ulLastLine = 0x00000112;
  setTime(r, "12:55");
  r.ulOffset = 0xA0B0C0D0;
  unsigned char b[kIndexRecordSize];
  // A byte that encodeRecord leaves unwritten stays 0xEE and fails against the zeroed expectation,
  // so the padding is checked too.
  std::memset(b, 0xEE, sizeof b);
  encodeRecord(r, b);

  unsigned char want[kIndexRecordSize] = {};
  std::memcpy(want + 0, "Warp 4", 6);
  std::memcpy(want + 80, "Ann Lee ", 8);
  const unsigned char tail[] = {0x04, 0x03, 0x02, 0x01,  // 126 thread date
                                0x01, 0, 0, 0,           // 130 read
                                0x1F, 0x05, 0xCB, 0x07,  // 134 31 May 1995
                                0x07, 0, 0, 0,           // 138 first line
                                0x12, 0x01, 0, 0};       // 142 last line
  std::memcpy(want + 126, tail, sizeof tail);
  std::memcpy(want + 146, "12:55", 5);
  const unsigned char offset[] = {0xD0, 0xC0, 0xB0, 0xA0};
  std::memcpy(want + 152, offset, 4);
  for (std::size_t i = 0; i < kIndexRecordSize; ++i) EXPECT_EQ(b[i], want[i]) << "byte " << i;

  ARTICLEINDEX back = decodeRecord(b);
  EXPECT_STREQ(back.szSubject, "Warp 4");
  EXPECT_STREQ(back.szSender, "Ann Lee ");
  EXPECT_EQ(back.ulDate, r.ulDate);
  EXPECT_EQ(back.ulOffset, r.ulOffset);
  EXPECT_STREQ(back.szTime, "12:55");
}

TEST(ArticleIndex, TextsAreCutToTheirFields) {
  ARTICLEINDEX r;
  setSubject(r, std::string(100, 's'));
  setSender(r, std::string(60, 'a'));
  setTime(r, "12:55:01");
  EXPECT_EQ(std::strlen(r.szSubject), 79u);
  // The setter stops at 44 although the field has 46 bytes; decoding, below, yields up to 45.
  EXPECT_EQ(std::strlen(r.szSender), 44u);
  EXPECT_STREQ(r.szTime, "12:55");
  // A field without a terminator on disk is read up to its last byte.
  unsigned char b[kIndexRecordSize];
  std::memset(b, 'x', sizeof b);
  ARTICLEINDEX d = decodeRecord(b);
  EXPECT_EQ(std::strlen(d.szSubject), 79u);
  EXPECT_EQ(std::strlen(d.szSender), 45u);
  EXPECT_EQ(std::strlen(d.szTime), 5u);
}

TEST(ArticleIndex, FileIsRecordsThenLongestSubject) {
  AreaIndex idx;
  idx.records.resize(2);
  setSubject(idx.records[1], "second");
  // Stored as given: 42 here, although the longest subject has 6 characters.
  idx.longestSubject = 0x2A;
  std::vector<unsigned char> bytes = encodeIndex(idx);
  ASSERT_EQ(bytes.size(), 2 * kIndexRecordSize + 4);
  EXPECT_EQ(bytes[kIndexRecordSize], 's');
  EXPECT_EQ(bytes[2 * kIndexRecordSize], 0x2A);
  AreaIndex back;
  ASSERT_FALSE(decodeIndex(bytes, back));
  EXPECT_EQ(back.records.size(), 2u);
  EXPECT_EQ(back.longestSubject, 0x2Au);
  // Twice too short for the trailer, then one byte more than a record and its trailer.
  for (std::size_t bad : {std::size_t(0), std::size_t(3), kIndexRecordSize + 5}) {
    std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<long>(bad));
    EXPECT_EQ(decodeIndex(cut, back), std::errc::illegal_byte_sequence) << bad;
  }
}

}  // namespace
}  // namespace news
