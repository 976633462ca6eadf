// Keyboard and mouse input as a user gives it. The view turns real keys into these calls;
// platform/testing makes the same calls. A key first meets the frame's accelerator table,
// then goes to the focus window's procedure, which is the top of its subclass chain.
#pragma once
#include <cstdint>

#include "platform/message.h"

namespace platform {

// Key flags in the low word of mp1 of msg::Char (mp2: character low, virtual key high).
namespace key {
inline constexpr std::uint16_t Char = 0x0001;
inline constexpr std::uint16_t VirtualKey = 0x0002;
inline constexpr std::uint16_t ScanCode = 0x0004;
inline constexpr std::uint16_t Shift = 0x0008;
inline constexpr std::uint16_t Ctrl = 0x0010;
inline constexpr std::uint16_t Alt = 0x0020;
inline constexpr std::uint16_t KeyUp = 0x0040;
}  // namespace key

// Virtual keys.
namespace vk {
inline constexpr std::uint16_t Backspace = 5, Tab = 6, Backtab = 7, Newline = 8, Shift = 9,
    Ctrl = 10, Alt = 11, Pause = 13, CapsLock = 14, Esc = 15, Space = 16, PageUp = 17,
    PageDown = 18, End = 19, Home = 20, Left = 21, Up = 22, Right = 23, Down = 24,
    PrintScreen = 25, Insert = 26, Delete = 27, ScrollLock = 28, NumLock = 29, Enter = 30,
    SysRq = 31, F1 = 32;  // F1 to F24 are 32 to 55
constexpr std::uint16_t f(int n) { return static_cast<std::uint16_t>(F1 + n - 1); }
}  // namespace vk

struct KeyInput {
  std::uint16_t flags = 0;
  std::uint16_t ch = 0;
  std::uint16_t vk = 0;
  MParam mp1() const { return flags; }
  MParam mp2() const { return makeParam(ch, vk); }
};
inline KeyInput keyFromParams(MParam mp1, MParam mp2) {
  return KeyInput{lowWord(mp1), lowWord(mp2), highWord(mp2)};
}

// One key on the calling thread: the focus window's frame's accelerators (a match posts the
// command), else msg::Char to the focus window. Returns the procedure's answer (1: used).
MResult deliverKey(const KeyInput& key);
// A mouse click on a control as the user makes it: the control takes the focus if it can,
// then gets msg::Click through its procedure.
MResult deliverClick(WindowHandle control);

}  // namespace platform
