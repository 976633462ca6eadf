// Drives windows and dialogs as a user does, through the same path real input takes: keys
// meet the accelerators, then the focus window's subclass chain; clicks and choices go through
// the control's procedure. After each action the calling thread's pending messages are
// dispatched, so the effects are there when the call returns.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message.h"
#include "platform/window_input.h"

namespace platform::testing {

enum class Key { Tab, Backtab, Enter, KeypadEnter, Escape, Backspace, Delete, Insert, Home, End,
                 Left, Right, Up, Down, PageUp, PageDown, Space, F1, F2, F3, F4, F5, F6, F7, F8,
                 F9, F10, F11, F12 };

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// The key-down message of `key` as the keyboard gives it.
KeyInput keyInput(Key key, Modifiers mods = {});
KeyInput charInput(char32_t ch, Modifiers mods = {});

void typeText(std::string_view utf8);  // each character into the focus window
void pressKey(Key key, Modifiers mods = {});
void press(const KeyInput& key);        // down then up
// A button, or the focus into a field; false for a control the user cannot click (missing,
// hidden or disabled), which then gets nothing.
bool click(WindowHandle dialog, std::uint16_t id);
bool focus(WindowHandle dialog, std::uint16_t id);   // as a click into the control would
// Picks an item of a list as a user does: the list takes the focus and the item is selected.
bool chooseItem(WindowHandle dialog, std::uint16_t id, std::size_t index);
bool chooseItem(WindowHandle dialog, std::uint16_t id, std::string_view text);
// Extended lists: adds or removes one item (ctrl+click).
bool toggleItem(WindowHandle dialog, std::uint16_t id, std::size_t index);
void processPending();  // dispatches the calling thread's posted messages

// What the user sees.
std::string text(WindowHandle dialog, std::uint16_t id);
bool isVisible(WindowHandle dialog, std::uint16_t id);
bool isEnabled(WindowHandle dialog, std::uint16_t id);
bool isReadOnly(WindowHandle dialog, std::uint16_t id);
bool isChecked(WindowHandle dialog, std::uint16_t id);
std::vector<std::string> items(WindowHandle dialog, std::uint16_t id);
std::vector<std::size_t> selection(WindowHandle dialog, std::uint16_t id);
std::uint16_t focusId();  // id of the focus window (0: none)

}  // namespace platform::testing
