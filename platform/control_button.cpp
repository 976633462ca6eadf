// Push, check and radio buttons, and the controls that only show something: static text,
// group box and image.
#include "platform/control_internal.h"
#include "platform/window_input.h"

namespace platform::detail {
namespace {

// Tells only the view. A program sending ButtonSetCheck therefore causes no Clicked; press sends
// that itself after a user action. The early return keeps a repeated setting silent.
void setCheck(WindowHandle window, ControlState& st, bool on) {
  if (st.checked == on) return;
  st.checked = on;
  notifyView(window, Change::Selection);
}

// The radio buttons of the same group as `window`, in order.
std::vector<WindowHandle> radioGroup(WindowHandle window) {
  std::vector<WindowHandle> group, current;
  bool found = false;
  for (WindowHandle c : childrenOf(parentOf(window))) {
    // A Group style opens a new group. With A(Group) B C(Group) D, a search for B stops at C and
    // keeps A and B; a search for D drops A and B at C and ends with C and D.
    if ((windowStyle(c) & ws::Group) && !current.empty()) {
      if (found) break;
      current.clear();
    }
    current.push_back(c);
    if (c == window) found = true;
  }
  for (WindowHandle c : current) {
    ControlKind k;
    // Filtered only after the borders are settled, because a Group style on another kind of
    // control also ends a group.
    if (controlKindOf(c, k) && k == ControlKind::RadioButton) group.push_back(c);
  }
  return group;
}

void press(WindowHandle window, ControlState& st) {
  switch (st.kind) {
    case ControlKind::PushButton:
      // Posted, not sent: the owner handles the command after this call has returned.
      postMessage(ownerOf(window), msg::Command, windowId(window), cmdsrc::PushButton);
      break;
    case ControlKind::CheckBox:
      setCheck(window, st, !st.checked);
      notifyOwner(window, notify::Clicked);
      break;
    case ControlKind::RadioButton:
      // The others go off first and by message, so each updates its own state and view. When the
      // owner hears Clicked, this button is the one left on.
      for (WindowHandle r : radioGroup(window))
        if (r != window) sendMessage(r, msg::ButtonSetCheck, 0);
      setCheck(window, st, true);
      notifyOwner(window, notify::Clicked);
      break;
    default:
      break;
  }
}

}  // namespace

MResult buttonProc(WindowHandle window, MsgId m, MParam mp1, MParam mp2) {
  ControlState* stp = stateOf(window);
  if (!stp) {
    // Gives the state a kind even if the lookup below finds none.
    ControlKind kind = ControlKind::PushButton;
    controlKindOf(window, kind);
    stp = &ensureState(window, kind);
  }
  ControlState& st = *stp;
  switch (m) {
    case msg::Click:
    case msg::ButtonClick:
      if (!isWindowEnabled(window)) return 0;
      press(window, st);
      return 1;
    case msg::ButtonQueryCheck:
      return st.checked ? 1 : 0;
    case msg::ButtonSetCheck:
      setCheck(window, st, mp1 != 0);
      return 1;
    case msg::ButtonSetDefault:
      // Changes this button's style bit only. The dialog code finds its default button by that
      // bit, taking the first child that has it.
      setWindowStyleBits(window, cs::DefaultButton, mp1 ? cs::DefaultButton : 0);
      return 1;
    case msg::Char: {
      KeyInput k = keyFromParams(mp1, mp2);
      // Acts on the key going down; the release goes to controlCommon, so one stroke does not
      // press twice.
      if (!(k.flags & key::KeyUp) && (k.flags & key::VirtualKey) && k.vk == vk::Space) {
        press(window, st);
        return 1;
      }
      return controlCommon(window, m, mp1, mp2);
    }
    default:
      return controlCommon(window, m, mp1, mp2);
  }
}

MResult staticProc(WindowHandle window, MsgId m, MParam mp1, MParam mp2) {
  if (!stateOf(window)) {
    ControlKind kind = ControlKind::Static;
    controlKindOf(window, kind);
    ensureState(window, kind);
  }
  return controlCommon(window, m, mp1, mp2);
}

}  // namespace platform::detail
