/*
 * Filters typing in entry fields by putting a window procedure in front of their own.
 * addNumberFilter installs NumberFilterProc and saves the procedure it displaced in entryProc; the
 * filter drops or rewrites key presses and forwards everything else there.
 */
#include "decrements/number_filter.h"

#include <atomic>

#include "platform/window_input.h"

namespace decrements {

using namespace platform;

namespace {

// Every entry field has the same class procedure, so one previous procedure serves all.
std::atomic<WindowProc> entryProc{nullptr};

// The point and minus tests look at the text already in the field. A virtual key outside the list
// falls through to the character tests, where 8 is Backspace and 9 is Tab.
bool passes(const KeyInput& k, WindowHandle field) {
  if ((k.flags & key::Char) && k.ch == '.') return windowText(field).find('.') == std::string::npos;
  if (k.flags & key::VirtualKey) {
    switch (k.vk) {
      case vk::Tab: case vk::Backtab: case vk::PageUp: case vk::PageDown: case vk::End:
      case vk::Home: case vk::Left: case vk::Up: case vk::Right: case vk::Down:
      case vk::Insert: case vk::Delete: case vk::SysRq:
        return true;
      default: break;
    }
  }
  if (!(k.flags & key::Char)) return false;
  if (k.ch == 8 || k.ch == 9 || (k.ch >= '0' && k.ch <= '9')) return true;
  return k.ch == '-' && windowText(field).empty();
}

MResult NumberFilterProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  const WindowProc next = entryProc.load();
  if (m == msg::Char && !(lowWord(mp1) & key::KeyUp)) {
    KeyInput k = keyFromParams(mp1, mp2);
    if ((k.flags & key::VirtualKey) && (k.vk == vk::Enter || k.vk == vk::Newline)) {
      // Enter moves on as Tab does.
      k = KeyInput{static_cast<std::uint16_t>((k.flags & ~(key::Shift | key::Ctrl | key::Alt)) | key::Char), 9, vk::Tab};
      return next(w, m, k.mp1(), k.mp2());
    }
    // Returns without calling next, so the field never sees a refused key.
    if (!passes(k, w)) return 1;
  }
  return next(w, m, mp1, mp2);
}

}  // namespace

void addNumberFilter(WindowHandle field) {
  const WindowProc previous = subclassWindow(field, NumberFilterProc);
  // On a field that already has the filter, previous is the filter itself; saving it would make
  // NumberFilterProc call itself without end.
  if (previous && previous != NumberFilterProc) entryProc.store(previous);
}

}  // namespace decrements
