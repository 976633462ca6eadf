// A window's font, set by name in the "points.Face" form of the original's presentation
// parameter ("10.System Monospaced"). A window without a font of its own shows its parent's,
// as widgets do; the view is told (Change::Font) and shows the face.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/font_info.h"
#include "platform/message.h"

namespace platform {

// The two faces every desktop has: its fixed-pitch face and its usual proportional one.
inline constexpr std::string_view kSystemMonospaced = "System Monospaced";
inline constexpr std::string_view kSystemProportional = "System Proportional";

struct FontName {
  int points = 0;    // 1-999
  std::string face;  // any other face is looked up by its family name
  bool operator==(const FontName&) const = default;
};

// "10.System Monospaced" -> {10, "System Monospaced"}; nothing when the text is not that form.
std::optional<FontName> parseFontName(std::string_view text);

// An empty name gives the window its parent's font again. False when there is no such window
// or the name is not of the form above (the window keeps the font it had).
bool setWindowFont(WindowHandle window, std::string_view name);
std::string windowFont(WindowHandle window);           // its own, "" when it has none
std::string effectiveWindowFont(WindowHandle window);  // its own or the nearest parent's

// What a window in `font` measures with no view: the default font's metrics scaled to the
// points, a fixed-pitch face a pixel wider on average at 10 points.
FontMetrics headlessFontMetrics(const FontName& font);

}  // namespace platform
