/*
 * Reads a window's font metrics on that window's own thread, preferring an attached view to the
 * headless calculation, and scales dialog units with them. FontInfo wraps the same read for
 * callers that want only some of the values.
 */
#include "platform/font_info.h"

#include "platform/message_queue.h"
#include "platform/window_font.h"
#include "platform/window_internal.h"

namespace platform {

bool windowFontMetrics(WindowHandle window, FontMetrics& out) {
  out = FontMetrics{};
  return runOnWindowThread(window, [&]() -> MResult {
           auto w = detail::findWindow(window);
           if (!w) return 0;
           std::optional<FontMetrics> m;
           if (WindowView* v = detail::viewFor(*w->core)) m = v->fontMetrics(window);
           if (!m) {
             const std::optional<FontName> font = parseFontName(effectiveWindowFont(window));
             m = font ? headlessFontMetrics(*font) : kDefaultFontMetrics;
           }
           out = *m;
           return 1;
         }) != 0;
}

// Adding half the divisor rounds non-negative values to the nearest pixel: with width 7 and height
// 16, 5 units across give (35 + 2) / 4 = 9 and 5 down give (80 + 4) / 8 = 10.
Rect dialogUnitsToPixels(const FontMetrics& font, int x, int y, int cx, int cy) {
  auto across = [&](int v) { return (v * font.averageCharWidth + 2) / 4; };
  auto down = [&](int v) { return (v * font.lineHeight + 4) / 8; };
  return Rect{across(x), down(y), across(cx), down(cy)};
}

int FontInfo(WindowHandle window, std::int16_t* lineHeight, std::int16_t* averageCharWidth,
             std::int16_t* maxDescender) {
  FontMetrics m;
  const bool ok = windowFontMetrics(window, m);
  if (lineHeight) *lineHeight = m.lineHeight;
  if (averageCharWidth) *averageCharWidth = m.averageCharWidth;
  if (maxDescender) *maxDescender = m.maxDescender;
  return ok ? 1 : 0;
}

}  // namespace platform
