/*
 * Pins how single news header lines are taken apart and how long lines are read in pieces.
 * extractSender and extractDate work on a string they may change, so the tests check both the
 * value returned and the text left behind. extractSubject is checked by its result alone. The last
 * test calls readLinePiece until it returns false and compares the pieces collected.
 */
#include "news/header_lines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace news {
namespace {

TEST(HeaderLines, Senders) {
  // stored is the line after the call: the bracketed form loses everything from "<", the
  // parenthesised form only its closing ")".
  struct Case { const char* line; const char* sender; const char* stored; } cases[] = {
      {"From: Ann Lee <ann@example.org>", "Ann Lee ", "From: Ann Lee "},
      {"From: ann@example.org (Ann Lee)", "Ann Lee", "From: ann@example.org (Ann Lee"},
      {"From: ann@example.org", "ann@example.org", "From: ann@example.org"},
      {"From: <ann@example.org>", "", "From: "},
      {"From:", "", "From:"},
      // Cut after 50 characters before anything else: with the ">" lost, the name is taken whole.
      {"From: A Very Long Display Name Indeed Here <ann@example.org>",
       "A Very Long Display Name Indeed Here <ann@ex", "From: A Very Long Display Name Indeed Here <ann@ex"},
      {"From: x) y (z", "x) y (z", "From: x) y (z"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(extractSender(line), c.sender) << c.line;
    EXPECT_EQ(line, c.stored) << c.line;
  }
}

TEST(HeaderLines, Subjects) {
  // A reply prefix is dropped in any case, but only with a blank after its colon, so "RE:Warp"
  // stays whole.
  struct Case { std::string line; std::string subject; } cases[] = {
      {"Subject: Re: Warp 4", "Warp 4"},
      {"Subject: RE: Warp 4", "Warp 4"},
      {"Subject: rE: x", "x"},
      {"Subject: RE:Warp", "RE:Warp"},
      {"Subject: plain", "plain"},
      {"Subject:", ""},
      {"Subject: " + std::string(90, 'q'), std::string(79, 'q')},
  };
  for (const Case& c : cases) EXPECT_EQ(extractSubject(c.line), c.subject) << c.line;
}

TEST(HeaderLines, Dates) {
  std::string line = "Date: Wed, 31 May 1995 12:55:01 -0400";
  ArticleDate d = extractDate(line);
  EXPECT_EQ(d.time, "12:55");
  // Year above bit 16, month in bits 8 to 15, day in the low 8, so packed dates compare in
  // calendar order.
  EXPECT_EQ(d.packed, (1995u << 16) | (5u << 8) | 31u);
  EXPECT_EQ(line, "Date: Wed, 31 May 1995 ");

  std::string noTime = "Date: 3 Jun 1996";
  d = extractDate(noTime);
  EXPECT_EQ(d.time, "");
  EXPECT_EQ(noTime, "Date: 3 Jun 1996");
  EXPECT_EQ(d.packed, (1996u << 16) | (6u << 8) | 3u);

  // A short date text gets room for the form decodat writes back.
  std::string shortText = "Date: ed, rne7s 01";
  extractDate(shortText);
  EXPECT_EQ(shortText, "Date: ed, rne7s 01");

  std::string junk = "Date: soon";
  d = extractDate(junk);
  EXPECT_EQ(d.packed, 0u);
}

TEST(HeaderLines, LongLinesSplitIntoPieces) {
  // The length 4 keeps the bytes after the NUL, where a plain literal would end at "x".
  std::istringstream in(std::string(255, 'a') + "\n" + std::string(300, 'b') + "\r\n" + std::string("x\0y\n", 4) + "last");
  std::string line;
  std::vector<std::string> got;
  while (readLinePiece(in, line)) got.push_back(line);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], std::string(255, 'a'));  // no empty piece after an exact fit
  EXPECT_EQ(got[1], std::string(255, 'b'));
  EXPECT_EQ(got[2], std::string(45, 'b') + "\r");
  EXPECT_EQ(got[3], "x y");  // a NUL reads as a blank
  EXPECT_EQ(got[4], "last");
}

}  // namespace
}  // namespace news
