// The connect time dialog (template 9206): the log's months as the Disk Manager totals
// them, shown with the chosen rounding, which the profile keeps ("ORVELL", "Internet").
#pragma once
#include "platform/dialog.h"
#include "shell/app_context.h"

namespace news {

inline constexpr std::uint16_t kConnectDialogId = 9206;
inline constexpr std::uint16_t kConnectList = 724;
inline constexpr std::uint16_t kConnectPrint = 736;
inline constexpr std::uint16_t kConnectHelp = 998;
inline constexpr std::uint16_t kConnectHelpPanel = 2701;

platform::DialogTemplate connectDialogTemplate();
// Modeless, owned by the main window; 0 when it could not be made. It posts
// UC_CONNECT_TOOL_CLOSED to the main window when it closes, which destroys it.
platform::WindowHandle openConnectDialog(shell::AppContext& ctx);

}  // namespace news
