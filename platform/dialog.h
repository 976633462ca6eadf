// Dialogs from templates: modal (a nested loop until dismissed) and modeless.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/message.h"
#include "platform/window.h"
#include "platform/window_font.h"

namespace platform {

// Rectangles in dialog units (x: a quarter of the average character width, y: an eighth of
// the line height), origin at the top left of the dialog's client area, y downward.
struct ControlTemplate {
  std::uint16_t id = 0;
  ControlKind kind = ControlKind::Static;
  std::string text;
  std::uint32_t style = ws::Visible;  // ws:: and cs:: bits; TabStop is added for focusable kinds
  Rect rect;
  std::string font = {};  // "10.System Monospaced" (window_font.h); empty: the dialog's
};

struct DialogTemplate {
  std::uint16_t id = 0;
  std::string title;
  std::uint32_t style = ws::Visible;
  Rect rect;  // size in dialog units
  std::vector<ControlTemplate> controls;  // in Tab order
};

// Dismissal codes of the standard commands.
inline constexpr MResult kDidOk = 1;
inline constexpr MResult kDidCancel = 2;
inline constexpr MResult kDidError = 0xFFFF;  // the dialog could not run

// Creates the dialog and its controls, then sends msg::InitDialog (mp1: the first focusable
// control, mp2: `data`). An answer of 0 lets the dialog put the focus on that control.
WindowHandle loadDialog(WindowHandle parent, WindowHandle owner, WindowProc proc,
                        const DialogTemplate& tmpl, void* data = nullptr);
// Shows the dialog, disables its owner and runs a nested loop until dismissDialog; returns
// the code. The dialog stays (destroy it, or use dialogBox).
MResult processDialog(WindowHandle dialog);
// loadDialog + processDialog + destroyWindow.
MResult dialogBox(WindowHandle parent, WindowHandle owner, WindowProc proc,
                  const DialogTemplate& tmpl, void* data = nullptr);
// Hides the dialog and ends its modal loop with `code`.
bool dismissDialog(WindowHandle dialog, MResult code);
bool isDialogDismissed(WindowHandle dialog);

// The default handling: Tab and Backtab move along the Tab stops, arrows within a group,
// Enter presses the focused push button or else the default button, Escape gives command
// kDidCancel, msg::Command dismisses with the command's number, close gives kDidCancel.
MResult defaultDialogProc(WindowHandle dialog, MsgId msg, MParam mp1, MParam mp2);

// System-modal: while set, the user's keys and clicks reach only this window (any thread's);
// 0 clears it. The view keeps the other windows from taking input as well.
bool setSystemModalWindow(WindowHandle window);
WindowHandle systemModalWindow();

// Controls by id.
WindowHandle dialogItem(WindowHandle dialog, std::uint16_t id);
bool setDialogItemText(WindowHandle dialog, std::uint16_t id, std::string_view text);
std::string dialogItemText(WindowHandle dialog, std::uint16_t id);
MResult sendDialogItemMessage(WindowHandle dialog, std::uint16_t id, MsgId msg, MParam mp1 = 0,
                              MParam mp2 = 0);
// The next (or previous) control that takes the focus by Tab, from `from`, wrapping around.
WindowHandle nextTabStop(WindowHandle dialog, WindowHandle from, bool backward = false);
WindowHandle defaultButton(WindowHandle dialog);

// Template helpers: dialog units to pixels with the dialog's font.
Rect controlRectPixels(WindowHandle control);

}  // namespace platform
