// The footer at the bottom of each listing page: who prepared it and when.
#pragma once
#include <string>

#include "platform/print/presentation_space.h"
#include "platform/services/clock.h"

namespace printing {

// " %3u:%02u am" / pm: midnight's hour shows as 12.
std::string footerTimeText(int hours, int minutes);
// Uses logical fonts 2 (normal) and 1 (bold) at 180 twips.
void PrintPageFooter(platform::print::PresentationSpace& ps, const platform::DateTime& now);

}  // namespace printing
