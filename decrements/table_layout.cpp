#include "decrements/table_layout.h"

#include <algorithm>

namespace decrements {

int columnsFor(int n) {
  if (n <= 6) return 1;
  if (n <= 20) return 2;
  if (n <= 40) return 3;
  if (n <= 70) return 4;
  if (n <= 100) return 5;
  return 6;
}

std::vector<int> columnHeights(int n) {
  const int w = columnsFor(n), r = n / w, m = n % w;
  std::vector<int> h(static_cast<std::size_t>(w), r);
  for (int i = 0; i < m; ++i) ++h[static_cast<std::size_t>(i)];
  return h;
}

TableLayout layoutTable(int n, int cx, int cy, int bh) {
  TableLayout t;
  t.dialog = {0, 0, cx, cy};
  const std::vector<int> heights = columnHeights(std::max(n, 1));
  const int w = static_cast<int>(heights.size());
  const int rows = heights.front();
  // Row pitch over the room above the buttons; the first row 2.5 pitches from the top.
  const int pitch = std::max(1, (cy - 2 * bh) / (rows + 2));
  const int firstRow = pitch * 5 / 2 - pitch;  // top edge of a row centred on 2.5 pitches
  // Columns evenly across the width with half a gap at each side.
  const int colWidth = cx / w;
  const int fieldWidth = std::min(48, colWidth * 5 / 10);
  const int labelWidth = std::min(24, colWidth * 3 / 10);
  const int rowHeight = std::max(6, std::min(12, pitch - 1));
  int k = 0;
  for (int c = 0; c < w && k < n; ++c) {
    const int left = c * colWidth + (colWidth - labelWidth - 4 - fieldWidth) / 2;
    for (int i = 0; i < heights[static_cast<std::size_t>(c)] && k < n; ++i, ++k) {
      const int y = firstRow + i * pitch + (pitch - rowHeight) / 2;
      t.labels.push_back({left, y, labelWidth, rowHeight});
      t.fields.push_back({left + labelWidth + 4, y, fieldWidth, rowHeight});
    }
  }
  // Four buttons of equal width, equal gaps between them and at both ends, half a button
  // height above the bottom; the separator at twice the button height.
  const int bw = std::min(60, cx / 6);
  const int gap = (cx - 4 * bw) / 5;
  for (int b = 0; b < 4; ++b) t.buttons[b] = {gap + b * (bw + gap), cy - bh - bh / 2, bw, bh};
  t.separator = {0, cy - 2 * bh, cx, 1};
  return t;
}

}  // namespace decrements
