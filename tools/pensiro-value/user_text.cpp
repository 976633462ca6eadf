/*
 * Turns arbitrary bytes into printable text by walking them one UTF-8 sequence at a time. A valid
 * sequence is copied or escaped as a whole, and a byte that starts none is escaped alone, so the
 * walk always moves forward. Quoting adds double quotes around the result.
 */
#include "user_text.h"

#include <cstdio>

namespace pensiro_value {
namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not one (overlong
// forms, surrogates and code points past U+10FFFF included).
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n;
  unsigned cp;
  if (c < 0x80) return 1;
  // Lead bytes C0 and C1 could only begin overlong forms, and those above F4 only code points past
  // U+10FFFF, so they fall through to 0.
  if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82, then 0x20AC.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

std::string hex(const char *format, unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t n = utf8Length(text, i);
    if (n == 0) {
      out += hex("\\x%02X", c);
      ++i;
      continue;
    }
    // C2 80 to C2 9F encode U+0080 to U+009F, where the second byte equals the code point.
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out += hex("\\u%04X", static_cast<unsigned char>(text[i + 1]));  // C1 controls
    } else if (n > 1) {
      out.append(text.substr(i, n));
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += hex("\\x%02X", c);
    } else {
      out += static_cast<char>(c);
    }
    i += n;
  }
  return out;
}

std::string quoted(std::string_view text) { return '"' + escaped(text) + '"'; }

}  // namespace pensiro_value
