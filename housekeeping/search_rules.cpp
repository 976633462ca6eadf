/*
 * Decides by text matching alone which files a search collects and which folders it passes over.
 * Folder paths and names are lowered before they are compared, so the patterns here must be
 * written in lower case. Only ASCII letters are folded; other bytes, such as those of UTF-8
 * letters, stay as they are.
 */
#include "housekeeping/search_rules.h"

#include <cstring>

namespace housekeeping {

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool containsNoCase(std::string_view text, std::string_view part) {
  return lowerAscii(text).find(lowerAscii(part)) != std::string::npos;
}

void extensionOf(std::string_view name, char ext[4]) {
  std::memset(ext, 0, 4);
  ext[0] = ' ';
  // Twelve characters are a name of eight, a dot and an extension of three.
  if (name.size() > 12) return;
  // The first dot counts: "a.tar.gz" leaves "tar.gz", which is too long, so the result stays " ".
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return;
  const std::string_view rest = name.substr(dot + 1);
  if (rest.size() > 3) return;
  // Clears the blank too, so a name that ends in its only dot gets an empty extension, not " ".
  std::memset(ext, 0, 4);
  const std::string low = lowerAscii(rest);
  std::memcpy(ext, low.data(), low.size());
}

bool isSkippedFolder(std::string_view dirPath) {
  const std::string p = lowerAscii(dirPath);
  return p.find("/desktop") != std::string::npos || p.find("/maintenance desktop") != std::string::npos ||
         p.find("/nowhere") != std::string::npos;
}

namespace {

// True when the first occurrence of part in name ends the name.
bool firstOccurrenceEnds(const std::string& name, std::string_view part) {
  // For ".z", "a.z" matches, but "a.z.z" does not: the first hit ends at 3 and the name at 5.
  const auto at = name.find(part);
  return at != std::string::npos && at + part.size() == name.size();
}

}  // namespace

bool isTemporaryFile(std::string_view dirPath, std::string_view name, std::uint64_t size) {
  if (size == 0) return true;
  const std::string n = lowerAscii(name);
  const std::string d = lowerAscii(dirPath);
  // Inside such a folder the name patterns below are not consulted.
  if (d.find("/tmp/") != std::string::npos || d.find("/temp/") != std::string::npos)
    return n.find("swapper.dat") == std::string::npos;
  static constexpr const char* kInside[] = {".bak", ".tmp", ".ex0", ".~",  ".old", ".zzz",
                                            ".bkp", ".xxx", ".vm",  "._", ".syd"};
  for (const char* part : kInside)
    if (n.find(part) != std::string::npos) return true;
  return firstOccurrenceEnds(n, ".z") || firstOccurrenceEnds(n, "x.x");
}

bool needsBackupSelection(std::string_view name, bool archived) {
  return archived && !containsNoCase(name, "swapper.dat");
}

}  // namespace housekeeping
