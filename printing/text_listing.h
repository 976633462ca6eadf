// The plain text listing: lines in one font with tab stops, no footer, as many pages as
// the lines need.
#pragma once
#include <string>
#include <vector>

#include "platform/print/presentation_space.h"

namespace printing {

// Font id 2 must be bound (courier bold at 200 twips, or roman at 220: `roman`).
void printTextLines(platform::print::PresentationSpace& ps, const std::vector<std::string>& lines, bool roman);

}  // namespace printing
