// Replacing a file whole, so that it holds the old contents or the new, never neither:
// the new bytes go to a temporary file ".NAME.XXXXXX" in the target's own folder (a link
// is followed once, to the file it names, and stays a link), which is flushed, given the
// replaced file's owner and mode and renamed over it; then the folder is flushed. Our own
// temporary files left there by a killed writer, older than a minute, are removed first.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace datafile {

// The file a path names, links followed: the canonical path when it exists, else the
// path with its folder made canonical.
std::string resolveTarget(const std::string& path);

struct ReplaceOptions {
  // The file being replaced (fstat of its open descriptor); when absent the target is
  // looked up, and a new file gets 0666 less the umask.
  std::optional<struct stat> old;
  bool keepOpen = false;    // answer the new file's descriptor, open for reading and writing
  bool lockNew = false;     // take the exclusive writer's lock on it before it is renamed in
};

// The descriptor of the new file when keepOpen (else 0), or -1 with the reason in *error
// (naming `target`); the target is then left as it was.
int replaceFileContents(const std::string& target, std::span<const std::uint8_t> bytes, const ReplaceOptions& options,
                        std::string* error);

// Removes ".NAME.XXXXXX" files of ours in the folder of `target` last changed more than
// `ageSeconds` ago.
void removeStaleTemporaries(const std::string& target, int ageSeconds = 60);

}  // namespace datafile
