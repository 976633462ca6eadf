// The installer's dialog: its template number, control ids, the names of its five
// registered messages and the texts it shows.
#pragma once
#include <cstddef>
#include <cstdint>

namespace install {

// The dialog's template id; installTemplate gives it to the template it builds.
inline constexpr std::uint16_t kInstallDialog = 3100;
inline constexpr std::uint16_t kServerWindowId = 701;
inline constexpr const char* kServerClass = "InstSrvrThrd";
inline constexpr std::size_t kQueueSize = 1920;

// Controls.
inline constexpr std::uint16_t kEntryField = 151;
// Each item's handle is the address of its folder's entry in DirectoryStrings, from which the
// dialog reads back the full path.
inline constexpr std::uint16_t kDirectoryList = 152;
inline constexpr std::uint16_t kSpaceFree = 153;
inline constexpr std::uint16_t kSpaceNeeded = 154;
inline constexpr std::uint16_t kDesktopIcon = 160;
// Progress line n has the id kFirstLine + n, so the ids must stay consecutive.
inline constexpr std::uint16_t kFirstLine = 161;  // progress lines 161 to 167
inline constexpr std::uint16_t kLastLine = 167;
inline constexpr std::uint16_t kInstalledLine = 168;
// Button i stands for roots[i] in DriveChoice. The range must hold kMaxDrives buttons, and the ids
// must stay consecutive because code turns an id into an index by subtraction.
inline constexpr std::uint16_t kFirstDrive = 181;  // drive buttons 181 to 192
inline constexpr std::uint16_t kLastDrive = 192;
inline constexpr std::uint16_t kEntryLabel = 170;
inline constexpr std::uint16_t kDriveGroup = 171;
inline constexpr std::uint16_t kDirectoryGroup = 172;
inline constexpr std::uint16_t kSpaceFreeLabel = 173;
inline constexpr std::uint16_t kSpaceNeededLabel = 174;
inline constexpr std::uint16_t kProgramIcon = 175;
inline constexpr std::uint16_t kInstall = 1;
// Serves as both the button's id and the result the dialog is dismissed with.
inline constexpr std::uint16_t kCancel = 2;
inline constexpr std::uint16_t kDefaults = 3;
inline constexpr std::uint16_t kHelp = 998;
inline constexpr std::uint16_t kHelpKey = 997;  // F1: help for the control with the focus
inline constexpr std::uint16_t kEntryLimit = 70;

// Registered messages.
inline constexpr const char* kFreeSpaceName = "UM_DRIVE_FREESPACE";
// Sent by the dialog as it ends; the server answers by leaving its message loop.
inline constexpr const char* kThreadCloseName = "UM_THREAD_CLOSE";
inline constexpr const char* kDirSearchName = "UM_SEARCH_DIRECTORIES";
// Goes from server to dialog: mp1 is the generation of the folder area, mp2 the address of the new
// entry.
inline constexpr const char* kAddToBoxName = "UM_ADD_TO_LISTBOX";
// Used in both directions: as the request to check the typed path and as the answer that the
// checked path is ready.
inline constexpr const char* kCheckEntryName = "UM_CHECK_USER_ENTRY";

// Texts.
inline constexpr const char* kDialogTitle = "Instalation of Orvello for OS/2 Warp";
inline constexpr const char* kSwitchTitle = "Orvello Instalation";
inline constexpr const char* kHelpTitle = "Orvello Instalation Help";
inline constexpr const char* kHelpLibrary = "INSTALL.HLP";
inline constexpr const char* kNoSpaceTitle = "Unable to Proceed!!!";
// Shown too when the target lies under none of the offered drives.
inline constexpr const char* kNoSpaceText =
    "The Selected Drive doesn't have sufficient free space. Please select another drive.";
inline constexpr const char* kNoDirTitle = "Unable to Create Directory!!!";
inline constexpr const char* kNoDirText =
    "The system was unable to create the specified directory. Please select another name.";
inline constexpr const char* kInstalledText = "Orvello for OS/2 Warp has been installed!";
inline constexpr const char* kCheckFilesText = "Please check your installation files!";
inline constexpr const char* kIconDoneText = "Desktop Icon Sucessfully created";

// Help: table 5000, subtable 5002 for the dialog, extended panel 5001, panels by control.
inline constexpr std::uint16_t kHelpTable = 5000;
inline constexpr std::uint16_t kHelpSubtable = 5002;
inline constexpr std::uint16_t kExtendedHelpPanel = 5001;
inline constexpr std::uint16_t kHelpPanel = 99;
struct HelpItem {
  std::uint16_t control, panel;
};
// Of the twelve drive buttons, only the first has an entry here.
inline constexpr HelpItem kHelpItems[] = {
    {kEntryField, 110}, {kDesktopIcon, 115}, {kFirstDrive, 120}, {kDirectoryList, 125},
    {kInstall, 130},    {kDefaults, 135},    {kCancel, 140},     {kHelp, 99}};

}  // namespace install
