/*
 * Chooses between the two written forms of a value and converts to and from hex. The plain form is
 * allowed only when the text would survive the INI reader unchanged, and encodeProfileValue sends
 * everything else out as wrapped hex. The checks here and the continuation handling in the
 * profile's parser depend on each other, so a change to the prefix or the wrapping concerns both.
 */
#include "platform/services/profile_codec.h"

namespace platform {
namespace {

// Length of the UTF-8 sequence starting at s[i], 0 when it is not well formed.
std::size_t utf8Length(const Bytes& s, std::size_t i) {
  const std::uint8_t c = s[i];
  std::size_t n = 0;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3;
  else if (c >= 0xF0 && c <= 0xF4) n = 4;
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((s[i + k] & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

bool isPlainTextValue(const Bytes& value) {
  if (value.size() > kMaxTextValueLength) return false;
  if (value.empty()) return true;
  // The INI reader trims blanks at the ends of a value.
  if (value.front() == ' ' || value.back() == ' ') return false;
  const std::string_view text(reinterpret_cast<const char*>(value.data()), value.size());
  // Left plain, the text "hex:41" would be read back as the single byte 'A', so it is written as
  // hex itself.
  if (text.starts_with(kHexPrefix)) return false;
  for (std::size_t i = 0; i < value.size();) {
    const std::uint8_t c = value[i];
    // ';' may start an inline comment for the reader; control characters end lines.
    if (c < 0x20 || c == 0x7F || c == ';') return false;
    const std::size_t n = utf8Length(value, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string encodeProfileValue(const Bytes& value) {
  if (isPlainTextValue(value)) return std::string(value.begin(), value.end());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(kHexPrefix);
  std::size_t onLine = 0;
  for (std::uint8_t b : value) {
    // The break comes before the byte that would pass 64 digits: 32 bytes fit on one line, and the
    // 33rd starts a second.
    if (onLine == kHexDigitsPerLine) {
      out += "\n  ";
      onLine = 0;
    }
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
    onLine += 2;
  }
  return out;
}

bool decodeHex(std::string_view digits, Bytes& out) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (digits.size() % 2 != 0) return false;
  // Collected apart and appended at the end, so a bad digit leaves out untouched. "4F" gives 4 <<
  // 4 | 15, which is 79.
  Bytes bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int hi = nibble(digits[i]), lo = nibble(digits[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
  }
  out.insert(out.end(), bytes.begin(), bytes.end());
  return true;
}

bool isValidProfileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name.front() == ' ' || name.back() == ' ' || name.front() == ';' || name.front() == '#')
    return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E || c == '=' || c == ':' || c == '[' || c == ']') return false;
  }
  return true;
}

}  // namespace platform
