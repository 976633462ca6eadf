// Lists of strings and block copies.
#include <cstring>

#include <gtest/gtest.h>

#include "pensirolib.h"

namespace {

TEST(StringWalk, NextStringOfAList) {
  const char list[] = "abc\0de\0";  // "abc", "de", then the empty string ending the list
  char* second = nextasciiz(list);
  EXPECT_EQ(second, list + 4);
  EXPECT_STREQ(second, "de");
  char* third = nextasciiz(second);
  EXPECT_EQ(third, list + 7);
  EXPECT_EQ(*third, '\0');

  const char empty[] = "";
  EXPECT_EQ(empty[0], '\0');
  EXPECT_EQ(nextasciiz(empty), empty + 1);
}

TEST(StringWalk, LastCharacter) {
  const char path[] = "/home/actuary/";
  EXPECT_EQ(endofstring(path), path + std::strlen(path) - 1);
  EXPECT_EQ(*endofstring(path), '/');
  const char one[] = "x";
  EXPECT_EQ(endofstring(one), one);
  const char none[] = "";
  EXPECT_EQ(endofstring(none), none);
}

struct Record {
  char text[156];
};

TEST(MemCopy, MovesRecordsDownInsideOneArray) {
  Record r[5];
  for (int i = 0; i < 5; ++i) std::memset(r[i].text, 'A' + i, sizeof r[i].text);
  // Records 2 to 4 onto 1 to 3 (counting from 0: the second to fourth onto the first three
  // after the removed one), as when an index record is taken out of the middle.
  void* got = memcpylarge(&r[1], &r[2], 3 * sizeof(Record));
  EXPECT_EQ(got, &r[1]);
  const char want[] = {'A', 'C', 'D', 'E', 'E'};
  for (int i = 0; i < 5; ++i) {
    for (char c : r[i].text) ASSERT_EQ(c, want[i]) << "record " << i;
  }
}

TEST(MemCopy, MovingUpOverAnOverlapAlsoKeepsTheData) {
  char b[] = "abcdefgh";
  EXPECT_EQ(memcpylarge(b + 2, b, 5), b + 2);
  EXPECT_STREQ(b, "ababcdeh");
  EXPECT_EQ(memcpylarge(b, b + 1, 0), b);
}

}  // namespace
