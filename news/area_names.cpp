/*
 * Checks area names before they serve as file names and makes them printable for display.
 */
#include "news/area_names.h"

namespace news {

bool isSafeAreaName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
  // Bytes are taken as unsigned, so those from 0x80 up, as in UTF-8 text, pass.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return name != "areas" && name != "headers" && name != "titles";
}

std::string printableName(const std::string& name) {
  std::string out;
  for (unsigned char c : name.substr(0, 60)) out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  return out;
}

}  // namespace news
