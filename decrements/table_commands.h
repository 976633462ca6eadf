// The main window's Decrements commands: Inspect (the inspect selection, then the table
// display, with the properties between two displays when asked for) and Print (the print
// selection).
#pragma once
#include "shell/app_context.h"

namespace decrements {

void inspectTableCommand(shell::AppContext& ctx, platform::WindowHandle main);
void printTablesCommand(shell::AppContext& ctx, platform::WindowHandle main);

}  // namespace decrements
