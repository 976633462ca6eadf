// Deleting and marking what a search found. A file is deleted only if it is still the
// very file the search found (same device, inode, size and last write); its folders are
// opened one by one from the root without following links, so a link swapped in for a
// folder cannot lead the deletion anywhere else.
#pragma once
#include <string>
#include <system_error>

#include "housekeeping/found_file.h"

namespace housekeeping {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
};
FileIdentity identityOf(const FOUNDFILE& f);

// A read-only file is left alone (permission_denied),
// as the file tools always respected the read-only mark. ESTALE when the name
// now holds another file.
std::error_code deleteFoundFile(const std::string& path, const FileIdentity& expected);

// The zero-length marker of the list texts, and a path without it.
inline constexpr char kZeroLengthMarker[] = "   size = 0 bytes";
std::string withoutZeroMarker(const std::string& text);

}  // namespace housekeeping
