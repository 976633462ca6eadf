// The default procedures' own state of controls and dialogs (owner thread only).
#pragma once
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/window_internal.h"

namespace platform::detail {

struct ListItem {
  std::string text;
  MParam handle = 0;
  bool selected = false;
};

struct ControlState {
  ControlKind kind = ControlKind::Static;
  bool isDialog = false;
  // entry field: selection [min(anchor, caret), max) in bytes, caret at one end
  std::size_t limit = kEntryDefaultLimit;
  bool readOnly = false;
  std::size_t anchor = 0, caret = 0;
  // lists
  std::vector<ListItem> items;
  std::size_t cursor = static_cast<std::size_t>(-1);  // the item the keyboard is on (extended)
  std::size_t top = 0;  // the item shown at the top
  // buttons
  bool checked = false;
  // slider and spin button
  long value = 0, low = 0, high = 100;
  // image control: the bitmap shown (not owned)
  MParam image = 0;
  // dialogs
  bool dismissed = false;
  bool modal = false;
  MResult result = 0;
  WindowHandle focusBefore = 0;  // the focus when it was loaded: given back when a modal run ends
};

ControlState* stateOf(WindowHandle window);  // on the window's own thread
ControlState& ensureState(WindowHandle window, ControlKind kind, bool isDialog = false);
void notifyOwner(WindowHandle control, std::uint16_t code);
// What every control does with focus changes and keys it has no use for.
MResult controlCommon(WindowHandle window, MsgId msg, MParam mp1, MParam mp2);
bool isFocusable(ControlKind kind);

MResult entryFieldProc(WindowHandle, MsgId, MParam, MParam);
MResult listProc(WindowHandle, MsgId, MParam, MParam);
MResult buttonProc(WindowHandle, MsgId, MParam, MParam);
MResult staticProc(WindowHandle, MsgId, MParam, MParam);
MResult imageProc(WindowHandle, MsgId, MParam, MParam);
MResult sliderProc(WindowHandle, MsgId, MParam, MParam);
MResult spinProc(WindowHandle, MsgId, MParam, MParam);
MResult dialogClassProc(WindowHandle, MsgId, MParam, MParam);

}  // namespace platform::detail
