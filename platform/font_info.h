// Font metrics of a window: what one line takes and how wide a character is on average.
#pragma once
#include <cstdint>

#include "platform/message.h"
#include "platform/window.h"

namespace platform {

struct FontMetrics {
  std::int16_t lineHeight = 0;        // maximum baseline extent
  std::int16_t averageCharWidth = 0;
  std::int16_t maxDescender = 0;
};

// The default font of windows with no view: a 10-point sans face at 96 dpi.
inline constexpr FontMetrics kDefaultFontMetrics{16, 7, 4};

// From the view when one is attached to the window's thread, else kDefaultFontMetrics, or
// headlessFontMetrics of the window's font when it or a parent has one (window_font.h).
// False (and zeros) for a window that does not exist.
bool windowFontMetrics(WindowHandle window, FontMetrics& out);

// The library's form: line height, average character width and largest descender through
// three addresses (any may be null). Non-zero when the window's metrics could be read.
int FontInfo(WindowHandle window, std::int16_t* lineHeight, std::int16_t* averageCharWidth,
             std::int16_t* maxDescender);

// Dialog units: a quarter of the average character width across, an eighth of the line down.
Rect dialogUnitsToPixels(const FontMetrics& font, int x, int y, int cx, int cy);

}  // namespace platform
