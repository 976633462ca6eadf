// The internet usage summary's page: title, subtitle by option, the columns' positions and
// right-aligned values, one page however many months.
#include "printing/internet_summary.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/print/recording_sink.h"
#include "printing/print_fonts.h"

namespace printing {
namespace {

using platform::print::DrawCall;
using platform::print::PresentationSpace;
using platform::print::RecordingSink;

// Members are built in the order of their declaration, so sink must stay declared before ps, which
// is constructed from it.
struct Page {
  Page() : ps(sink, {12240, 15840}) {
    fonts = ps.queryFonts();
    const FontChoice c = ChoosePrintFonts(fonts.data(), fonts.size());
    bindPrintFonts(ps, fonts, {{1, c.romanBold, true}, {2, c.romanNormal, false}, {3, c.romanBold, true}});
  }
  const DrawCall* find(const std::string& text) const {
    for (const DrawCall& c : sink.calls)
      if (c.text == text) return &c;
    return nullptr;
  }
  RecordingSink sink;
  PresentationSpace ps;
  std::vector<FontMetrics> fonts;
};

news::MonthSummary month(const char* name, std::uint32_t seconds, std::uint32_t connections, std::uint32_t open) {
  news::MonthSummary m;
  // The name must fit szMonth with its ending zero, as strcpy checks no length.
  std::strcpy(m.szMonth, name);
  m.exactSeconds = seconds;
  // The three rounded fields share one value, the minutes rounded up: 3725 seconds give 3784 / 60
  // = 63. A time printed from one of them would therefore differ from the 1:02 that the exact
  // seconds give.
  m.nearestMinutes = m.nextMinute = m.decimalHour = (seconds + 59) / 60;
  m.connections = connections;
  m.openConnections = open;
  return m;
}

TEST(InternetSummary, ColumnsAndRightAlignedValues) {
  Page p;
  // Option 719 selects the exact times, which the subtitle below confirms.
  printInternetSummary(p.ps, 719, {month("January", 3725, 12, 0), month("February", 60, 3, 2)}, {2026, 12, 19, 9, 30, 0, 0, 6});
  const DrawCall* title = p.find("Summary of Internet Usage");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->size, 400);
  EXPECT_EQ(title->face, "Times-Bold");
  const DrawCall* sub = p.find("(Times are Accumulations of the Exact Time for Each Session)");
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->face, "Times-Roman");
  EXPECT_LT(sub->at.y, title->at.y);

  // Widths in the rows' font, measured as the listing does.
  PresentationSpace& ps = p.ps;
  // textWidth measures in the font set last, so the headings' font has to be set again here before
  // their widths are taken.
  SetPrintFont(ps, 3, 280);
  const int wMonth = ps.textWidth("September"), wConn = ps.textWidth("Connections"), wTime = ps.textWidth("Connect Time"),
            wOpen = ps.textWidth("Open Connections"), t = ps.textWidth("Time");
  // The four columns and the three gaps of width t between them are centred: what remains of the
  // page width is halved to give the left margin x1.
  const int x1 = (12240 - wMonth - wConn - wTime - wOpen - 3 * t) / 2, x2 = x1 + wMonth + t, x3 = x2 + wConn + t,
            x4 = x3 + wTime + t;
  // The heading is drawn with a leading space, and find compares whole texts, so the space belongs
  // in the search.
  EXPECT_EQ(p.find(" Month")->at.x, x1);
  EXPECT_EQ(p.find("Open Connections")->at.x, x4);
  // The values use another font and size than the headings, so the sample widths and the widths of
  // the values must be measured after this switch.
  SetPrintFont(ps, 2, 260);
  const int u = ps.textWidth("888"), v = ps.textWidth("888:88");
  // 3725 s: 1 hour and 2 minutes, the hours in four places.
  const DrawCall* time = p.find("   1:02");
  ASSERT_TRUE(time);
  // A value's right edge is that of a field as wide as the sample "888" centred under its heading:
  // column start, plus the sample, plus half of the rest.
  EXPECT_EQ(time->at.x + ps.textWidth("   1:02"), x3 + u + (wTime - u) / 2);
  const DrawCall* jan = p.find("January");
  EXPECT_EQ(jan->at.x, x1);
  EXPECT_EQ(time->at.y, jan->at.y);
  const DrawCall* open = p.find("  2");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->at.x + ps.textWidth("  2"), x4 + v + (wOpen - v) / 2);
  EXPECT_EQ(open->at.y, p.find("February")->at.y);
  // January has no open connection: only its month, connections and time are on its line.
  int onJanuary = 0;
  // Counts the calls on January's baseline; each comparison adds 1 or 0.
  for (const DrawCall& c : p.sink.calls) onJanuary += c.at.y == jan->at.y;
  EXPECT_EQ(onJanuary, 3);
  EXPECT_EQ(p.find(" 12")->at.x + ps.textWidth(" 12"), x2 + u + (wConn - u) / 2);
}

TEST(InternetSummary, SubtitlesAndOnePageForSixtyMonths) {
  EXPECT_EQ(summarySubtitle(721), "(Times Represent Each Session Rounded Up to the Next Higher Decimal Hour)");
  EXPECT_EQ(summarySubtitle(722), "(Times Represent Each Session Rounded Up to the Next Higher Minute)");
  EXPECT_EQ(summarySubtitle(720), "(Times Represent Each Session Rounded to the Nearest Minute)");
  Page p;
  // Sixty equal rows of 600 seconds each, far more than a year, and still all on page 1. 600
  // seconds print as 0:10.
  std::vector<news::MonthSummary> months(60, month("March", 600, 1, 0));
  printInternetSummary(p.ps, 720, months, {2026, 12, 19, 9, 30, 0, 0, 6});
  for (const DrawCall& c : p.sink.calls) EXPECT_EQ(c.page, 1);
  EXPECT_TRUE(p.find("   0:10"));
}

}  // namespace
}  // namespace printing
