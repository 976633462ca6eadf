// The standard fonts' metrics against Adobe's AFM files, and the text code page.
#include <gtest/gtest.h>

#include "platform/print/presentation_space.h"
#include "platform/print/recording_sink.h"
#include "platform/print/standard_fonts.h"
#include "platform/print/winansi.h"

namespace platform::print {
namespace {

TEST(StandardFonts, GlyphWidthsAreTheAfmValues) {
  struct Case {
    const char* face;
    char ch;
    int width;  // from the font's AFM file (WX)
  } cases[] = {
      {"Times-Roman", 'A', 722}, {"Times-Roman", 'a', 444}, {"Times-Roman", ' ', 250}, {"Times-Roman", '0', 500},
      {"Times-Bold", 'a', 500},  {"Times-Bold", 'W', 1000}, {"Helvetica", 'H', 722},   {"Helvetica", 'l', 222},
      {"Helvetica-Bold", 'i', 278}, {"Courier", 'i', 600},  {"Courier-Bold", 'W', 600}, {"Times-Italic", 'f', 278},
  };
  for (const Case& c : cases) {
    const StandardFont* f = findStandardFont(c.face);
    ASSERT_NE(f, nullptr) << c.face;
    // The cast keeps the index in 0 to 255: where char is signed, a code from 0x80 up would
    // otherwise index before the table.
    EXPECT_EQ(f->widths[static_cast<unsigned char>(c.ch)], c.width) << c.face << " '" << c.ch << "'";
  }
  // The euro sign sits at 0x80 in WinAnsi: 500 in Times-Roman.
  EXPECT_EQ(findStandardFont("Times-Roman")->widths[0x80], 500);
}

TEST(StandardFonts, VerticalMetricsAndTheAverageRule) {
  const StandardFont& t = *findStandardFont("Times-Roman");
  EXPECT_EQ(t.ascent, 683);
  EXPECT_EQ(t.descent, -217);
  EXPECT_EQ(t.bboxBottom, -218);
  EXPECT_EQ(t.bboxTop, 898);
  // a-z of Times-Roman: 444 500 444 500 444 333 500 500 278 278 500 278 778 500 500 500 500
  // 333 389 278 500 500 722 500 500 444 = 11943; / 26 = 459.3.
  EXPECT_EQ(t.averageWidth, 459);
  const FontMetrics m = scaledMetrics(t, 240);
  // Integer division drops the fraction: 1116 * 240 / 1000 = 267.84 gives 267. The box bottom is
  // stored as -218, so subtracting it from the top adds 218.
  EXPECT_EQ(m.lMaxBaselineExt, (898 + 218) * 240 / 1000);
  // The descender is reported as a positive distance below the baseline, 52 here, although the
  // table holds it as a negative number.
  EXPECT_EQ(m.lMaxDescender, 218 * 240 / 1000);
  EXPECT_EQ(m.lEmInc, 240);
  EXPECT_EQ(m.lAveCharWidth, 459 * 240 / 1000);
  EXPECT_EQ(findStandardFont("Courier")->averageWidth, 600);
  // Addresses are compared: withWeight hands back the table's own entry for the bold face, not a
  // copy of it.
  EXPECT_EQ(&withWeight(t, true), findStandardFont("Times-Bold"));
}

TEST(StandardFonts, TextWidthInTwips) {
  // Helvetica "Hello": 722 + 556 + 222 + 222 + 556 = 2278 units; at 240 twips 546.72.
  RecordingSink sink;
  PresentationSpace ps(sink, {12240, 15840});
  FontAttrs a;
  std::snprintf(a.szFacename, sizeof a.szFacename, "Helvetica");
  ASSERT_TRUE(ps.createLogFont(1, a));
  ASSERT_TRUE(ps.setCharSet(1));
  ps.setCharBox(240);
  // The sum is scaled once and then cut to 546; rounding would give 547, and cutting after each
  // letter would lose more (173 + 133 + 53 + 53 + 133 = 545).
  EXPECT_EQ(ps.textWidth("Hello"), 546);
  ps.charStringAt({100, 200}, "Hello");
  // Drawing moves the current position right by the text width, 100 + 546 = 646, and leaves the
  // baseline at 200.
  EXPECT_EQ(ps.currentPosition(), (Point{646, 200}));
  // A bold request turns the normal face into its bold one.
  FontAttrs b = a;
  b.fsSelection = fsel::Bold;
  ASSERT_TRUE(ps.createLogFont(2, b));
  ps.setCharSet(2);
  ps.charStringAt({0, 0}, "x");
  // The sink is given the resolved face, so the bold request has already been turned into a font
  // name by the time the text is drawn.
  EXPECT_EQ(sink.calls.back().face, "Helvetica-Bold");
  EXPECT_FALSE(ps.createLogFont(2, b)) << "an id in use";
  EXPECT_FALSE(ps.deleteSetId(2)) << "the selected font";
  // Selecting set 0, the default, releases id 2. Without this step the deletion below would be
  // refused as it was above.
  ps.setCharSet(0);
  EXPECT_TRUE(ps.deleteSetId(2));
  EXPECT_FALSE(ps.setCharSet(2));
  std::snprintf(a.szFacename, sizeof a.szFacename, "Arial");
  EXPECT_FALSE(ps.createLogFont(3, a)) << "not a public font";
}

TEST(StandardFonts, PublicListIsTheFourteenWithMatchNumbers) {
  RecordingSink sink;
  PresentationSpace ps(sink, {12240, 15840});
  const auto fonts = ps.queryFonts();
  ASSERT_EQ(fonts.size(), 14u);
  // Match numbers count from 1 in list order, so entry i carries i + 1.
  for (std::size_t i = 0; i < fonts.size(); ++i) EXPECT_EQ(fonts[i].lMatch, static_cast<int>(i) + 1);
  EXPECT_STREQ(fonts[0].szFacename, "Times-Roman");
  EXPECT_STREQ(fonts[0].szFamilyname, "Times");
  EXPECT_EQ(fonts[1].usWeightClass, 7);
  EXPECT_EQ(fonts[2].fsSelection & fsel::Italic, fsel::Italic);
}

TEST(WinAnsi, ConvertsWhatTheCodePageHoldsAndMarksTheRest) {
  EXPECT_EQ(utf8ToWinAnsi("abc"), "abc");
  EXPECT_EQ(utf8ToWinAnsi("\xC3\xA9"), "\xE9");           // é
  EXPECT_EQ(utf8ToWinAnsi("\xE2\x82\xAC"), "\x80");       // €
  EXPECT_EQ(utf8ToWinAnsi("\xE2\x80\x94"), "\x97");       // em dash
  // U+2713 takes three bytes in UTF-8 but becomes a single question mark: one mark stands for one
  // character, not for one byte.
  EXPECT_EQ(utf8ToWinAnsi("\xE2\x9C\x93"), "?");          // check mark
  // The literal is in two pieces because a hex escape takes every hex digit that follows, and "a"
  // is one. The bad byte is replaced alone, and reading resumes at the next byte.
  EXPECT_EQ(utf8ToWinAnsi("\xFF" "a"), "?a");             // not UTF-8
  EXPECT_EQ(utf8ToWinAnsi("\xC3"), "?");                  // cut short
}

}  // namespace
}  // namespace platform::print
