/*
 * Lays out a one-page table of monthly connection counts and times, centred on the page width.
 * Drawing goes from the top down, with y lowered by the line height of the font in use. Text is
 * measured in the selected font, so each block selects its font before it works out positions.
 */
#include "printing/internet_summary.h"

#include <cstdio>

#include "printing/page_footer.h"
#include "printing/print_fonts.h"

namespace printing {

using platform::print::PresentationSpace;

std::string summarySubtitle(std::uint16_t option) {
  switch (option) {
    case 719: return "(Times are Accumulations of the Exact Time for Each Session)";
    case 720: return "(Times Represent Each Session Rounded to the Nearest Minute)";
    case 721: return "(Times Represent Each Session Rounded Up to the Next Higher Decimal Hour)";
    case 722: return "(Times Represent Each Session Rounded Up to the Next Higher Minute)";
    default: return "";
  }
}

namespace {

// The width comes from the font selected at the time, so the row font must be set before this is
// called.
void rightAligned(PresentationSpace& ps, int right, int y, const std::string& text) {
  ps.charStringAt({right - ps.textWidth(text), y}, text);
}

std::string number3(std::uint32_t n) {
  char buf[16];
  // Pads to three places and does not cut: 7 becomes "  7", 1234 stays whole.
  std::snprintf(buf, sizeof buf, "%3u", n);
  return buf;
}

}  // namespace

void printInternetSummary(PresentationSpace& ps, std::uint16_t option, const std::vector<news::MonthSummary>& months,
                          const platform::DateTime& now) {
  const int W = ps.pageSize().cx;
  int y = ps.pageSize().cy;

  const FontMetrics f1 = SetPrintFont(ps, 1, 400);
  y -= 2 * f1.lMaxBaselineExt;
  const std::string title = "Summary of Internet Usage";
  ps.charStringAt({(W - ps.textWidth(title)) / 2, y}, title);
  y -= f1.lMaxBaselineExt;

  const FontMetrics f2 = SetPrintFont(ps, 2, 240);
  const std::string subtitle = summarySubtitle(option);
  ps.charStringAt({(W - ps.textWidth(subtitle)) / 2, y}, subtitle);
  y -= 4 * f2.lMaxBaselineExt;

  const FontMetrics f3 = SetPrintFont(ps, 3, 280);
  const int wMonth = ps.textWidth("September"), wConn = ps.textWidth("Connections"),
            wTime = ps.textWidth("Connect Time"), wOpen = ps.textWidth("Open Connections"), t = ps.textWidth("Time");
  // Four column widths and three gaps, each as wide as "Time", are centred together.
  const int x1 = (W - wMonth - wConn - wTime - wOpen - 3 * t) / 2;
  const int x2 = x1 + wMonth + t, x3 = x2 + wConn + t, x4 = x3 + wTime + t;
  ps.charStringAt({x1, y}, " Month");
  ps.charStringAt({x2, y}, "Connections");
  ps.charStringAt({x3, y}, "Connect Time");
  ps.charStringAt({x4, y}, "Open Connections");
  y -= f3.lMaxBaselineExt * 3 / 2;

  const FontMetrics rows = SetPrintFont(ps, 2, 260);
  const int u = ps.textWidth("888"), v = ps.textWidth("888:88");
  // Right edges that centre a field of sample width under its heading: with wConn 110 and u 30 the
  // edge is x2 + 70, leaving 40 on either side.
  const int rConn = x2 + u + (wConn - u) / 2, rTime = x3 + u + (wTime - u) / 2, rOpen = x4 + v + (wOpen - v) / 2;
  for (const news::MonthSummary& m : months) {
    ps.charStringAt({x1, y}, m.szMonth);
    rightAligned(ps, rConn, y, number3(m.connections));
    // The cast to Rounding is made for 719 to 722 alone; another option shows the connection count
    // in this column.
    const bool known = option >= 719 && option <= 722;
    rightAligned(ps, rTime, y, known ? news::timeText(m, static_cast<news::Rounding>(option)) : number3(m.connections));
    // A month with no open connections leaves the cell blank instead of showing a zero.
    if (m.openConnections) rightAligned(ps, rOpen, y, number3(m.openConnections));
    y -= rows.lMaxBaselineExt;
  }
  PrintPageFooter(ps, now);
}

}  // namespace printing
