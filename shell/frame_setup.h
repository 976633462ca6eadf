// The frame's share of start-up and clean-up: its position (saved as "POSNS"), the task
// list entry, the help instance with the program's help table, and the help hook.
#pragma once
#include <filesystem>

#include "platform/help.h"
#include "platform/window_list.h"
#include "shell/app_context.h"

namespace shell {

struct FrameParts {
  platform::SwitchHandle switchEntry = 0;
  bool hook = false;
};

// The program's help table: the main window (1) and the About dialog (8001).
platform::HelpTable programHelpTable();

// Positions and shows the frame, adds its task list entry, creates the help instance.
FrameParts setUpFrame(AppContext& ctx, const std::filesystem::path& helpLibrary, bool createHelp);
// Saves the position unless minimised, then releases what setUpFrame made.
void tearDownFrame(AppContext& ctx, FrameParts& parts);

}  // namespace shell
