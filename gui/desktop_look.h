// The desktop program's own look in the Qt view: the startup screen (no title bar, never
// takes the focus, the title in a 24-point serif bold face), and the About dialog's title
// face and picture, the table selections' lists in a fixed-pitch face.
#pragma once
#include <QFont>
#include <QPixmap>

#include "gui/qt_view.h"

namespace gui {

void installDesktopLook(QtView& view);
QFont monospacedFont(int points);  // the system's fixed-pitch face
QFont titleFont();       // 24-point serif bold
QPixmap programPicture(int width, int height);  // the picture of the About dialog

}  // namespace gui
