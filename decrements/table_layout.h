// Where the table display puts its fields: n ages in w columns (1 up to 6 ages, 2 up to 20,
// 3 up to 40, 4 up to 70, 5 up to 100, else 6); the first n mod w columns hold one more.
// Ages run down the first column, then down the next. Everything in dialog units.
#pragma once
#include <vector>

#include "platform/window.h"

namespace decrements {

int columnsFor(int ages);
// Ages per column, first column first.
std::vector<int> columnHeights(int ages);

struct TableLayout {
  platform::Rect dialog;  // the whole screen
  std::vector<platform::Rect> labels, fields;  // by age position k - 1
  platform::Rect buttons[4];  // OK, Cancel, Print, Help
  platform::Rect separator;
};

// `screen`: the screen's size in dialog units; `buttonHeight` likewise.
TableLayout layoutTable(int ages, int screenWidth, int screenHeight, int buttonHeight);

}  // namespace decrements
