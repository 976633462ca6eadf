// The user's national money settings, as read from the profile's "PM_National" keys.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "valuation_types.h"

namespace orv::valuation {

struct NationalSettings {
  char szCurrency[10] = "$";
  char szThousand[6] = ",";   // kept; money texts always group with ","
  char szDecimal[6] = ".";    // kept; money texts always use "."
  char szDigits[6] = "2";     // decimals of money, one digit
  Bool32 fCurrencyFirst = 1;
  Bool32 fCurrencySpace = 0;
  Bool32 fNoLeadingZero = 0;
};

// Looks a key up; nullopt when the profile has no such key.
using NationalLookup = std::function<std::optional<std::string>(std::string_view key)>;

// Builds the record from the keys "sCurrency", "sDecimal", "sThousand", "iDigits",
// "iLzero" and "iCurrency", with the defaults for missing keys. Texts longer than
// their buffers are cut to fit, as a fixed-size profile read would.
NationalSettings nationalFromProfile(const NationalLookup &lookup);

// Sets one key on an existing record (the same rules as nationalFromProfile).
// Returns false for an unknown key.
bool setNationalKey(NationalSettings &n, std::string_view key, std::string_view value);

// Number of money decimals the record asks for: 0-8; anything else counts as 2.
int moneyDigits(const NationalSettings &n);

}  // namespace orv::valuation
