/*
 * Restricts what can be typed into a control by looking at key-down messages before the control's
 * own procedure does. installFilter puts a filter in place and stores the earlier procedure in
 * window word 0, where passOn finds it. A filter forwards a message, forwards it changed, or
 * returns 1 to swallow it.
 */
#include "valuation_dialog/entry_filters.h"

#include <string>

#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/window_input.h"

namespace orv::cvdialog {

using namespace platform;

namespace {

constexpr std::uint16_t kAdjustKindList = 416;

// The default procedure covers messages that arrive after subclassing but before word 0 is filled.
MResult passOn(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  auto previous = reinterpret_cast<WindowProc>(windowWord(w, 0));
  return previous ? previous(w, m, mp1, mp2) : defaultWindowProc(w, m, mp1, mp2);
}

bool isKeyDown(MsgId m, MParam mp1) { return m == msg::Char && (lowWord(mp1) & key::KeyUp) == 0; }

bool isEnter(std::uint16_t vk) { return vk == vk::Newline || vk == vk::Enter; }

MResult asTab(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  // Only the virtual key is replaced; the flags and the character code stay as they came.
  return passOn(w, m, mp1, makeParam(lowWord(mp2), vk::Tab));
}

bool isNavigation(std::uint16_t v) {
  switch (v) {
    case vk::Tab: case vk::Backtab: case vk::PageUp: case vk::PageDown: case vk::End: case vk::Home:
    case vk::Left: case vk::Up: case vk::Right: case vk::Down: case vk::Insert: case vk::Delete:
    case vk::SysRq:
      return true;
    default:
      return false;
  }
}

// Only virtual keys count as keys here: a plain character carries vk 0.
std::uint16_t virtualKey(MParam mp1, MParam mp2) {
  return (lowWord(mp1) & key::VirtualKey) ? highWord(mp2) : 0;
}

// Navigation and Enter are tested before the character, since Enter would otherwise be swallowed
// as a non-digit. Characters 8 and 9 are backspace and tab.
MResult digitsStep(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  const std::uint16_t v = virtualKey(mp1, mp2);
  if (isNavigation(v)) return passOn(w, m, mp1, mp2);
  if (isEnter(v)) return asTab(w, m, mp1, mp2);
  const std::uint16_t ch = (lowWord(mp1) & key::Char) ? lowWord(mp2) : 0;
  if ((ch >= '0' && ch <= '9') || ch == 8 || ch == 9) return passOn(w, m, mp1, mp2);
  return 1;
}

std::uint16_t charOf(MParam mp1, MParam mp2) { return (lowWord(mp1) & key::Char) ? lowWord(mp2) : 0; }

std::string first100(WindowHandle w) { return windowText(w).substr(0, 100); }

}  // namespace

// Install one filter per control: a second would overwrite word 0 with the first filter, which
// would then call itself without end.
bool installFilter(WindowHandle control, WindowProc filter) {
  WindowProc previous = subclassWindow(control, filter);
  if (!previous) return false;
  return setWindowWord(control, 0, reinterpret_cast<MParam>(previous));
}

MResult EnterAsTabFilter(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (isKeyDown(m, mp1) && isEnter(virtualKey(mp1, mp2))) return asTab(w, m, mp1, mp2);
  return passOn(w, m, mp1, mp2);
}

MResult DigitsFilter(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (!isKeyDown(m, mp1)) return passOn(w, m, mp1, mp2);
  return digitsStep(w, m, mp1, mp2);
}

MResult DecimalFilter(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (!isKeyDown(m, mp1)) return passOn(w, m, mp1, mp2);
  const std::uint16_t ch = charOf(mp1, mp2);
  // A second point is swallowed: "12.5" takes no other.
  if (ch == '.') return first100(w).find('.') == std::string::npos ? passOn(w, m, mp1, mp2) : 1;
  if (ch == '-') return 1;
  return digitsStep(w, m, mp1, mp2);
}

MResult SignedDecimalFilter(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (!isKeyDown(m, mp1)) return passOn(w, m, mp1, mp2);
  const std::uint16_t ch = charOf(mp1, mp2);
  if (ch == '.') return first100(w).find('.') == std::string::npos ? passOn(w, m, mp1, mp2) : 1;
  if (ch == '-') {
    const MResult sel = sendDialogItemMessage(ownerOf(w), kAdjustKindList, msg::ListQuerySelection, kListFirst);
    // Minus works as a switch that replaces the whole text: "250" becomes "-", and "-250" becomes
    // empty. The amount is then typed anew.
    if (sel == 1) setWindowText(w, first100(w).find('-') == std::string::npos ? "-" : "");
    return 1;
  }
  return digitsStep(w, m, mp1, mp2);
}

}  // namespace orv::cvdialog
