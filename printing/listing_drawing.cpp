/*
 * Wraps each layout in the same steps: bind ids 1 and 2 to roman faces, draw, release the ids. The
 * layouts select fonts by id, so the binding has to come first.
 */
#include "printing/listing_drawing.h"

#include "printing/print_fonts.h"

namespace printing {

namespace {

// Fonts 1 (roman bold) and 2 (roman normal), as both listings use them.
void bindRoman(PresentationSpace& ps) {
  const std::vector<FontMetrics> fonts = ps.queryFonts();
  const FontChoice c = ChoosePrintFonts(fonts.data(), fonts.size());
  // The result can be ignored: SetPrintFont falls back to font 0 for an unbound id.
  bindPrintFonts(ps, fonts, {{1, c.romanBold, true}, {2, c.romanNormal, false}});
}

}  // namespace

void drawValuationReport(PresentationSpace& ps, const orv::valuation::ValuationCase& vc, const ReportInputs& in) {
  bindRoman(ps);
  printValuationReport(ps, vc, in);
  releasePrintFonts(ps, {1, 2});
}

void drawTableListing(PresentationSpace& ps, const std::vector<std::string>& keys, const TableFetch& fetch,
                      const platform::DateTime& now) {
  bindRoman(ps);
  printTableListing(ps, keys, fetch, now);
  releasePrintFonts(ps, {1, 2});
}

}  // namespace printing
