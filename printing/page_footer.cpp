/*
 * Draws a two-line footer at the bottom of the current page and formats its time of day.
 */
#include "printing/page_footer.h"

#include <cstdio>

#include "pensirolib.h"
#include "printing/print_fonts.h"

namespace printing {

std::string footerTimeText(int hours, int minutes) {
  const char* half = hours < 12 ? "am" : "pm";
  unsigned h = static_cast<unsigned>(hours >= 12 ? hours - 12 : hours);
  // Midnight and noon both reach here as 0: 0:05 gives 12:05 am, 12:05 gives 12:05 pm.
  if (h == 0) h = 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, " %3u:%02u %s", h, static_cast<unsigned>(minutes), half);
  return buf;
}

void PrintPageFooter(platform::print::PresentationSpace& ps, const platform::DateTime& now) {
  const FontMetrics normal = SetPrintFont(ps, 2, 180);
  // Baseline of the upper line; the lower one sits at lMaxDescender, just high enough for its
  // descenders.
  const int y1 = normal.lMaxDescender + normal.lMaxBaselineExt;
  ps.charStringAt({normal.lEmInc, y1}, "Prepared By:");
  const int w = ps.textWidth("Prepared By:");
  const FontMetrics bold = SetPrintFont(ps, 1, 180);
  const int x2 = w + 2 * bold.lEmInc;
  ps.charStringAt({x2, y1}, "Orvello for OS/2 Warp");
  SetPrintFont(ps, 2, 180);
  // Year, month and day packed from the high end: 31 May 1995 is 0x07CB051F.
  const std::uint32_t today = (static_cast<std::uint32_t>(now.year) << 16) | (now.month << 8) | now.day;
  char date[64] = "";
  fullstrdath(today, date);
  ps.charStringAt({x2, y1 - normal.lMaxBaselineExt}, std::string(date) + footerTimeText(now.hours, now.minutes));
}

}  // namespace printing
