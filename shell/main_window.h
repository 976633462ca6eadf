// The desktop program's main window: its menus and accelerators, the 25 status lines it
// paints, the commands of both menus, the start-up phase after its first paint, the
// commuted value dialog slots and the help requests. Runs with or without a view; the
// shell's own messages (registry, shutdown) go on to handleShellMessage.
#pragma once
#include <cstdint>
#include <string>

#include "platform/message.h"
#include "shell/app_context.h"

namespace shell {

inline constexpr char kMainClass[] = "ORV/2";
platform::MResult MainWindowProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);

// Commuted value dialog templates: small screens (under 701 pixels wide) and large.
std::uint16_t cvTemplateFor(std::uint16_t mode, int screenWidth);
// Opens a commuted value dialog in `mode` into the first free of the ten slots, or shows
// the box when all are taken. The dialog's handle, or 0.
WindowHandle openCommutedValueDialog(AppContext& ctx, WindowHandle main, std::uint16_t mode);
// The dialog itself: its template and creation data are ready; 0 while none can be made.
WindowHandle loadCommutedValueDialog(AppContext& ctx, std::uint16_t templateId);

// The text of a status line (empty when none).
std::string statusLine(const AppContext& ctx, int line);
bool setStatusLine(AppContext& ctx, WindowHandle main, int line, const char* text);

inline constexpr char kCvFullTitle[] = "Failed to Start Commuted Value Dialog";
inline constexpr char kCvFullText[] =
    "There are no more resources available to begin another Commuted Value Dialog!!!";
inline constexpr std::uint16_t kModeChoose = 999;

}  // namespace shell
