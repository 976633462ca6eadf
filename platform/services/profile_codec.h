// How profile values sit in an INI file. A value that is printable text is written as it
// stands; anything else (binary records, control characters, text an INI reader would trim
// or cut at a comment) is written as "hex:" and its bytes, wrapped over indented
// continuation lines so that no line grows past what the reader accepts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view kHexPrefix = "hex:";
inline constexpr std::size_t kMaxNameLength = 49;      // the INI reader keeps 49 bytes of a name
inline constexpr std::size_t kMaxTextValueLength = 120; // longer text goes out as wrapped hex
inline constexpr std::size_t kHexDigitsPerLine = 64;

// True when the value can be written as plain text and read back unchanged.
bool isPlainTextValue(const Bytes& value);

// The value's text after "key=", with any continuation lines ("\n  " + hex digits).
std::string encodeProfileValue(const Bytes& value);

// Hex digits (no prefix) to bytes; false on an odd count or a bad digit.
bool decodeHex(std::string_view digits, Bytes& out);

// An application or key name that the file can hold: 1..49 bytes of printable ASCII with
// no '=', ':', '[', ']', no leading ';' '#' and no blanks at either end.
bool isValidProfileName(std::string_view name);

}  // namespace platform
