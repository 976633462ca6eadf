/*
 * Checks that text with control characters, quotes or broken UTF-8 can still be printed, through
 * escaped and quoted, and written as JSON, through jsonText.
 */
#include <gtest/gtest.h>

#include "case_output.h"
#include "user_text.h"

namespace pensiro_value {
namespace {

TEST(UserText, ControlsQuotesAndStrayBytesAreEscaped) {
  // The NUL case passes its length, 5, because a plain literal would end at the NUL. The last
  // input is split so that the 2 is not read as another hex digit.
  struct Case { std::string in, out; } cases[] = {
      {"plain 1,000.00", "plain 1,000.00"},
      {"a: b", "a: b"},
      {"say \"hi\" \\", "say \\\"hi\\\" \\\\"},
      {"two\nlines\r\t", "two\\nlines\\r\\t"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x7f", "\\x7F"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 letters stay
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\xc3", "\\xC3"},                  // cut short
      {"\xc0\xaf", "\\xC0\\xAF"},         // overlong "/"
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xc2\x9b" "2J", "\\u009B2J"},     // C1 control sequence introducer
  };
  for (const Case &c : cases) EXPECT_EQ(escaped(c.in), c.out) << c.out;
  EXPECT_EQ(quoted("a: b"), "\"a: b\"");
}

TEST(UserText, JsonTakesAnyBytes) {
  nlohmann::ordered_json j;
  // The library's default dump throws on invalid UTF-8; here each bad byte has to become U+FFFD,
  // the bytes EF BF BD.
  j["text"] = std::string("\xff$1\xc3");
  EXPECT_EQ(jsonText(j), "{\n  \"text\": \"\xef\xbf\xbd$1\xef\xbf\xbd\"\n}");
}

}  // namespace
}  // namespace pensiro_value
