// Writing a file beside its target and renaming it into place, so that a crash or a full
// disk leaves the old file or the new one, each whole.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

namespace news {

// Written in full and flushed to the disk; ec set (and nothing left behind) on failure.
std::error_code writeWholeFile(const std::filesystem::path& path, const std::string& bytes);
// Atomically replaces target with from (same folder); the folder is flushed after.
std::error_code renameIntoPlace(const std::filesystem::path& from, const std::filesystem::path& target);
// writeWholeFile to target + suffix, then renameIntoPlace.
std::error_code replaceFile(const std::filesystem::path& target, const std::string& bytes,
                            const std::string& suffix = ".new");

}  // namespace news
