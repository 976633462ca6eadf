// The file search listing: the whole result set of a file search as a table of paths,
// sizes, dates and times, a heading on every page and the footer.
#pragma once
#include <string>
#include <vector>

#include "housekeeping/found_file.h"
#include "platform/print/presentation_space.h"
#include "platform/services/clock.h"

namespace printing {

// "1,234,567"
std::string groupedSize(long long size);
// "May 31 95" from a packed date (day bits 0-4, month 5-8, years since 1980 9-15).
std::string fileDateText(std::uint16_t fdate);
// " 12:05am", "  1:07pm" from a packed time (minutes bits 5-10, hours 11-15).
std::string fileTimeText(std::uint16_t ftime);

// Fonts 1 (roman bold), 2 (roman normal, the footer's) and 5 (the body) must be bound.
// Null entries are skipped.
void printFileList(platform::print::PresentationSpace& ps, housekeeping::SearchKind kind,
                   const std::vector<housekeeping::FOUNDFILE*>& entries, const platform::DateTime& now);

}  // namespace printing
