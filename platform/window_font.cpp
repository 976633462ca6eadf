/*
 * Parses font names, stores them in the window record and finds an inherited font by walking up
 * the parents. The record's font string has no lock, so reads and writes of it go through
 * runOnWindowThread. Font metrics for use without a view are computed from the default ones and
 * need no window.
 */
#include "platform/window_font.h"

#include <algorithm>
#include <cmath>

#include "platform/message_queue.h"
#include "platform/window_internal.h"

namespace platform {

std::optional<FontName> parseFontName(std::string_view text) {
  const std::size_t dot = text.find('.');
  // The first dot must sit at index 1 to 3, which limits the size to 999, and a face must follow;
  // later dots belong to the face, so "10.A.B" gives the face "A.B".
  if (dot == 0 || dot == std::string_view::npos || dot > 3 || dot + 1 == text.size()) return std::nullopt;
  int points = 0;
  for (char c : text.substr(0, dot)) {
    if (c < '0' || c > '9') return std::nullopt;
    points = points * 10 + (c - '0');
  }
  if (points == 0) return std::nullopt;
  const std::string_view face = text.substr(dot + 1);
  for (unsigned char c : face)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  return FontName{points, std::string(face)};
}

bool setWindowFont(WindowHandle window, std::string_view name) {
  if (!name.empty() && !parseFontName(name)) return false;
  std::string copy(name);
  return runOnWindowThread(window, [&]() -> MResult {
           auto w = detail::findWindow(window);
           if (!w) return 0;
           // Setting the same name again still succeeds but sends the view no notice.
           if (w->font != copy) {
             w->font = copy;
             notifyView(window, Change::Font);
           }
           return 1;
         }) != 0;
}

std::string windowFont(WindowHandle window) {
  std::string out;
  runOnWindowThread(window, [&]() -> MResult {
    if (auto w = detail::findWindow(window)) out = w->font;
    return 0;
  });
  return out;
}

std::string effectiveWindowFont(WindowHandle window) {
  std::string out;
  runOnWindowThread(window, [&]() -> MResult {
    // Parents live on the window's own thread, so the walk stays there.
    for (auto w = detail::findWindow(window); w && out.empty(); w = detail::findWindow(w->parent.load()))
      out = w->font;
    return 0;
  });
  return out;
}

FontMetrics headlessFontMetrics(const FontName& font) {
  const bool fixed = font.face == kSystemMonospaced;
  auto scaled = [&](int atTen) {
    // Rounds to the nearest pixel, with a floor of 1 for tiny sizes: 3 at ten points becomes 1.5
    // at five, stored as 2.
    return static_cast<std::int16_t>(std::max(1L, std::lround(atTen * font.points / 10.0)));
  };
  return FontMetrics{scaled(kDefaultFontMetrics.lineHeight),
                     scaled(fixed ? kDefaultFontMetrics.averageCharWidth + 1 : kDefaultFontMetrics.averageCharWidth),
                     scaled(kDefaultFontMetrics.maxDescender)};
}

}  // namespace platform
