/*
 * Prints plain lines from the top of the page downwards, turning pages as needed and moving the
 * pen to tab stops by hand.
 */
#include "printing/text_listing.h"

#include "printing/print_fonts.h"

namespace printing {

using platform::print::Point;

void printTextLines(platform::print::PresentationSpace& ps, const std::vector<std::string>& lines, bool roman) {
  const FontMetrics m = SetPrintFont(ps, 2, roman ? 220 : 200);
  const int x0 = m.lMaxCharInc;
  const int step = 4 * m.lAveCharWidth;
  const int top = ps.pageSize().cy - m.lMaxBaselineExt;
  int y = top;
  for (const std::string& line : lines) {
    // A full page is turned only when a line follows, so no blank page ends the job.
    if (y <= 0) {
      ps.newFrame();
      y = top;
    }
    if (line.find('\t') == std::string::npos) {
      ps.charStringAt({x0, y}, line);
    } else {
      ps.move({x0, y});
      int stop = x0;
      std::size_t from = 0;
      for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
        if (tab > from) ps.charStringAt(ps.currentPosition(), line.substr(from, tab - from));
        const int penX = ps.currentPosition().x;
        // Stops lie step apart from x0, and a tab goes to the first one beyond the pen: with x0 =
        // 20, step = 40 and the pen at 75, that is 100. A step of 0 would loop forever, hence the
        // test.
        if (stop <= penX && step > 0)
          while (stop <= penX) stop += step;
        ps.move({stop, y});
      }
      if (from < line.size()) ps.charStringAt(ps.currentPosition(), line.substr(from));
    }
    y -= m.lMaxBaselineExt;
  }
}

}  // namespace printing
