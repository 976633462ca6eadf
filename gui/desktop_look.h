// The desktop program's own look in the Qt view: the startup screen (no title bar, never
// takes the focus, the title in a 24-point serif bold face), and the About dialog's title
// face and picture. (Lists take their fonts from the program: gui/window_fonts.h.)
#pragma once
#include <QFont>
#include <QPixmap>

#include "gui/qt_view.h"

namespace gui {

void installDesktopLook(QtView& view);
QFont titleFont();       // 24-point serif bold
QPixmap programPicture(int width, int height);  // the picture of the About dialog

}  // namespace gui
