// The internet usage summary: one page with a row per month of the connect log, its time
// under the rounding the user chose, then the footer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "news/connect_log.h"
#include "platform/print/presentation_space.h"
#include "platform/services/clock.h"

namespace printing {

// "(Times ... )" for options 719-722; empty for any other.
std::string summarySubtitle(std::uint16_t option);

// Fonts 1 and 3 (roman bold) and 2 (roman normal) must be bound. Rows that do not fit above
// the footer are not carried to a second page.
void printInternetSummary(platform::print::PresentationSpace& ps, std::uint16_t option,
                          const std::vector<news::MonthSummary>& months, const platform::DateTime& now);

}  // namespace printing
