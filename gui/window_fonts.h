// The platform's font names ("10.System Monospaced") as Qt fonts.
#pragma once
#include <QFont>
#include <string_view>

namespace gui {

QFont monospacedFont(int points);    // the system's fixed-pitch face
QFont proportionalFont(int points);  // the application's usual face
// "System Monospaced" and "System Proportional" are those two; any other face is looked up by
// its family name. A name that does not parse gives the application's font.
QFont qtFont(std::string_view fontName);

}  // namespace gui
