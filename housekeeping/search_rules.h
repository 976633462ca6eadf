// What each search kind collects, decided on names and sizes alone. Names are compared
// without letter case (the rules were written for lower-cased names).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "housekeeping/found_file.h"

namespace housekeeping {

std::string lowerAscii(std::string_view s);
bool containsNoCase(std::string_view text, std::string_view part);

// The extension of a name: up to three characters after the first dot of a name of at
// most 12 characters; " " otherwise. Written lower case into ext (4 bytes).
void extensionOf(std::string_view name, char ext[4]);

// A folder that holds the desktop's objects, never walked: its path (ending in "/")
// contains "/desktop", "/maintenance desktop" or "/nowhere".
bool isSkippedFolder(std::string_view dirPath);

// dirPath is the folder that holds the file, ending in "/".
bool isTemporaryFile(std::string_view dirPath, std::string_view name, std::uint64_t size);
bool needsBackupSelection(std::string_view name, bool archived);

}  // namespace housekeeping
