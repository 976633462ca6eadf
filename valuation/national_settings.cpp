/*
 * Turns profile texts into the money settings record. nationalFromProfile starts from the defaults
 * and passes each key it finds to setNationalKey, which can also change a single key later;
 * moneyDigits reads the decimals back as a number.
 */
#include "national_settings.h"

#include <cstdio>
#include <cstring>

namespace orv::valuation {

namespace {

template <std::size_t N>
void copyField(char (&field)[N], std::string_view value) {
  // One byte is kept for the terminator, so a 10-byte field takes at most 9 characters.
  const std::size_t n = value.size() < N - 1 ? value.size() : N - 1;
  std::memcpy(field, value.data(), n);
  field[n] = '\0';
}

// A text that is not exactly one character, or is an unlisted one, places the symbol first without
// a blank.
void setCurrencyPlace(NationalSettings &n, std::string_view value) {
  // "0" symbol first, "1" last, "2" first with a blank, "3" last with a blank
  const char c = value.size() == 1 ? value[0] : '0';
  n.fCurrencyFirst = (c == '1' || c == '3') ? 0 : 1;
  n.fCurrencySpace = (c == '2' || c == '3') ? 1 : 0;
}

}  // namespace

bool setNationalKey(NationalSettings &n, std::string_view key, std::string_view value) {
  if (key == "sCurrency") copyField(n.szCurrency, value);
  else if (key == "sDecimal") copyField(n.szDecimal, value);
  else if (key == "sThousand") copyField(n.szThousand, value);
  else if (key == "iDigits") copyField(n.szDigits, value);
  else if (key == "iLzero") n.fNoLeadingZero = (!value.empty() && value[0] == '0') ? 1 : 0;
  else if (key == "iCurrency") setCurrencyPlace(n, value);
  else return false;
  return true;
}

NationalSettings nationalFromProfile(const NationalLookup &lookup) {
  NationalSettings n;
  for (const char *key : {"sCurrency", "sDecimal", "sThousand", "iDigits", "iLzero", "iCurrency"}) {
    if (auto value = lookup(key)) setNationalKey(n, key, *value);
  }
  return n;
}

int moneyDigits(const NationalSettings &n) {
  // Only the first character counts: "12" gives 1 decimal, while "9" or an empty text gives 2.
  const char c = n.szDigits[0];
  return (c >= '0' && c <= '8') ? c - '0' : 2;
}

}  // namespace orv::valuation
