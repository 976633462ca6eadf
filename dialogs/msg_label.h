// Readable names of the window message numbers, for diagnostics of other programs.
#pragma once
#include <cstddef>
#include <cstdint>

namespace orv::dialogs {

// Needs at least 28 bytes. Writes the message's name; an empty text for an unnamed number
// in a group of 16 that holds a name; else "Window Message: %4lu" with the number.
constexpr std::size_t kMsgLabelBuffer = 28;
char* messageLabel(std::uint32_t msg, char* buf);

}  // namespace orv::dialogs
