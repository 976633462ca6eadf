// The table listing's columns, decimals and blanked zeros; the text listing's tab stops and
// page breaks; the footer's time text; the font choice among the public fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/print/presentation_space.h"
#include "platform/print/recording_sink.h"
#include "platform/print/standard_fonts.h"
#include "printing/page_footer.h"
#include "printing/print_fonts.h"
#include "printing/table_listing.h"
#include "printing/text_listing.h"

namespace printing {
namespace {

using platform::print::DrawCall;
using platform::print::PageSize;
using platform::print::PresentationSpace;
using platform::print::RecordingSink;

// Gives a test its own sink, a presentation space drawing into it and the fonts chosen from that
// space. sink must stay declared before ps, which takes it in its constructor.
struct Surface {
  explicit Surface(PageSize page = {12240, 15840}) : ps(sink, page) {
    fonts = ps.queryFonts();
    choice = ChoosePrintFonts(fonts.data(), fonts.size());
  }
  RecordingSink sink;
  PresentationSpace ps;
  std::vector<FontMetrics> fonts;
  FontChoice choice;
};

TEST(PrintFonts, ChoiceAmongTheStandardFonts) {
  Surface s;
  // Match numbers are the public list's order: Times 1-4, Helvetica 5-8, Courier 9-12, Symbol 13.
  EXPECT_EQ(s.choice, (FontChoice{1, 2, 5, 6, 9, 10, 13, 0}));
  // A "NEW ROMAN" face wins over "TIMES"; italic faces and wrong resolutions never qualify.
  std::vector<FontMetrics> list = s.fonts;
  // A copy of the plain Times face, so only its family name and match number set it apart from the
  // original.
  FontMetrics nr = list[0];
  std::strcpy(nr.szFamilyname, "Times New Roman");
  nr.lMatch = 40;
  FontMetrics italic = list[1];
  std::strcpy(italic.szFamilyname, "Tms Rmn");
  // This copy comes from the bold face. The assignment replaces all its selection flags, which
  // leaves it italic and no longer bold.
  italic.fsSelection = platform::print::fsel::Italic;
  italic.lMatch = 41;
  list.push_back(nr);
  list.push_back(italic);
  EXPECT_EQ(ChoosePrintFonts(list.data(), list.size()).romanNormal, 40);
  // The added "Times New Roman" face is not bold, so the bold choice stays with the standard Times
  // face.
  EXPECT_EQ(ChoosePrintFonts(list.data(), list.size()).romanBold, 2);
  // Rules out the plain Times face by its resolution, and the two removals below take away the
  // added faces. Among the Times faces bold and italic ones are left, so the choice must be 0,
  // meaning none.
  list[0].sXDeviceRes = 300;
  list.pop_back();
  list.pop_back();
  EXPECT_EQ(ChoosePrintFonts(list.data(), list.size()).romanNormal, 0) << "Times-Italic never stands in";
}

TEST(PageFooter, TimeText) {
  // The four texts are each ten characters long, with the hour padded to two places; hour 0 and
  // hour 12 both print as 12.
  EXPECT_EQ(footerTimeText(0, 5), "  12:05 am");
  EXPECT_EQ(footerTimeText(13, 7), "   1:07 pm");
  EXPECT_EQ(footerTimeText(12, 0), "  12:00 pm");
  EXPECT_EQ(footerTimeText(11, 59), "  11:59 am");
  Surface s;
  bindPrintFonts(s.ps, s.fonts, {{1, s.choice.romanBold, true}, {2, s.choice.romanNormal, false}});
  PrintPageFooter(s.ps, {2026, 12, 19, 0, 5, 0, 0, 6});
  // ASSERT, because the lines below index the three calls.
  ASSERT_EQ(s.sink.calls.size(), 3u);
  const int line = platform::print::scaledMetrics(*platform::print::findStandardFont("Times-Roman"), 180).lMaxBaselineExt;
  // The part of a letter below the baseline, 218 thousandths of the size: 218 * 180 / 1000 = 39.
  // The lower footer line stands that far above the page's edge and the upper one a line height
  // higher.
  const int descender = 218 * 180 / 1000;
  EXPECT_EQ(s.sink.calls[0].at, (platform::print::Point{180, descender + line}));
  EXPECT_EQ(s.sink.calls[1].text, "Orvello for OS/2 Warp");
  EXPECT_EQ(s.sink.calls[1].face, "Times-Bold");
  EXPECT_EQ(s.sink.calls[2].text, "Saturday December 19, 2026  12:05 am");
  EXPECT_EQ(s.sink.calls[2].at.y, descender);
}

// Table fixture: ages a to b with rates from a function.
template <class Rate>
TableFetch tableOf(const char* key, int a, int b, Rate rate) {
  // Everything is captured by copy, since the returned function is called after tableOf has ended.
  // key is copied as a pointer only, so its text must live on, as a literal does.
  return [=](const std::string& k, datafile::TableHeader& h, double* rates) {
    if (k != key) return false;
    h.setKey(key);
    h.setTitle("Test Table");
    h.setFlags(1, datafile::Sex::Male, false);
    h.setAges(a, b);
    // Age x lies at element x - 1, so age 1 is the first element and an age of 0 has none.
    for (int x = a; x <= b; ++x) rates[x - 1] = rate(x);
    return true;
  };
}

TEST(TableListing, ColumnRule) {
  int k = 0, r = 0;
  // 4000 of room at 100 a line holds 40 rows, and 120 ages in 3 columns need just 40.
  columnsFor(120, 40 * 100, 100, &k, &r);
  EXPECT_EQ(k, 3);
  EXPECT_EQ(r, 40);
  // One row less no longer holds 3 columns of 40, so a fourth column is added and the rows drop to
  // 120 / 4 = 30.
  columnsFor(120, 39 * 100, 100, &k, &r);
  EXPECT_EQ(k, 4);
  EXPECT_EQ(r, 30);
  columnsFor(1, 5000, 100, &k, &r);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(r, 1);
  columnsFor(10, 0, 100, &k, &r);  // no room at all: one row, no endless growth
  EXPECT_EQ(r, 1);
}

TEST(TableListing, DecimalsAndBlankedZeros) {
  double rates[125] = {};
  // Elements 19 and 20 are the ages 20 and 21, the range asked for below.
  rates[19] = 0.0125;
  rates[20] = 0.10101;
  RateColumns c = rateColumns(rates, 20, 21);
  // The rate that needs the most decimals sets them for the whole table: 0.0125 needs four,
  // 0.10101 five.
  EXPECT_EQ(c.decimals, 5);
  EXPECT_EQ(c.intDigits, 0);
  // The highest age sets the width of the age labels: two digits for 21 here, three for 120 below.
  EXPECT_EQ(c.ageFormat, "%2d:");
  EXPECT_EQ(c.rateFormat, " %6.5f");
  // The format alone would give " 0.01250"; the zero before the point is then replaced by a space,
  // so the width stays the same.
  EXPECT_EQ(rateText(c, 0.0125), "  .01250");
  double zeros[125] = {};
  c = rateColumns(zeros, 1, 120);
  EXPECT_EQ(c.decimals, 1);
  EXPECT_EQ(c.ageFormat, "%3d:");
  // A rate of exactly 0 keeps its leading zero, and a table of zeros still shows one decimal.
  EXPECT_EQ(rateText(c, 0.0), " 0.0");
  double big[125] = {};
  big[0] = 1234.5;
  c = rateColumns(big, 1, 1);
  EXPECT_EQ(c.intDigits, 4);
  EXPECT_EQ(rateText(c, 1234.5), " 1234.5");
}

TEST(TableListing, PageOfOneTable) {
  Surface s;
  bindPrintFonts(s.ps, s.fonts, {{1, s.choice.romanBold, true}, {2, s.choice.romanNormal, false}});
  // Rates of x / 1000 run from 0.001 to 0.120, so three decimals are enough for all of them.
  printTableListing(s.ps, {"T1"}, tableOf("T1", 1, 120, [](int x) { return x / 1000.0; }), {2026, 1, 2, 13, 7, 0, 0, 5});
  std::vector<std::string> texts;
  for (const DrawCall& c : s.sink.calls) texts.push_back(c.text);
  ASSERT_GE(texts.size(), 10u);
  EXPECT_EQ(texts[0], "Listing of Mortality Table Rates") << "the type's listing title";
  EXPECT_EQ(s.sink.calls[0].size, 360);
  EXPECT_EQ(texts[1], "Table Title:    ");
  EXPECT_EQ(texts[4], "Test Table");
  EXPECT_EQ(s.sink.calls[4].face, "Times-Bold");
  EXPECT_EQ(texts[6], "1 - 120");
  // Ages 1-120 on a Letter page: the room gives 3 columns of 40 rows; row 0 holds 1, 41, 81.
  EXPECT_EQ(texts[7], "  1:");
  EXPECT_EQ(texts[8], "  .001");
  // Cells are drawn across the row, each age label followed by its rate, which is why the labels
  // are at 7, 9 and 11.
  EXPECT_EQ(texts[9], " 41:");
  EXPECT_EQ(texts[11], " 81:");
  // The last row: 40, 80, 120 on one baseline.
  const auto& c120 = *std::find_if(s.sink.calls.begin(), s.sink.calls.end(), [](const DrawCall& c) { return c.text == "120:"; });
  const auto& c40 = *std::find_if(s.sink.calls.begin(), s.sink.calls.end(), [](const DrawCall& c) { return c.text == " 40:"; });
  EXPECT_EQ(c120.at.y, c40.at.y);
  EXPECT_TRUE(std::find(texts.begin(), texts.end(), "Values shown represent the probability that an") != texts.end());
  EXPECT_TRUE(std::find(texts.begin(), texts.end(), "x+1") != texts.end());
  // The footer's time text is ten characters long, and it must end the very last text drawn.
  EXPECT_EQ(texts.back().substr(texts.back().size() - 10), "   1:07 pm");
  // Unlike the file list, this listing starts no new frame after its last footer.
  EXPECT_EQ(s.sink.pages, 1);
  for (const DrawCall& c : s.sink.calls) {
    EXPECT_GE(c.at.x, 0) << c.text;
    EXPECT_LT(c.at.x + s.ps.textWidth(c.text), 12240) << c.text;
  }
}

TEST(TableListing, AgesOutsideTheRatesAreNoTable) {
  Surface s;
  bindPrintFonts(s.ps, s.fonts, {{1, s.choice.romanBold, true}, {2, s.choice.romanNormal, false}});
  // The fetch claims success, so the listing has to check the ages itself before it reads a rate;
  // age 0 would need element -1.
  const TableFetch broken = [](const std::string&, datafile::TableHeader& h, double*) {
    h.bMinAge = 0;  // lowest age 0: no rate element for it
    h.bMaxAge = 10;
    return true;
  };
  printTableListing(s.ps, {"BAD"}, broken, {});
  EXPECT_TRUE(std::any_of(s.sink.calls.begin(), s.sink.calls.end(),
                          [](const DrawCall& c) { return c.text == "This table cannot be read from the data file."; }));
}

TEST(TableListing, TwoKeysTwoPagesAndAnUnknownKeySaysSo) {
  Surface s;
  bindPrintFonts(s.ps, s.fonts, {{1, s.choice.romanBold, true}, {2, s.choice.romanNormal, false}});
  // The unknown key in the middle still gets a page of its own, with the notice and a footer, and
  // the listing then goes on to the third key.
  printTableListing(s.ps, {"T1", "NOPE", "T1"}, tableOf("T1", 20, 20, [](int) { return 0.5; }), {});
  EXPECT_EQ(s.sink.pages, 3);
  int footers = 0, notices = 0;
  for (const DrawCall& c : s.sink.calls) {
    footers += c.text == "Orvello for OS/2 Warp";
    notices += c.text == "This table cannot be read from the data file.";
  }
  EXPECT_EQ(footers, 3);
  EXPECT_EQ(notices, 1);
  const auto one = std::count_if(s.sink.calls.begin(), s.sink.calls.end(), [](const DrawCall& c) { return c.text == "20:"; });
  EXPECT_EQ(one, 2) << "one age: one row in one column, on each table's page";
}

TEST(TextListing, TabStopsAfterAWideSegment) {
  Surface s;
  bindPrintFonts(s.ps, s.fonts, {{2, s.choice.courierBold, true}});
  // Courier bold at 200: every glyph 120 twips; the step is 4 × 120 = 480; x0 = 120.
  printTextLines(s.ps, {"abcdefghij\tk\tl", "\tm", "plain"}, false);
  // The tabs draw nothing themselves: three segments come from the first line, one from the second
  // and one from the third.
  ASSERT_EQ(s.sink.calls.size(), 5u);
  EXPECT_EQ(s.sink.calls[0].at.x, 120);
  EXPECT_EQ(s.sink.calls[0].face, "Courier-Bold");
  // "abcdefghij" ends at 120 + 1200 = 1320: the next stop beyond it is 120 + 3 × 480 = 1560.
  EXPECT_EQ(s.sink.calls[1].at.x, 1560);
  EXPECT_EQ(s.sink.calls[2].at.x, 2040);  // "k" ends at 1680; next stop 2040
  EXPECT_EQ(s.sink.calls[3].at.x, 600);   // a leading tab: one step
  EXPECT_EQ(s.sink.calls[4].at.x, 120);
  const int line = platform::print::scaledMetrics(*platform::print::findStandardFont("Courier-Bold"), 200).lMaxBaselineExt;
  EXPECT_EQ(s.sink.calls[0].at.y, 15840 - line);
  // The first baseline is one line height below the top edge, so the third line stands three line
  // heights down.
  EXPECT_EQ(s.sink.calls[4].at.y, 15840 - 3 * line);
}

TEST(TextListing, EmptyArrayAndAPageThatFillsExactly) {
  {
    Surface s;
    bindPrintFonts(s.ps, s.fonts, {{2, s.choice.romanNormal, false}});
    printTextLines(s.ps, {}, true);
    EXPECT_TRUE(s.sink.calls.empty());
    // The sink counts the page it starts with, even when nothing is drawn on it.
    EXPECT_EQ(s.sink.pages, 1);
  }
  // Line heights follow the size: this case, printed with true, is measured at 220, and the tab
  // stop case, printed with false, at 200.
  const int line = platform::print::scaledMetrics(*platform::print::findStandardFont("Times-Roman"), 220).lMaxBaselineExt;
  const PageSize page{12240, line * 10};  // nine lines fill it: the ninth leaves y at 0
  Surface s(page);
  bindPrintFonts(s.ps, s.fonts, {{2, s.choice.romanNormal, false}});
  std::vector<std::string> lines(9, "x");
  printTextLines(s.ps, lines, true);
  EXPECT_EQ(s.sink.pages, 1) << "no empty page after a full one";
  lines.push_back("y");
  Surface t(page);
  bindPrintFonts(t.ps, t.fonts, {{2, t.choice.romanNormal, false}});
  printTextLines(t.ps, lines, true);
  // The tenth line has no room left, so it opens page 2 and begins at the same top baseline as the
  // first page.
  EXPECT_EQ(t.sink.pages, 2);
  EXPECT_EQ(t.sink.calls.back().page, 2);
  EXPECT_EQ(t.sink.calls.back().at.y, page.cy - line);
  EXPECT_EQ(t.sink.calls.back().face, "Times-Roman");
}

}  // namespace
}  // namespace printing
