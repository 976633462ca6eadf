// The task list: the entries a user switches between (the main window, tool dialogs).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message.h"

namespace platform {

using SwitchHandle = std::uint32_t;  // 0 = none

struct SwitchEntry {
  SwitchHandle handle = 0;
  WindowHandle window = 0;
  std::string title;
  bool visible = true;
  bool jumpable = true;
};

SwitchHandle addSwitchEntry(WindowHandle window, std::string_view title, bool visible = true,
                            bool jumpable = true);
bool changeSwitchEntry(SwitchHandle entry, std::string_view title);
bool removeSwitchEntry(SwitchHandle entry);
SwitchHandle switchHandleOf(WindowHandle window);
std::vector<SwitchEntry> switchEntries();  // in the order they were added
// What a user's choice in the task list does: restores, shows and activates the window.
bool switchTo(SwitchHandle entry);

}  // namespace platform
