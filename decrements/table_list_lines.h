// The selection lists' lines: five blanks, the key left-aligned in 8 characters, six blanks,
// the title. The key is read back from characters 5 to 12 without its trailing blanks.
#pragma once
#include <string>
#include <string_view>

namespace decrements {

std::string tableListLine(std::string_view key, std::string_view title);
std::string keyOfListLine(std::string_view line);

// Key lists for the Print Manager: each key zero-terminated, ended by an empty string.
void appendToKeyList(std::string& list, std::string_view key);
inline void endKeyList(std::string& list) { list.push_back('\0'); }

}  // namespace decrements
