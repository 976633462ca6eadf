// Text for the standard fonts: UTF-8 to the Windows ANSI code page (CP1252) they read.
#pragma once
#include <string>
#include <string_view>

namespace platform::print {

// Characters CP1252 cannot hold, and bytes that are not UTF-8, become '?'.
std::string utf8ToWinAnsi(std::string_view utf8);

}  // namespace platform::print
