// Slider and spin button: a whole number between limits, moved by the arrow keys.
#include <algorithm>
#include <string>

#include "platform/control_internal.h"
#include "platform/window_input.h"

namespace platform::detail {
namespace {

// Reads the parameter as signed, so a limit or position such as -5 stays negative. The value
// queries convert back the same way.
long asLong(MParam mp) { return static_cast<long>(static_cast<std::intptr_t>(mp)); }

void setValue(WindowHandle window, ControlState& st, long v) {
  // Needs low <= high. At the upper limit one more step is clamped back to the present value, and
  // the next line then returns without telling anyone.
  v = std::clamp(v, st.low, st.high);
  if (v == st.value) return;
  st.value = v;
  if (st.kind == ControlKind::SpinButton) {
    // The text is stored before the notifications, so whoever reacts to them reads the new number.
    findWindow(window)->text = std::to_string(v);
    notifyView(window, Change::Text);
  }
  notifyView(window, Change::Selection);
  notifyOwner(window, notify::Change);
}

MResult valueProc(WindowHandle window, ControlKind kind, MsgId m, MParam mp1, MParam mp2) {
  ControlState* stp = stateOf(window);
  if (!stp) {
    stp = &ensureState(window, kind);
    // The value starts at 0, and setValue returns early for an unchanged value, so the first text
    // has to be written here.
    if (kind == ControlKind::SpinButton) findWindow(window)->text.assign(1, '0');  // not = "0": GCC 12 warns falsely (-Wrestrict)
  }
  ControlState& st = *stp;
  switch (m) {
    case msg::SliderSetRange:
    case msg::SpinSetLimits:
      // The two messages carry their limits in opposite order: low first for the slider, high
      // first for the spin button.
      st.low = asLong(m == msg::SliderSetRange ? mp1 : mp2);
      st.high = asLong(m == msg::SliderSetRange ? mp2 : mp1);
      // Keeps the order that the clamp in setValue relies on, whichever way round the limits came.
      if (st.high < st.low) std::swap(st.low, st.high);
      // Pulls the value into the new range: 80 becomes 50 when the range is now 0 to 50, and the
      // owner hears of it. A value that still fits causes no Change.
      setValue(window, st, st.value);
      // Sent even if the value stayed, because the range itself is something the view shows.
      notifyView(window, Change::Items);
      return 1;
    case msg::SliderSetPosition:
    case msg::SpinSetValue:
      setValue(window, st, asLong(mp1));
      return 1;
    case msg::SliderQueryPosition:
    case msg::SpinQueryValue:
      return static_cast<MResult>(static_cast<std::intptr_t>(st.value));
    case msg::Char: {
      KeyInput k = keyFromParams(mp1, mp2);
      // Only a key going down moves the value. Releases and plain characters go on to
      // controlCommon.
      if (!(k.flags & key::KeyUp) && (k.flags & key::VirtualKey)) {
        switch (k.vk) {
          case vk::Up:
          case vk::Right: setValue(window, st, st.value + 1); return 1;
          case vk::Down:
          case vk::Left: setValue(window, st, st.value - 1); return 1;
          case vk::Home: setValue(window, st, st.low); return 1;
          case vk::End: setValue(window, st, st.high); return 1;
          default: break;
        }
      }
      return controlCommon(window, m, mp1, mp2);
    }
    default:
      return controlCommon(window, m, mp1, mp2);
  }
}

}  // namespace

MResult sliderProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  return valueProc(w, ControlKind::Slider, m, mp1, mp2);
}
MResult spinProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  return valueProc(w, ControlKind::SpinButton, m, mp1, mp2);
}

}  // namespace platform::detail
