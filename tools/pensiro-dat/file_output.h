// Writing a whole file so that it is either replaced completely or left as it was: the
// bytes go to a temporary file beside the file a link names, which is flushed, keeps the
// old file's owner and mode, and is renamed over it (datafile/file_replace.h).
#pragma once
#include <cstdint>
#include <span>
#include <string>

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error);
