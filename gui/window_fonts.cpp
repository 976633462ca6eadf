/*
 * Turns platform font names into QFonts, starting from a system or application font for the two
 * generic names and from the family name otherwise.
 */
#include "gui/window_fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include "platform/window_font.h"

namespace gui {

QFont monospacedFont(int points) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSize(points);
  return f;
}

QFont proportionalFont(int points) {
  QFont f = QApplication::font();
  f.setPointSize(points);
  return f;
}

// The generic names must match exactly; whichever branch is taken, the parsed points set the size.
QFont qtFont(std::string_view fontName) {
  const std::optional<platform::FontName> name = platform::parseFontName(fontName);
  if (!name) return QApplication::font();
  if (name->face == platform::kSystemMonospaced) return monospacedFont(name->points);
  if (name->face == platform::kSystemProportional) return proportionalFont(name->points);
  QFont f(QString::fromStdString(name->face));
  f.setPointSize(name->points);
  return f;
}

}  // namespace gui
