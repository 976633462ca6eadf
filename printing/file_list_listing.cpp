/*
 * Formats sizes and packed dates and times as text, and lays out the result of a file search as a
 * table over as many pages as it needs. All column widths are measured over the whole list before
 * anything is drawn, so the columns stand at the same place on every page. Rows then go down from
 * the page top, with headings at the start of a page and a footer at its end.
 */
#include "printing/file_list_listing.h"

#include <algorithm>
#include <cstdio>

#include "printing/page_footer.h"
#include "printing/print_fonts.h"

namespace printing {

using housekeeping::FOUNDFILE;
using housekeeping::SearchKind;

std::string groupedSize(long long size) {
  // The sign is taken off first, so the grouping counts digits alone.
  std::string digits = std::to_string(size < 0 ? -size : size);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
    // (six left) and at i = 4 (three left).
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return size < 0 ? "-" + out : out;
}

std::string fileDateText(std::uint16_t fdate) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int day = fdate & 0x1F, month = (fdate >> 5) & 0x0F, year = (fdate >> 9) + 1980;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %2d %02d", month >= 1 && month <= 12 ? kMonths[month - 1] : "???", day,
                year % 100);
  return buf;
}

std::string fileTimeText(std::uint16_t ftime) {
  int hours = ftime >> 11;
  const int minutes = (ftime >> 5) & 0x3F;
  const char* half = "am";
  if (hours >= 12) {
    half = "pm";
    hours -= 12;
  }
  // Hour 0 and hour 12 (now 0 after the subtraction) both show as 12, the first with am, the
  // second with pm.
  if (hours == 0) hours = 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, " %2d:%02d%s", hours, minutes, half);
  return buf;
}

namespace {

const char* titleOf(SearchKind kind) {
  return kind == housekeeping::SEARCH_TEMP     ? "Possible Temporary Files Found on System"
         : kind == housekeeping::SEARCH_BACKUP ? "Files on System that Need Backing Up"
                                               : "Duplicate Files Found on System";
}

std::string pathOf(const FOUNDFILE& f) { return std::string(f.pszDir) + f.szName; }

}  // namespace

void printFileList(PresentationSpace& ps, SearchKind kind, const std::vector<FOUNDFILE*>& entries,
                   const platform::DateTime& now) {
  const bool dups = kind == housekeeping::SEARCH_DUPLICATES;
  const int W = ps.pageSize().cx, P = ps.pageSize().cy;
  // textWidth measures in the selected font, so the body font must be set before the columns are
  // measured.
  const FontMetrics body = SetPrintFont(ps, 5, 190);
  const int L = body.lMaxBaselineExt;
  int N = 0, D = 0;
  for (const FOUNDFILE* f : entries) {
    if (!f) continue;
    if (dups) N = std::max(N, ps.textWidth(f->szName));
    D = std::max(D, ps.textWidth(dups ? std::string(f->pszDir) : pathOf(*f)));
  }
  // Sizes beyond six digits would run into the path: the column widens to the largest.
  int S = ps.textWidth("999,999");
  for (const FOUNDFILE* f : entries)
    if (f) S = std::max(S, ps.textWidth(groupedSize(f->cbFile)));
  const int A = ps.textWidth("May 31 95"), T = ps.textWidth("12:55pm");
  const int g = T / 4;
  int x0 = 0, x1 = 0;
  if (dups) {
    // Centres the table: five columns have four gaps between them, the four columns of the other
    // kinds have three.
    x0 = (W - (N + D + S + A + T) - 4 * g) / 2;
    x1 = x0 + N + g;
  } else {
    x1 = (W - (D + S + A + T) - 3 * g) / 2;
  }
  // xs is the right edge of the size column, from which the sizes are aligned leftwards.
  const int xsStart = x1 + D + g, xs = xsStart + S, xd = xs + g, xt = xd + A + g;
  auto headingOver = [&](int start, int width, const char* text) { return start + (width - ps.textWidth(text)) / 2; };
  int y = P;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FOUNDFILE* f = entries[i];
    if (!f) continue;
    // y equals P at the start of a page and no longer once the headings are drawn, so this test
    // puts them on each page once.
    if (y == P) {
      const FontMetrics m1 = SetPrintFont(ps, 1, 300);
      const int L1 = m1.lMaxBaselineExt;
      ps.charStringAt({(W - ps.textWidth(titleOf(kind))) / 2, P - L1 * 3 / 2}, titleOf(kind));
      y -= L1 * 3 / 2;
      const FontMetrics m2 = SetPrintFont(ps, 1, 200);
      y -= m2.lMaxBaselineExt;  // the headings go below the title, not across it
      if (dups) {
        ps.charStringAt({headingOver(x0, N, "Base Name"), y}, "Base Name");
        ps.charStringAt({headingOver(x1, D, "Directory Path"), y}, "Directory Path");
      } else {
        ps.charStringAt({headingOver(x1, D, "Full Path Name"), y}, "Full Path Name");
      }
      ps.charStringAt({headingOver(xsStart, S, "Size"), y}, "Size");
      ps.charStringAt({headingOver(xd, A, "Date"), y}, "Date");
      ps.charStringAt({headingOver(xt, T, "Time"), y}, "Time");
      y -= m2.lMaxBaselineExt;
      // The headings changed the font; the rows need the one their columns were measured in.
      SetPrintFont(ps, 5, 190);
    }
    if (dups) {
      ps.charStringAt({x0, y}, f->szName);
      ps.charStringAt({x1, y}, f->pszDir);
    } else {
      ps.charStringAt({x1, y}, pathOf(*f));
    }
    const std::string size = groupedSize(f->cbFile);
    ps.charStringAt({xs - ps.textWidth(size), y}, size);
    ps.charStringAt({xd, y}, fileDateText(f->fdateLastWrite));
    const std::string time = fileTimeText(f->ftimeLastWrite);
    ps.charStringAt({xt + T - ps.textWidth(time), y}, time);
    y -= L;
    // Stops while there is still room for the footer. After the last entry the page is left to the
    // code below the loop, which would otherwise add a second footer.
    if (y < 3 * L && i + 1 < entries.size()) {
      PrintPageFooter(ps, now);
      ps.newFrame();
      y = P;
    }
  }
  PrintPageFooter(ps, now);
  ps.newFrame();
}

}  // namespace printing
