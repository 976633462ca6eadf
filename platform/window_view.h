// What a view (the Qt widgets in gui/) is told about the windows of the thread it is attached
// to. Every call comes on that thread, right after the model changed, so a view shows a change
// at once. With no view attached, windows are models only.
#pragma once
#include <optional>

#include "platform/font_info.h"
#include "platform/message.h"

namespace platform {

enum class Change {
  Created,
  Destroyed,
  Text,       // window text (entry field, static, button, title)
  Style,      // visible, enabled, read-only, minimized ...
  Rect,
  Items,      // list items or their texts
  Selection,  // list selection, check state, slider or spin value, entry selection/caret
  Parent,
  Menu,
  Paint,      // the window asked to be painted (invalidateWindow)
  Font,       // the window's font (setWindowFont)
  TopIndex,   // a list's top item (msg::ListSetTopIndex)
};

class WindowView {
 public:
  virtual ~WindowView() = default;
  virtual void windowChanged(WindowHandle window, Change what) = 0;
  virtual void focusChanged(WindowHandle losing, WindowHandle gaining) = 0;
  // A view with real fonts answers; headless windows use the default font's fixed metrics.
  virtual std::optional<FontMetrics> fontMetrics(WindowHandle) { return std::nullopt; }
  // The wait pointer of the calling thread's windows came (true) or went (false).
  virtual void pointerChanged(bool /*wait*/) {}
};

// Tells the view of `window`'s thread (if one is attached) what changed.
void notifyView(WindowHandle window, Change what);

// The view for windows of threads that have none of their own (a manager thread's message
// box in the desktop program). Its calls come on those threads: it must hand them over to
// its own thread. Null removes it.
void setForeignView(WindowView* view);

// The focus window of the thread that owns `window` (any thread may ask).
WindowHandle threadFocusOf(WindowHandle window);

}  // namespace platform
