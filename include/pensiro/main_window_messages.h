// The main window's own messages and command codes: status lines, menu items, the
// commands of its menus, and the dialogs' closing notes.
#pragma once
#include <cstdint>

inline constexpr std::uint32_t UM_STATUS_TEXT = 0x110D;  // mp1 text (copied), mp2 line 0-24
inline constexpr std::uint32_t UM_STATUS_LINE = 0x1149;  // mp1 pool string (taken over), mp2 line 0-24

// Command codes (low 16 bits of mp1 of the first user message).
inline constexpr std::uint16_t UC_REMOVE_MENU_ITEM = 0x1001;    // mp2 item id
inline constexpr std::uint16_t UC_DESTROY_WINDOW = 0x101E;      // mp2 the window
inline constexpr std::uint16_t UC_TEMP_TOOL_CLOSED = 0x1023;
inline constexpr std::uint16_t UC_BACKUP_TOOL_CLOSED = 0x1026;
inline constexpr std::uint16_t UC_DUP_TOOL_CLOSED = 0x1027;
inline constexpr std::uint16_t UC_CONNECT_TOOL_CLOSED = 0x102D;
inline constexpr std::uint16_t UC_IMPORT_SOUP = 0x101C;   // to the Disk Manager; mp2 the main window
inline constexpr std::uint16_t UC_ENTRY_HELP = 0x8801;    // from an entry dialog; high 16 bits the panel

// Main window menu commands.
namespace cmd {
inline constexpr std::uint16_t BenefitMode = 101;
inline constexpr std::uint16_t CorporateMode = 102;
inline constexpr std::uint16_t UserConfiguration = 103;
inline constexpr std::uint16_t ExitProgram = 111;
inline constexpr std::uint16_t InspectTables = 202;
inline constexpr std::uint16_t PrintTables = 204;
inline constexpr std::uint16_t CommutedValues = 301;
inline constexpr std::uint16_t TermCertain = 302;
inline constexpr std::uint16_t SingleLife = 303;
inline constexpr std::uint16_t JointLife = 304;
inline constexpr std::uint16_t TemporaryFiles = 701;
inline constexpr std::uint16_t BackupFiles = 702;
inline constexpr std::uint16_t DuplicateFiles = 703;
inline constexpr std::uint16_t ConnectTime = 705;
inline constexpr std::uint16_t NewsArticles = 707;
inline constexpr std::uint16_t MessageAreas = 708;
inline constexpr std::uint16_t NewsHeaders = 709;
inline constexpr std::uint16_t HelpIndex = 901;
inline constexpr std::uint16_t GeneralHelp = 902;
inline constexpr std::uint16_t UsingHelp = 903;
inline constexpr std::uint16_t KeysHelp = 904;
inline constexpr std::uint16_t About = 905;
}  // namespace cmd

// Help panels the main window names.
inline constexpr std::uint16_t PANEL_GENERAL = 2100;
inline constexpr std::uint16_t PANEL_ABOUT = 2102;
inline constexpr std::uint16_t PANEL_ABOUT_KEYS = 2103;
inline constexpr std::uint16_t PANEL_CORPORATE = 2114;
inline constexpr std::uint16_t PANEL_KEYS = 2250;
inline constexpr std::uint16_t PANEL_CONFIGURATION = 2702;
