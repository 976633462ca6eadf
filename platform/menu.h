// Menus, accelerator tables and system commands as data and messages. A view draws the menu
// bar and turns shortcuts into the same messages; headless code and tests send them directly.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/message.h"

namespace platform {

struct MenuItem {
  std::uint16_t id = 0;
  std::string text;  // "~" marks the mnemonic; empty with separator
  bool separator = false;
  bool disabled = false;
  bool checked = false;
  std::vector<MenuItem> submenu;
};

struct Menu {
  std::vector<MenuItem> items;  // the bar
};

// A key that gives a command. `key` is a virtual key (vk::) when `virtualKey`, else a character
// (letters compare without case).
struct Accelerator {
  std::uint16_t key = 0;
  bool virtualKey = true;
  bool shift = false, ctrl = false, alt = false;
  std::uint16_t command = 0;
  bool sysCommand = false;  // msg::SysCommand instead of msg::Command
};
using AcceleratorTable = std::vector<Accelerator>;

// The window's menu bar (a frame or a dialog).
bool setMenu(WindowHandle window, const Menu& menu);
Menu menuOf(WindowHandle window);
bool enableMenuItem(WindowHandle window, std::uint16_t itemId, bool enable);
bool checkMenuItem(WindowHandle window, std::uint16_t itemId, bool check);
std::optional<MenuItem> findMenuItem(WindowHandle window, std::uint16_t itemId);
// The user chose an item: msg::InitMenu was sent when the menu opened; this posts
// msg::Command (item, cmdsrc::Menu). False for a disabled or missing item.
bool chooseMenuItem(WindowHandle window, std::uint16_t itemId);

bool setAcceleratorTable(WindowHandle window, const AcceleratorTable& table);
AcceleratorTable acceleratorTableOf(WindowHandle window);
// The keys of the program's dialogs (its accelerator table 7): F1 and Alt or Ctrl with "?"
// or "/" give `help`, F3 gives `ok`, Esc gives `cancel`.
AcceleratorTable dialogKeyTable(std::uint16_t help, std::uint16_t ok, std::uint16_t cancel);
// The accelerator of `frame` that `key` gives, if any.
std::optional<Accelerator> matchAccelerator(WindowHandle frame, std::uint16_t flags,
                                            std::uint16_t ch, std::uint16_t vk);

// Minimize, restore, close: posts msg::SysCommand; the default procedures carry them out.
bool postSysCommand(WindowHandle window, std::uint16_t command);

}  // namespace platform
