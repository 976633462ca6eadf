// Fonts for a listing: the choice among the printer's public fonts, binding logical font
// ids to the chosen faces, and selecting a font at a size.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/print/presentation_space.h"

namespace printing {

using platform::print::FontMetrics;
using platform::print::PresentationSpace;

// Match numbers of the public fonts chosen for each role (0: none found).
struct FontChoice {
  std::int32_t romanNormal = 0, romanBold = 0;
  std::int32_t helveticaNormal = 0, helveticaBold = 0;
  std::int32_t courierNormal = 0, courierBold = 0;
  std::int32_t symbol = 0, wingding = 0;
  bool operator==(const FontChoice&) const = default;
};

FontChoice ChoosePrintFonts(const FontMetrics* fonts, std::size_t count);

// Selects the id, sets the character box to `size` twips both ways, returns the metrics.
FontMetrics SetPrintFont(PresentationSpace& ps, int id, int size);

struct FontBinding {
  int id;
  std::int32_t match;  // from the FontChoice
  bool bold;
};
// Selects the default font and deletes the ids the listing uses, then creates each from
// the public font of its match number. False when one could not be created (a match of 0,
// or a face the printer does not have); the others are still bound.
bool bindPrintFonts(PresentationSpace& ps, const std::vector<FontMetrics>& fonts,
                    std::initializer_list<FontBinding> bindings);
// The end of a listing: the default font selected, the ids deleted.
void releasePrintFonts(PresentationSpace& ps, std::initializer_list<int> ids);

}  // namespace printing
