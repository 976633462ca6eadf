// What the input path asks of the menus and dialogs built on the base window layer. Menu
// and dialog code install these when they first come into use, so the base includes neither;
// until then no accelerator matches and no window is system-modal.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/message.h"
#include "platform/window_input.h"

namespace platform::detail {

struct KeyCommand {
  std::uint16_t command = 0;
  bool sysCommand = false;  // msg::SysCommand instead of msg::Command
};

// The command `key` gives in `frame`'s accelerator table, if any.
using AcceleratorHook = std::optional<KeyCommand> (*)(WindowHandle frame, const KeyInput& key);
// The window that alone takes the user's input, or 0.
using ModalHook = WindowHandle (*)();

void setAcceleratorHook(AcceleratorHook hook);
void setModalHook(ModalHook hook);

}  // namespace platform::detail
