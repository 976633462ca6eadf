// Painting: msg::Paint comes with a surface (mp1) to draw on, valid for the call. With a view
// it is the view's own (Qt: a QPainter on the widget); headless it records what was drawn,
// so tests can read what a window shows. Controls are drawn by the view, not through this.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_info.h"
#include "platform/message.h"
#include "platform/window.h"

namespace platform {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

class PaintSurface {
 public:
  virtual ~PaintSurface() = default;
  virtual Rect bounds() const = 0;  // the window's area in pixels, origin top left
  virtual FontMetrics font() const = 0;
  virtual void fillRect(const Rect& r, Color c) = 0;
  virtual void drawText(int x, int top, std::string_view utf8, Color c) = 0;  // one line
};

// What a headless paint drew, in order.
struct PaintOp {
  enum Kind { Fill, Text } kind;
  Rect rect;         // Fill: the area; Text: x, top
  Color color;
  std::string text;
};

// Asks for a paint: the window gets msg::Paint once soon after, however often it was asked.
bool invalidateWindow(WindowHandle window);
// The drawing of the window's last headless paint (empty with a view or before any paint).
std::vector<PaintOp> lastPaint(WindowHandle window);

}  // namespace platform
