// The file tools dialog: one per search kind. It starts the searches, stays an icon while
// they run, then lists what they found in an upper list; the user moves files into the
// lower list and deletes them (temporary and duplicate files) or marks them as backed up.
#pragma once
#include <cstdint>
#include <string>

#include "housekeeping/file_tool_data.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "shell/app_context.h"

namespace housekeeping {

using platform::WindowHandle;

namespace ftd {
inline constexpr std::uint16_t Template = 9217;
inline constexpr std::uint16_t ConfirmTemplate = 9218;
inline constexpr std::uint16_t UpperLabel = 101;
inline constexpr std::uint16_t UpperList = 102;
inline constexpr std::uint16_t Add = 103;
inline constexpr std::uint16_t Remove = 104;
inline constexpr std::uint16_t LowerLabel = 105;
inline constexpr std::uint16_t LowerList = 106;
inline constexpr std::uint16_t Act = 1;  // Delete or Mark Files (F3)
inline constexpr std::uint16_t Cancel = 2;
inline constexpr std::uint16_t Print = 107;
inline constexpr std::uint16_t Help = 108;
inline constexpr std::uint16_t Sort = 109;
inline constexpr std::uint16_t ConfirmText = 201;
inline constexpr std::uint16_t ConfirmList = 202;
inline constexpr std::uint16_t ConfirmNote = 203;
inline constexpr std::uint16_t Yes = 1;
inline constexpr std::uint16_t No = 2;
inline constexpr std::uint16_t PanelTemp = 2706;
inline constexpr std::uint16_t PanelDuplicates = 2707;
inline constexpr std::uint16_t PanelBackup = 2708;
}  // namespace ftd

platform::DialogTemplate fileToolTemplate();
platform::MResult FileToolDialogProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);

// Loads the modeless dialog for ctx.mode (the search kind), owned by the main window.
WindowHandle openFileToolDialog(shell::AppContext& ctx, WindowHandle mainWindow, SearchKind kind);

// The dialog's record (tests read the result set through it).
FILETOOLDATA* fileToolData(WindowHandle dialog);

// Texts shown by kind.
std::string searchingTitle(SearchKind kind);
std::string foundTitle(SearchKind kind, std::int32_t found, std::uint64_t leftOut);

}  // namespace housekeeping
