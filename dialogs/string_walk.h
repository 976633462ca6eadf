// Stepping through lists of zero-terminated strings (ended by an empty string).
#pragma once
#include <cstddef>

namespace orv::dialogs {

// Strings are looked at for no more than this many bytes; one without a zero in them is
// taken to end there.
constexpr std::size_t kMaxStringScan = 65535;

const char* nextString(const char* s);  // just past the terminating zero
const char* lastChar(const char* s);    // the last character; an empty string itself

}  // namespace orv::dialogs
