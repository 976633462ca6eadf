/*
 * Plays the user for tests: it builds key messages and delivers them, or finds a control by dialog
 * and id and clicks, focuses or selects in it. Actions that reach a control end by dispatching the
 * thread's pending messages, so a test can check the outcome on the next line. The queries at the
 * end read the state back from the controls themselves and keep nothing here.
 */
#include "platform/testing/user_input.h"

#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace platform::testing {
namespace {

std::uint16_t modFlags(Modifiers m) {
  return static_cast<std::uint16_t>((m.shift ? key::Shift : 0) | (m.ctrl ? key::Ctrl : 0) |
                                    (m.alt ? key::Alt : 0));
}

// The lead byte gives the length and the top bits, and each following byte adds six more: C3 A9
// gives 3, then 3 * 64 + 0x29 = 0xE9. Expects well-formed UTF-8; the bound on k keeps a character
// cut off at the end from reading past the text.
void appendUtf8Decoded(std::string_view s, std::vector<char32_t>& out) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
}

}  // namespace

KeyInput keyInput(Key k, Modifiers mods) {
  std::uint16_t f = static_cast<std::uint16_t>(key::VirtualKey | modFlags(mods));
  auto vkOnly = [&](std::uint16_t v) { return KeyInput{f, 0, v}; };
  auto withChar = [&](std::uint16_t v, std::uint16_t ch) {
    return KeyInput{static_cast<std::uint16_t>(f | key::Char), ch, v};
  };
  switch (k) {
    // Tab with Shift becomes the Backtab key, which carries no character; a plain Tab carries
    // character 9 as well.
    case Key::Tab: return mods.shift ? vkOnly(vk::Backtab) : withChar(vk::Tab, 9);
    case Key::Backtab: return vkOnly(vk::Backtab);
    case Key::Enter: return withChar(vk::Newline, 13);
    case Key::KeypadEnter: return withChar(vk::Enter, 13);
    case Key::Escape: return withChar(vk::Esc, 27);
    case Key::Backspace: return withChar(vk::Backspace, 8);
    case Key::Delete: return vkOnly(vk::Delete);
    case Key::Insert: return vkOnly(vk::Insert);
    case Key::Home: return vkOnly(vk::Home);
    case Key::End: return vkOnly(vk::End);
    case Key::Left: return vkOnly(vk::Left);
    case Key::Right: return vkOnly(vk::Right);
    case Key::Up: return vkOnly(vk::Up);
    case Key::Down: return vkOnly(vk::Down);
    case Key::PageUp: return vkOnly(vk::PageUp);
    case Key::PageDown: return vkOnly(vk::PageDown);
    case Key::Space: return withChar(vk::Space, ' ');
    // Relies on F1 to F12 standing last and in order in Key: F3 is two past F1, so it gives
    // vk::f(3).
    default: return vkOnly(vk::f(static_cast<int>(k) - static_cast<int>(Key::F1) + 1));
  }
}

KeyInput charInput(char32_t ch, Modifiers mods) {
  // The space bar has a virtual key as well as a character, so a typed blank must be built the
  // same way as Key::Space.
  if (ch == ' ') return keyInput(Key::Space, mods);
  return KeyInput{static_cast<std::uint16_t>(key::Char | modFlags(mods)), static_cast<std::uint16_t>(ch), 0};
}

void processPending() {
  // A thread without a message queue has nothing to dispatch, and the call does nothing.
  if (MessageQueue* q = MessageQueue::current()) q->processPending();
}

void press(const KeyInput& k) {
  deliverKey(k);
  // The release repeats the key, character and modifiers of the press with KeyUp added. Pending
  // messages are dispatched only after both are delivered.
  KeyInput up = k;
  up.flags = static_cast<std::uint16_t>(up.flags | key::KeyUp);
  deliverKey(up);
  processPending();
}

void typeText(std::string_view utf8) {
  std::vector<char32_t> cps;
  appendUtf8Decoded(utf8, cps);
  // Each character is pressed, released and its messages dispatched before the next, so a focus
  // change caused by one character already holds for the following one.
  for (char32_t c : cps) press(charInput(c));
}

void pressKey(Key k, Modifiers mods) { press(keyInput(k, mods)); }

bool click(WindowHandle dialog, std::uint16_t id) {
  WindowHandle c = dialogItem(dialog, id);
  if (!c || !isWindowVisible(c) || !isWindowEnabled(c)) return false;  // nothing to click
  // A click may destroy its own control, for instance by closing the dialog, so existence is
  // tested after delivery. The result is false only when the delivery gave 0 and the control is
  // gone.
  bool done = deliverClick(c) != 0 || isWindow(c);
  processPending();
  return done;
}

bool focus(WindowHandle dialog, std::uint16_t id) {
  WindowHandle c = dialogItem(dialog, id);
  if (!c || !isWindowVisible(c) || !isWindowEnabled(c)) return false;
  setFocus(c);
  processPending();
  // Asks where the focus ended up: a handler may have moved it on, or a dispatched message may
  // have done so.
  return focusWindow() == c;
}

bool chooseItem(WindowHandle dialog, std::uint16_t id, std::size_t index) {
  WindowHandle c = dialogItem(dialog, id);
  if (!c || !isWindowVisible(c) || !isWindowEnabled(c) || index >= itemCount(c)) return false;
  setFocus(c);
  bool ok = sendMessage(c, msg::ListSelectItem, index, 1) != 0;
  processPending();
  return ok;
}

bool chooseItem(WindowHandle dialog, std::uint16_t id, std::string_view text) {
  WindowHandle c = dialogItem(dialog, id);
  if (!c) return false;
  // The message carries a bare pointer, and a string_view need not end in a zero, hence the copy.
  std::string t(text);
  MResult i = sendMessage(c, msg::ListSearchString, 0, mpFromPtr(t.c_str()));
  // The choice itself goes through the overload by index, so its checks for a visible and enabled
  // control hold here too.
  return i != kListNone && chooseItem(dialog, id, i);
}

bool toggleItem(WindowHandle dialog, std::uint16_t id, std::size_t index) {
  WindowHandle c = dialogItem(dialog, id);
  if (!c || index >= itemCount(c)) return false;
  setFocus(c);
  bool selected = false;
  // The item's present state decides what is sent: 0 takes a selected item out, 1 adds one that is
  // not selected.
  for (std::size_t s : selection(dialog, id)) selected |= s == index;
  bool ok = sendMessage(c, msg::ListSelectItem, index, selected ? 0 : 1) != 0;
  processPending();
  return ok;
}

std::string text(WindowHandle dialog, std::uint16_t id) { return dialogItemText(dialog, id); }

bool isVisible(WindowHandle dialog, std::uint16_t id) {
  WindowHandle c = dialogItem(dialog, id);
  return c && isWindowVisible(c);
}

bool isEnabled(WindowHandle dialog, std::uint16_t id) {
  WindowHandle c = dialogItem(dialog, id);
  return c && isWindowEnabled(c);
}

bool isReadOnly(WindowHandle dialog, std::uint16_t id) {
  return sendDialogItemMessage(dialog, id, msg::EntryQueryReadOnly) != 0;
}

bool isChecked(WindowHandle dialog, std::uint16_t id) {
  return sendDialogItemMessage(dialog, id, msg::ButtonQueryCheck) != 0;
}

// A missing control and an empty list both give an empty result.
std::vector<std::string> items(WindowHandle dialog, std::uint16_t id) {
  std::vector<std::string> out;
  WindowHandle c = dialogItem(dialog, id);
  if (!c) return out;
  MResult n = itemCount(c);
  for (MResult i = 0; i < n; ++i) out.push_back(itemText(c, i));
  return out;
}

std::vector<std::size_t> selection(WindowHandle dialog, std::uint16_t id) {
  std::vector<std::size_t> out;
  WindowHandle c = dialogItem(dialog, id);
  if (!c) return out;
  // Each found index is the starting point for the next query, until the list answers kListNone.
  for (MResult i = selectedItem(c); i != kListNone; i = selectedItem(c, i)) out.push_back(i);
  return out;
}

// With no focus window, windowId is asked for handle 0 and gives 0.
std::uint16_t focusId() { return windowId(focusWindow()); }

}  // namespace platform::testing
