// Money texts with every national setting, rate texts and amount reading.
#include <gtest/gtest.h>

#include <map>

#include "money_text.h"

namespace orv::valuation {
namespace {

// Stands in for a settings profile with a map. A key not in the map yields an empty optional,
// which makes nationalFromProfile use its default, so a test names just the settings it cares
// about. The lambda holds the map by reference, which is sound because it is used during this
// call.
NationalSettings settings(std::map<std::string, std::string> keys) {
  return nationalFromProfile([&](std::string_view key) -> std::optional<std::string> {
    auto it = keys.find(std::string(key));
    if (it == keys.end()) return std::nullopt;
    return it->second;
  });
}

// The last two checks tie the raw fields to their effect: symbol first with no blank, grouped
// thousands, two decimals and a zero before the point.
TEST(NationalSettings, DefaultsWhenTheProfileHasNoKeys) {
  const NationalSettings n = settings({});
  EXPECT_STREQ(n.szCurrency, "$");
  EXPECT_STREQ(n.szDigits, "2");
  EXPECT_STREQ(n.szThousand, ",");
  EXPECT_STREQ(n.szDecimal, ".");
  EXPECT_EQ(n.fCurrencyFirst, 1);
  EXPECT_EQ(n.fCurrencySpace, 0);
  EXPECT_EQ(n.fNoLeadingZero, 0);
  EXPECT_EQ(FormatCurrency(1000, n), "$1,000.00");
  EXPECT_EQ(FormatCurrency(0.5, n), "$0.50");
}

// Keys missing from the map keep their defaults, so an empty map means "$", two decimals and a
// leading zero.
struct MoneyCase {
  std::map<std::string, std::string> keys;
  double value;
  const char *expected;
};

// Rounding has to come before grouping: 999.996 becomes 1,000.00 and gains a separator, while
// 999.994 stays at 999.99. A minus sign stands between symbol and number and does not count as a
// digit, so -123.45 gets no separator. With no decimals the point still remains, as in "$1,234.".
TEST(FormatCurrency, EveryNationalSetting) {
  const MoneyCase cases[] = {
      {{{"iDigits", "2"}, {"iCurrency", "0"}}, 1234567.891, "$1,234,567.89"},
      {{{"iDigits", "2"}, {"iCurrency", "1"}}, 1234567.891, "1,234,567.89$"},
      {{{"iDigits", "2"}, {"iCurrency", "2"}}, 1234567.891, "$ 1,234,567.89"},
      {{{"iDigits", "2"}, {"iCurrency", "3"}}, 1234567.891, "1,234,567.89 $"},
      {{{"iCurrency", "7"}}, 12.5, "$12.50"},  // any other value: symbol first, no blank
      {{{"iLzero", "0"}}, 0.5, "$.50"},
      {{{"iLzero", "1"}}, 0.5, "$0.50"},
      {{{"iLzero", "0"}}, 0.75, "$.75"},
      {{{"iLzero", "0"}}, 10.5, "$10.50"},
      {{{"iDigits", "0"}}, 1234, "$1,234."},
      {{{"iDigits", "0"}}, 999, "$999."},
      {{{"iDigits", "1"}}, 1234.56, "$1,234.6"},
      {{{"iDigits", "3"}}, 1234.5, "$1,234.500"},
      {{{"iDigits", "3"}, {"iCurrency", "3"}}, 1234.5, "1,234.500 $"},
      {{{"iDigits", "8"}}, 1, "$1.00000000"},
      {{{"iDigits", "x"}}, 1, "$1.00"},  // not a digit: two decimals
      {{}, -123.45, "$-123.45"},
      {{}, -1234.5, "$-1,234.50"},
      {{}, 999.994, "$999.99"},
      {{}, 999.996, "$1,000.00"},
      {{}, 123456789012.0, "$123,456,789,012.00"},
      {{}, 0, "$0.00"},
      {{{"sCurrency", "EUR"}, {"iCurrency", "3"}, {"sThousand", "."}, {"sDecimal", ","}}, 1234.5, "1,234.50 EUR"},
  };
  for (const auto &c : cases) EXPECT_EQ(FormatCurrency(c.value, settings(c.keys)), c.expected) << c.value;
}

// The first amount fills the field exactly: 19 characters and the terminator make 20. The next has
// 21 characters, and it must leave an empty text rather than a cut one, which could be read as a
// smaller amount.
TEST(FormatCurrency, TextThatDoesNotFitIsRefused) {
  const NationalSettings n;
  char field[20];
  EXPECT_TRUE(formatCurrencyInto(field, sizeof field, 999999999999.99, n));  // 19 characters
  EXPECT_STREQ(field, "$999,999,999,999.99");
  EXPECT_FALSE(formatCurrencyInto(field, sizeof field, 1000000000000.0, n));
  EXPECT_STREQ(field, "");
}

// Rates are rounded to four decimals before the zeros are removed, so 6.16778 gives 6.1678 and
// 0.00001 gives "0". Zeros before the point must survive: 10 and 1000 stay whole.
TEST(RateText, TrailingZerosAndPointGo) {
  EXPECT_EQ(rateText(7.5), "7.5");
  EXPECT_EQ(rateText(8), "8");
  EXPECT_EQ(rateText(10), "10");
  EXPECT_EQ(rateText(0), "0");
  EXPECT_EQ(rateText(6.16778), "6.1678");
  EXPECT_EQ(rateText(1000), "1000");
  EXPECT_EQ(rateText(75, 8), "75");
  EXPECT_EQ(rateText(0.00001), "0");
}

// Reading and rounding are separate steps: readAmount keeps 12345.678, and roundEnteredAmount
// makes it 12345.68. A minus sign is dropped like a symbol, so "-100" reads as 100.
TEST(ReadAmount, SymbolsAndSeparatorsAreDropped) {
  EXPECT_EQ(*readAmount("$ 12,345.678"), 12345.678);
  EXPECT_EQ(roundEnteredAmount(*readAmount("$ 12,345.678"), NationalSettings{}), 12345.68);
  EXPECT_EQ(*readAmount("1,000.00 $"), 1000);
  EXPECT_EQ(*readAmount("$.50"), 0.5);  // as a money text without the leading zero shows it
  EXPECT_EQ(*readAmount("-100"), 100);
  // With no digits left the result is an empty optional, which keeps a blank entry distinct from
  // an amount of zero.
  EXPECT_FALSE(readAmount(""));
  EXPECT_FALSE(readAmount("  $ "));
  EXPECT_FALSE(readAmount("abc"));
}

TEST(RoundEnteredAmount, ByTheMoneyDigits) {
  EXPECT_EQ(roundEnteredAmount(2.345, settings({{"iDigits", "0"}})), 2);
  EXPECT_EQ(roundEnteredAmount(2.345, settings({{"iDigits", "1"}})), 2.3);
  EXPECT_EQ(roundEnteredAmount(2.3456, settings({{"iDigits", "3"}})), 2.346);
  // Formatting differs here: it does show eight decimals when iDigits is 8, while entered amounts
  // fall back to two.
  EXPECT_EQ(roundEnteredAmount(2.3456, settings({{"iDigits", "5"}})), 2.35);  // other N: two decimals
}


// Every combination of digits, leading zero and symbol place, built from the parts a
// reader checks by eye: the number, then the zero rule, then the symbol rule.
TEST(FormatCurrency, AllCombinationsOfTheMoneySettings) {
  struct Number {
    const char *digits;
    double value;
    const char *text;
  };
  // The text is what the value looks like before the zero and symbol rules. 0.25 is exact in
  // binary and lies halfway, and its expected text is "0.2", so the tie goes to the even digit.
  const Number numbers[] = {
      {"0", 0.4, "0."},        {"0", 1234567, "1,234,567."}, {"1", 0.25, "0.2"},   {"1", 98765.43, "98,765.4"},
      {"2", 0.5, "0.50"},      {"2", 1234.5, "1,234.50"},    {"3", 0.125, "0.125"}, {"3", 1000000, "1,000,000.000"},
  };
  // Eight numbers, two zero rules and four symbol places give 64 combinations.
  for (const Number &num : numbers)
    for (const char *lzero : {"0", "1"})
      for (const char *place : {"0", "1", "2", "3"}) {
        const NationalSettings n =
            settings({{"iDigits", num.digits}, {"iLzero", lzero}, {"iCurrency", place}, {"sCurrency", "Fr"}});
        std::string number = num.text;
        // Searching backwards from position 0 can match at the start alone, so the zero inside a
        // number like 1,000,000.000 is left in place. "0." shrinks to a bare point.
        if (lzero[0] == '0' && number.rfind("0.", 0) == 0) number.erase(0, 1);
        // Places 0 and 2 put the symbol first; 2 and 3 add a blank. For 0.5 without its leading
        // zero, place 2 gives "Fr .50" and place 3 gives ".50 Fr".
        const bool first = place[0] == '0' || place[0] == '2', blank = place[0] == '2' || place[0] == '3';
        const std::string expected = first ? "Fr" + std::string(blank ? " " : "") + number
                                           : number + (blank ? " " : "") + "Fr";
        EXPECT_EQ(FormatCurrency(num.value, n), expected)
            << num.value << " iDigits " << num.digits << " iLzero " << lzero << " iCurrency " << place;
      }
}

}  // namespace
}  // namespace orv::valuation
