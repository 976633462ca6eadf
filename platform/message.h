// Window messages: a number, two pointer-sized parameters and a pointer-sized result.
#pragma once
#include <cstdint>

namespace platform {

using MParam = std::uintptr_t;   // a message parameter: a number, a handle or an address
using MResult = std::uintptr_t;  // what a window procedure answers
using MsgId = std::uint32_t;
using WindowHandle = std::uintptr_t;  // 0 = no window; never reused within a run

// Pointers and numbers in and out of parameters.
template <class T> MParam mpFromPtr(T* p) { return reinterpret_cast<MParam>(p); }
template <class T> T* mpToPtr(MParam mp) { return reinterpret_cast<T*>(mp); }
constexpr MParam makeParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<MParam>(low) | (static_cast<MParam>(high) << 16);
}
constexpr std::uint16_t lowWord(MParam mp) { return static_cast<std::uint16_t>(mp & 0xFFFF); }
constexpr std::uint16_t highWord(MParam mp) { return static_cast<std::uint16_t>((mp >> 16) & 0xFFFF); }

// A message as it sits in a queue.
struct QueueMessage {
  WindowHandle window = 0;
  MsgId msg = 0;
  MParam mp1 = 0;
  MParam mp2 = 0;
};

// Message numbers of the window system. Numbers at and above User belong to the program.
namespace msg {
inline constexpr MsgId Null = 0x0000;
inline constexpr MsgId Create = 0x0001;          // mp1 creation data, mp2 creation params; answer 1 refuses
inline constexpr MsgId Destroy = 0x0002;
inline constexpr MsgId Enable = 0x0004;          // mp1 new state
inline constexpr MsgId Show = 0x0005;            // mp1 new state
inline constexpr MsgId Move = 0x0006;
inline constexpr MsgId Size = 0x0007;
inline constexpr MsgId AdjustWindowPos = 0x0008; // mp1 WindowPos*: minimize/restore flags
inline constexpr MsgId Command = 0x0020;         // mp1 low: command id; mp2 low: source (cmdsrc)
inline constexpr MsgId SysCommand = 0x0021;      // mp1 low: sc:: code; mp2 low: source
inline constexpr MsgId Help = 0x0022;
inline constexpr MsgId Paint = 0x0023;
inline constexpr MsgId Timer = 0x0024;           // mp1 low: the timer's number
inline constexpr MsgId Close = 0x0029;
inline constexpr MsgId Quit = 0x002A;            // the system's quit (shutdown); ends getMessage
inline constexpr MsgId SetWindowText = 0x002B;   // mp1 const char*
inline constexpr MsgId QueryWindowText = 0x002C; // mp1 buffer size, mp2 char*; answer length
inline constexpr MsgId QueryTextLength = 0x002D;
inline constexpr MsgId Control = 0x0030;         // mp1 low: control id, high: notify code; mp2 control
inline constexpr MsgId InitDialog = 0x003B;      // mp1 focus window, mp2 the caller's data; answer 1: keep focus
inline constexpr MsgId SetFocus = 0x000F;        // mp1 the other window, mp2 1 gaining / 0 losing
inline constexpr MsgId FocusChange = 0x0010;     // to the dialog: mp1 window losing, mp2 window gaining
inline constexpr MsgId Activate = 0x000D;        // mp1 1 active / 0 inactive
inline constexpr MsgId Char = 0x007A;            // key: see key:: and vk::
inline constexpr MsgId Click = 0x0100;           // a user's click (the view, testing)
inline constexpr MsgId MenuSelect = 0x0034;
inline constexpr MsgId InitMenu = 0x0035;
inline constexpr MsgId User = 0x1000;            // first message of the program
}  // namespace msg

// Where a command came from (mp2 low word of Command and SysCommand).
namespace cmdsrc {
inline constexpr std::uint16_t PushButton = 1;
inline constexpr std::uint16_t Menu = 2;
inline constexpr std::uint16_t Accelerator = 3;
inline constexpr std::uint16_t Other = 0;
}  // namespace cmdsrc

// System commands (mp1 low word of SysCommand).
namespace sc {
inline constexpr std::uint16_t Size = 0x8000;
inline constexpr std::uint16_t Move = 0x8001;
inline constexpr std::uint16_t Minimize = 0x8002;
inline constexpr std::uint16_t Maximize = 0x8003;
inline constexpr std::uint16_t Close = 0x8004;
inline constexpr std::uint16_t Restore = 0x8008;
inline constexpr std::uint16_t TaskManager = 0x8011;
}  // namespace sc

}  // namespace platform
