/*
 * Prints decrement table rates, one page per key, with y falling from the page height at the top
 * towards 0. For each key printTableListing fetches the header and rates, columnsFor picks the
 * number of columns, rateColumns derives the formats from the values and rateText shapes each
 * rate. Text widths depend on the current font, so each SetPrintFont call has to come before the
 * measuring and drawing that rely on it. Keys without usable data go to printMissing instead.
 */
#include "printing/table_listing.h"

#include <algorithm>
#include <cstdio>

#include "printing/page_footer.h"
#include "printing/print_fonts.h"

namespace printing {

using platform::print::PresentationSpace;

namespace {

std::string format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}
std::string formatInt(const char* fmt, int v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

void centred(PresentationSpace& ps, int y, const std::string& text) {
  ps.charStringAt({(ps.pageSize().cx - ps.textWidth(text)) / 2, y}, text);
}

// A key the data file does not know gets a page that says so, not stale numbers.
void printMissing(PresentationSpace& ps, const std::string& key, const platform::DateTime& now) {
  const FontMetrics m1 = SetPrintFont(ps, 1, 360);
  const int P = ps.pageSize().cy;
  centred(ps, P - 2 * m1.lMaxBaselineExt, "Listing of Decrement Table Rates");
  const FontMetrics m2 = SetPrintFont(ps, 2, 220);
  const int y = P - 4 * m1.lMaxBaselineExt;
  ps.charStringAt({0, y}, "Table Key:");
  ps.charStringAt({ps.textWidth("Table Title:    "), y}, key);
  ps.charStringAt({0, y - 2 * m2.lMaxBaselineExt}, "This table cannot be read from the data file.");
  PrintPageFooter(ps, now);
}

}  // namespace

// Finds the fewest decimals that show each rate as exactly as eight decimals would. The rate with
// the fewest trailing zeros decides: 0.00125000 ends in three, so the table gets 8 - 3 = 5
// decimals. At least one is kept, even for whole numbers.
RateColumns rateColumns(const double* rates, int a, int b) {
  RateColumns c;
  int zeros = 8;
  double largest = 0;
  for (int x = a; x <= b; ++x) {
    const double v = rates[x - 1];
    const std::string t = format("%20.8f", v);
    int z = 0;
    for (std::size_t i = t.size(); i > 0 && z < 8 && t[i - 1] == '0'; --i) ++z;
    zeros = std::min(zeros, z);
    largest = std::max(largest, v);
  }
  c.decimals = std::max(1, 8 - zeros);
  c.ageDigits = b <= 9 ? 1 : b <= 99 ? 2 : 3;
  // Integer digits; the count goes on past seven digits rather than misalign huge values.
  c.intDigits = 0;
  // Counts the digits before the point of the largest rate: 0.5 gives 0, 1.0 gives 1 and 12.5
  // gives 2.
  for (double limit = 1; largest >= limit && c.intDigits < 15; limit *= 10) ++c.intDigits;
  // The format is itself built by snprintf, with a blank where its percent sign belongs: for three
  // age digits " 3d:" becomes "%3d:". The rate format is finished in the same way, but keeps one
  // leading blank.
  c.ageFormat = formatInt(" %dd:", c.ageDigits);
  c.ageFormat[0] = '%';
  char buf[32];
  std::snprintf(buf, sizeof buf, "  %d.%df", c.intDigits + c.decimals + 1, c.decimals);
  c.rateFormat = buf;
  c.rateFormat[1] = '%';
  return c;
}

std::string rateText(const RateColumns& c, double rate) {
  std::string t = format(c.rateFormat.c_str(), rate);
  // The search includes the blank before the zero, so " 0.00125" loses its zero while the one in
  // "10.5" stays.
  if (t != " 0.0")
    if (auto p = t.find(" 0."); p != std::string::npos) t[p + 1] = ' ';
  return t;
}

// Adds columns until the rows fit, rounding the rows up. For 100 ages, room 3000 and line height
// 100, the rows go 100, 50, 34, 25, and four columns of 25 rows take 2500.
void columnsFor(int n, int room, int lineHeight, int* columns, int* rows) {
  int k = 1, r = n;
  // Stops at one row per column: beyond that more columns cannot help.
  while (room < lineHeight * r && r > 1) {
    ++k;
    r = (n + k - 1) / k;
  }
  *columns = k;
  *rows = r;
}

void printTableListing(PresentationSpace& ps, const std::vector<std::string>& keys, const TableFetch& fetch,
                       const platform::DateTime& now) {
  bool first = true;
  for (const std::string& key : keys) {
    // The new page comes before every key but the first, so the job does not end with a blank
    // page.
    if (!first) ps.newFrame();
    first = false;
    datafile::TableHeader h;
    double rates[kListingRates] = {};
    // A header whose ages cannot index the rates is treated as no table at all.
    if (!fetch(key, h, rates) || h.lowestAge() < 1 || h.highestAge() > kListingRates ||
        h.highestAge() < h.lowestAge()) {
      printMissing(ps, key, now);
      continue;
    }
    const int a = h.lowestAge(), b = h.highestAge(), n = b - a + 1;
    const FontMetrics m1 = SetPrintFont(ps, 1, 360);
    const int W = ps.pageSize().cx, P = ps.pageSize().cy;
    const int L1 = m1.lMaxBaselineExt;
    std::string title = "Listing of ";
    // A type above 15 adds no name to the heading.
    if (h.type() <= 15) title += datafile::tableTypeTitle(h.type());
    centred(ps, P - 2 * L1, title);
    int y = P - 2 * L1 - 2 * L1;

    FontMetrics m2 = SetPrintFont(ps, 2, 220);
    const int L = m2.lMaxBaselineExt;
    const int y0 = y;
    ps.charStringAt({0, y0}, "Table Title:    ");
    ps.charStringAt({0, y0 - L}, "Table Key:");
    ps.charStringAt({0, y0 - 3 * L}, "Age Range:");
    const int xv = ps.textWidth("Table Title:    ");
    SetPrintFont(ps, 1, 220);
    ps.charStringAt({xv, y0}, std::string(h.title()));
    ps.charStringAt({xv, y0 - L}, std::string(h.key()));
    char range[32];
    std::snprintf(range, sizeof range, "%u - %u", static_cast<unsigned>(a), static_cast<unsigned>(b));
    ps.charStringAt({xv, y0 - 3 * L}, range);
    y = y0 - 6 * L;
    m2 = SetPrintFont(ps, 2, 220);

    int k = 1, r = n;
    // Eight lines are held back below the rates for the explanation and the footer.
    columnsFor(n, y - 8 * L, L, &k, &r);
    const RateColumns c = rateColumns(rates, a, b);
    const int A = ps.textWidth(formatInt(c.ageFormat.c_str(), b));
    const int R = ps.textWidth(format(c.rateFormat.c_str(), rates[b - 1]));
    const int s = m2.lAveCharWidth;
    // Shares the width left over by k columns of age, gap and rate among k + 1 equal margins.
    const int e = (W - k * (s + R + A)) / (k + 1);
    for (int i = 0; i < r; ++i, y -= L) {
      // pos is a right edge, first of the age and then of the rate; subtracting the text's width
      // aligns both to the right.
      int pos = A + e;
      for (int j = 0; j < k; ++j) {
        // Ages run down the columns: with a = 1 and r = 25, the second row of the third column
        // holds 1 + 1 + 2 * 25 = 52. The last column may be short.
        const int x = a + i + j * r;
        if (x > b) break;
        const std::string age = formatInt(c.ageFormat.c_str(), x);
        ps.charStringAt({pos - ps.textWidth(age), y}, age);
        pos += s + R;
        const std::string rate = rateText(c, rates[x - 1]);
        ps.charStringAt({pos - ps.textWidth(rate), y}, rate);
        pos += A + e;
      }
    }

    y -= 2 * L;
    // Both lines start at the x that centres the longer one, measured as if it were all in font 2.
    const int x1 = (W - ps.textWidth("individual aged {x} will not survive to reach age {x+1}.")) / 2;
    ps.charStringAt({x1, y}, "Values shown represent the probability that an");
    y -= L;
    ps.charStringAt({x1, y}, "individual aged {");
    SetPrintFont(ps, 1, 220);
    // Each piece continues where the pen stopped, so the sentence can switch fonts for its
    // variables.
    ps.charStringAt(ps.currentPosition(), "x");
    SetPrintFont(ps, 2, 220);
    ps.charStringAt(ps.currentPosition(), "} will not survive to reach age {");
    SetPrintFont(ps, 1, 220);
    ps.charStringAt(ps.currentPosition(), "x+1");
    SetPrintFont(ps, 2, 220);
    ps.charStringAt(ps.currentPosition(), "}.");
    PrintPageFooter(ps, now);
  }
}

}  // namespace printing
