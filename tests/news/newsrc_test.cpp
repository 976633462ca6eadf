/*
 * Exercises newsrc files and the header files that list articles by group. Newsrc lines are
 * parsed, changed through find and written back, and the bytes on disk are compared. The header
 * tests go from a single line up to a folder whose areas list names the index files to read. The
 * file tests share a temporary folder fixture.
 */
#include "news/newsrc.h"

#include <gtest/gtest.h>

#include "news/header_files.h"
#include "news_fixture.h"

namespace news {
namespace {

using newstest::slurp;
using newstest::spill;

// The number kept is the end of the first range: 1-1500,1502 gives 1500, and 1502 is gone when the
// line is written again. A missing or unreadable number gives 0, written as nothing after the
// colon.
TEST(Newsrc, NumbersFromLines) {
  struct Case { const char* line; const char* group; unsigned highest; const char* written; } cases[] = {
      {"comp.os.os2.misc: 1-1500,1502", "comp.os.os2.misc", 1500, "comp.os.os2.misc: 1-1500"},
      {"alt.test: 7", "alt.test", 7, "alt.test: 1-7"},
      {"alt.one: 1", "alt.one", 1, "alt.one: 1"},
      {"alt.empty:", "alt.empty", 0, "alt.empty:"},
      {"alt.junk: abc", "alt.junk", 0, "alt.junk:"},
  };
  for (const Case& c : cases) {
    Newsrc n = parseNewsrc(std::string(c.line) + "\n");
    ASSERT_EQ(n.lines.size(), 1u);
    EXPECT_EQ(n.lines[0].entry.group, c.group);
    EXPECT_EQ(n.lines[0].entry.highest, c.highest) << c.line;
    EXPECT_EQ(newsrcLine(n.lines[0].entry), c.written);
  }
}

class NewsrcFiles : public newstest::TempDir {};

TEST_F(NewsrcFiles, RoundTripKeepsOtherLinesAndReplacesWhole) {
  const auto path = dir / "NEWSRC2";
  spill(path, "comp.os.os2.misc: 1-1500,1502\nalt.unsubscribed! 1-4\nalt.empty:\n");
  Newsrc n;
  ASSERT_FALSE(readNewsrc(path, n));
  // find points into n itself, so this change is what writeNewsrc saves.
  n.find("comp.os.os2.misc")->highest = 1600;
  EXPECT_EQ(n.find("nope"), nullptr);
  ASSERT_FALSE(writeNewsrc(path, n));
  EXPECT_EQ(slurp(path), "comp.os.os2.misc: 1-1600\nalt.unsubscribed! 1-4\nalt.empty:\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "NEWSRC2.new"));
  Newsrc again;
  ASSERT_FALSE(readNewsrc(path, again));
  EXPECT_EQ(formatNewsrc(again), slurp(path));
  // A newsrc whose new copy cannot be written stays as it was.
  std::filesystem::create_directories(dir / "NEWSRC2.new" / "x");
  EXPECT_TRUE(writeNewsrc(path, Newsrc{}));
  EXPECT_EQ(slurp(path), "comp.os.os2.misc: 1-1600\nalt.unsubscribed! 1-4\nalt.empty:\n");
}

TEST_F(NewsrcFiles, RequestLinesAppend) {
  const auto path = dir / "NEWSRC1";
  ASSERT_FALSE(appendRequests(path, {requestLine("alt.test", 42, "     Warp is here")}));
  // The number is padded on the left when short, as 42 is above, but eight digits are written
  // whole.
  ASSERT_FALSE(appendRequests(path, {requestLine("g", 12345678, "     x")}));
  EXPECT_EQ(slurp(path), "alt.test:      42       WARP IS HERE\ng: 12345678       X\n");
}

TEST(HeaderLine, SubjectsAndNumbers) {
  // The text comes from the first tab field and the number from the last, so 1601 is found past
  // "ann". A lone "x" leaves just the five-blank indent and 0.
  struct Case { const char* line; const char* text; unsigned number; } cases[] = {
      {"xRE: Warp\tann\t1601", "     Warp", 1601},
      {"RE: Warp\t1", "     arp", 1},
      {"xRe:Warp\t7", "     Warp", 7},
      {"x  Plain subject\tfield\t 1599", "     Plain subject", 1599},
      {"x", "     ", 0},
  };
  for (const Case& c : cases) {
    HeaderArticle a = parseHeaderLine(c.line);
    EXPECT_EQ(a.text, c.text) << c.line;
    EXPECT_EQ(a.number, c.number) << c.line;
  }
}

TEST_F(NewsrcFiles, HeaderFilesGroupsSortedAndSkipped) {
  std::filesystem::create_directories(dir / "titles");
  // 002 has no index file, and ../003 points at an index that does exist outside titles, so its
  // absence from the result shows that the entry was refused, not merely missing.
  spill(dir / "titles" / "areas", "001\tcomp.os.os2.misc\n002 missing.group\n../003\tescape\n004\talt.test\n");
  spill(dir / "titles" / "001.IDX", "xzebra\t1600\nxRE: apple\t1550\nxMango\t1400\n");
  spill(dir / "titles" / "004.IDX", "xonly\t3\n");
  spill(dir / "003.IDX", "xoutside\t9\n");
  HeaderReview r = readHeaderFiles(dir);
  ASSERT_EQ(r.groups.size(), 2u);
  EXPECT_EQ(r.groups[0].name, "comp.os.os2.misc");
  EXPECT_EQ(r.groups[0].highest, 1600u);
  ASSERT_EQ(r.groups[0].articles.size(), 3u);
  // Sorting ignores case and any reply prefix; plain byte order would put Mango before apple.
  EXPECT_EQ(r.groups[0].articles[0].text, "     apple");
  EXPECT_EQ(r.groups[0].articles[1].text, "     Mango");
  EXPECT_EQ(r.groups[0].articles[2].text, "     zebra");
  EXPECT_EQ(r.groups[1].name, "alt.test");
  EXPECT_FALSE(r.truncated);
}

}  // namespace
}  // namespace news
