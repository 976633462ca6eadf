// User text inside the tool's own lines: quoted and escaped so that it can neither end a
// field of an error line early nor reach the terminal as a control sequence.
#pragma once
#include <string>
#include <string_view>

namespace pensiro_value {

// The text with \\, \", \n, \r, \t, other control characters and bytes that are not
// UTF-8 written as escapes (\xHH, \u00HH); valid UTF-8 letters stay as they are.
std::string escaped(std::string_view text);

// The same between double quotes.
std::string quoted(std::string_view text);

}  // namespace pensiro_value
