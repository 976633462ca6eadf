// A listing drawn whole on a presentation space: its fonts chosen among the printer's
// public fonts and bound, the layout, the fonts released. The Print Manager's jobs and the
// command-line tools both draw through these, so a listing has one layout wherever it goes.
#pragma once
#include <string>
#include <vector>

#include "printing/table_listing.h"
#include "printing/valuation_report.h"

namespace printing {

void drawValuationReport(platform::print::PresentationSpace& ps, const orv::valuation::ValuationCase& vc,
                         const ReportInputs& in);
void drawTableListing(platform::print::PresentationSpace& ps, const std::vector<std::string>& keys,
                      const TableFetch& fetch, const platform::DateTime& now);

}  // namespace printing
