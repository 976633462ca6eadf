// The archive attribute. A file needs backing up until it is marked as backed up, and again
// as soon as it changes. The mark is the extended attribute "user.orvello.backup" holding
// the file's modification time and size at marking; any later write changes them, so the
// file shows as needing backup again without any writer knowing about the mark.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace platform {

class PinnedEntry;

inline constexpr const char* kBackupMarkAttribute = "user.orvello.backup";
// Set beside the owner write bit while marking lends it to a read-only file (the sticky
// bit, which means nothing on a regular file here). A file that still has both after a
// crash gets them taken back at its next mark.
inline constexpr mode_t kLentMarker = S_ISVTX;

// True when the file needs backing up (no mark, a stale mark, or marks not supported).
bool isArchived(const std::filesystem::path& file);
// Same, for a file already examined with lstat (the search's entries).
bool isArchived(const std::filesystem::path& file, const struct stat& st);
// Same, for a file held open (pinned_entry.h).
bool isArchived(const PinnedEntry& file);

// Marks the file as backed up. Fails with operation_not_supported on a file system without
// user extended attributes; a read-only file of the user's own is marked all the same.
// The file is found without following a link: a symbolic link is refused
// (too_many_symbolic_link_levels), anything else not a regular file is invalid_argument.
std::error_code clearArchive(const std::filesystem::path& file);
// Removes the mark: the file needs backing up again.
std::error_code setArchive(const std::filesystem::path& file);

}  // namespace platform
