// The file search listing: its texts, columns by kind, skipped null entries and page breaks.
#include "printing/file_list_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "platform/print/presentation_space.h"
#include "platform/print/recording_sink.h"
#include "printing/print_fonts.h"

namespace printing {
namespace {

using housekeeping::FOUNDFILE;
using platform::print::DrawCall;
using platform::print::PresentationSpace;
using platform::print::RecordingSink;

// A fixed time, so that the printed output does not depend on the day of the run.
const platform::DateTime kNow{2026, 12, 19, 9, 30, 0, 0, 6};

// Years count from 1980 in the bits from 9 up, the month starts at bit 5 and the day takes the low
// five bits. May 31, 1995 gives 15 << 9 | 5 << 5 | 31 = 7871.
std::uint16_t packDate(int y, int m, int d) { return static_cast<std::uint16_t>(((y - 1980) << 9) | (m << 5) | d); }
// The hour starts at bit 11 and the minute at bit 5; the low five bits stay 0. 13:07 gives 26624 +
// 224 = 26848.
std::uint16_t packTime(int h, int m) { return static_cast<std::uint16_t>((h << 11) | (m << 5)); }

struct Listing {
  RecordingSink sink;
  // A deque keeps its elements in place when more are pushed at the end. entries points at them,
  // so a vector that reallocates would leave those pointers dangling.
  std::deque<FOUNDFILE> records;
  std::vector<FOUNDFILE*> entries;
  void add(const char* dir, const char* name, long long size, int hour = 10, int minute = 0) {
    FOUNDFILE f;
    f.pszDir = dir;
    f.szName = name;
    f.cbFile = size;
    f.fdateLastWrite = packDate(1995, 5, 31);
    f.ftimeLastWrite = packTime(hour, minute);
    records.push_back(f);
    entries.push_back(&records.back());
  }
  void print(housekeeping::SearchKind kind) {
    PresentationSpace ps(sink, {12240, 15840});
    const auto fonts = ps.queryFonts();
    const FontChoice c = ChoosePrintFonts(fonts.data(), fonts.size());
    // The font numbers must be bound before the listing is printed. ASSERT leaves only this
    // function when it fails; the test that called it carries on.
    ASSERT_TRUE(bindPrintFonts(ps, fonts, {{1, c.romanBold, true}, {2, c.romanNormal, false}, {5, c.courierNormal, false}}));
    printFileList(ps, kind, entries, kNow);
  }
  // Returns the first call in drawing order whose whole text matches, padding spaces included.
  // Repeated texts need count.
  const DrawCall* find(const std::string& text) const {
    for (const DrawCall& c : sink.calls)
      if (c.text == text) return &c;
    return nullptr;
  }
  int count(const std::string& text) const {
    return static_cast<int>(std::count_if(sink.calls.begin(), sink.calls.end(), [&](const DrawCall& c) { return c.text == text; }));
  }
};

TEST(FileListTexts, SizesDatesAndTimes) {
  EXPECT_EQ(groupedSize(1234567), "1,234,567");
  EXPECT_EQ(groupedSize(999), "999");
  EXPECT_EQ(groupedSize(1000), "1,000");
  EXPECT_EQ(groupedSize(0), "0");
  // Hour 0 prints as 12 am, and all three times are padded to eight characters so that they line
  // up in a column.
  EXPECT_EQ(fileTimeText(packTime(0, 5)), " 12:05am");
  EXPECT_EQ(fileTimeText(packTime(13, 7)), "  1:07pm");
  EXPECT_EQ(fileTimeText(packTime(12, 0)), " 12:00pm");
  EXPECT_EQ(fileDateText(packDate(1995, 5, 31)), "May 31 95");
  EXPECT_EQ(fileDateText(packDate(2026, 1, 4)), "Jan  4 26");
}

TEST(FileListLayout, DuplicatesPrintNameAndFolderApartTheOthersTheFullPath) {
  Listing dups;
  dups.add("/home/ann/", "setup.exe", 1234567, 0, 5);
  dups.entries.push_back(nullptr);  // removed by the duplicate rule
  dups.add("/srv/", "setup.exe", 999, 13, 7);
  dups.print(housekeeping::SEARCH_DUPLICATES);
  ASSERT_TRUE(dups.find("Duplicate Files Found on System"));
  ASSERT_TRUE(dups.find("Base Name") && dups.find("Directory Path"));
  // y grows upwards from the bottom of the page, so the lower text has the smaller y.
  EXPECT_LT(dups.find("Base Name")->at.y, dups.find("Duplicate Files Found on System")->at.y)
      << "the headings lie below the title";
  const DrawCall* name = dups.find("setup.exe");
  const DrawCall* dir = dups.find("/home/ann/");
  ASSERT_TRUE(name && dir);
  EXPECT_EQ(name->at.y, dir->at.y);
  EXPECT_LT(name->at.x, dir->at.x);
  EXPECT_EQ(dups.count("setup.exe"), 2);
  const DrawCall* big = dups.find("1,234,567");
  const DrawCall* small = dups.find("999");
  ASSERT_TRUE(big && small);
  // Right-aligned sizes; the null entry leaves no empty line.
  const int lineGap = dir->at.y - dups.find("/srv/")->at.y;
  // Both differences start from the first folder's line, so they are equal only if 999 stands on
  // the same baseline as its folder /srv/.
  EXPECT_EQ(lineGap, dups.find("/home/ann/")->at.y - small->at.y);
  EXPECT_GT(lineGap, 0);
  EXPECT_LT(lineGap, 300);
  EXPECT_TRUE(dups.find(" 12:05am") && dups.find("  1:07pm") && dups.find("May 31 95"));
  EXPECT_EQ(dups.find(" 12:05am")->face, "Courier");

  Listing temp;
  temp.add("/home/ann/tmp/", "a.tmp", 0);
  temp.print(housekeeping::SEARCH_TEMP);
  EXPECT_TRUE(temp.find("Possible Temporary Files Found on System"));
  EXPECT_TRUE(temp.find("Full Path Name"));
  // The folder already ends in a slash, so the full path is the two strings joined with nothing
  // between them.
  EXPECT_TRUE(temp.find("/home/ann/tmp/a.tmp"));
  EXPECT_FALSE(temp.find("Base Name"));
}

TEST(FileListLayout, AFullFirstPageEndsWithOneFooterAndTheListingWithANewFrame) {
  // The most entries that fit the first page.
  int fit = 0;
  // Prints a fresh listing for each length until the title appears twice, which means a second
  // page was begun. fit keeps the last length that stayed on one page.
  for (int n = 30; n < 200; ++n) {
    Listing l;
    for (int i = 0; i < n; ++i) l.add("/d/", "f.c", i);
    l.print(housekeeping::SEARCH_BACKUP);
    if (l.count("Files on System that Need Backing Up") > 1) break;
    fit = n;
  }
  // Also catches a fit of 0, left when 30 entries already need two pages, and a fit still at the
  // starting length.
  ASSERT_GT(fit, 30);
  Listing full;
  for (int i = 0; i < fit; ++i) full.add("/d/", "f.c", i);
  full.print(housekeeping::SEARCH_BACKUP);
  EXPECT_EQ(full.count("Orvello for OS/2 Warp"), 1) << "no second page before the final footer";
  // The sink counts the empty frame too, so one printed page gives 2 and the two printed pages
  // below give 3.
  EXPECT_EQ(full.sink.pages, 2) << "the new frame after the last footer";
  Listing more;
  // The <= adds one entry more than fits, the smallest listing that needs a second page.
  for (int i = 0; i <= fit; ++i) more.add("/d/", "f.c", i);
  more.print(housekeeping::SEARCH_BACKUP);
  EXPECT_EQ(more.count("Orvello for OS/2 Warp"), 2);
  EXPECT_EQ(more.count("Files on System that Need Backing Up"), 2) << "each page has its heading";
  EXPECT_EQ(more.sink.pages, 3);
}

}  // namespace
}  // namespace printing
