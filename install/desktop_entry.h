// The desktop icon: a freedesktop .desktop entry for the installed program, in the user's
// applications folder and, when the user has one, the desktop folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace install {

inline constexpr const char* kDesktopEntryName = "orvello.desktop";

// The entry's text; nullopt for a folder name no entry can carry (control characters).
std::optional<std::string> desktopEntryText(const std::filesystem::path& targetDir);
// $XDG_DATA_HOME/applications, else ~/.local/share/applications.
std::filesystem::path applicationsFolder();
// What `xdg-user-dir DESKTOP` names, when that is a folder other than home.
std::optional<std::filesystem::path> desktopFolder();
// Writes the entry into `folder` (made when missing) through a temporary file, replacing
// an older one. Entries on the desktop are made executable, as launchers want them.
std::error_code writeDesktopEntry(const std::filesystem::path& folder, const std::string& text,
                                  bool executable);
// Both places; fails when the applications entry could not be written.
std::error_code createDesktopIcon(const std::filesystem::path& targetDir);

}  // namespace install
