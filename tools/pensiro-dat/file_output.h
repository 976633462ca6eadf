// Writing a whole file so that it is either replaced completely or left as it was: the
// bytes go to a temporary file beside it, which is flushed and renamed over the target.
#pragma once
#include <cstdint>
#include <span>
#include <string>

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error);
