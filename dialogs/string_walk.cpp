/*
 * Steps through zero-terminated strings by their length, with each scan bounded by kMaxStringScan.
 */
#include "dialogs/string_walk.h"

#include <cstring>

namespace orv::dialogs {

const char* nextString(const char* s) { return s + strnlen(s, kMaxStringScan) + 1; }

const char* lastChar(const char* s) {
  std::size_t n = strnlen(s, kMaxStringScan);
  return n == 0 ? s : s + n - 1;
}

}  // namespace orv::dialogs
