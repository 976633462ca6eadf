// National money settings from the user's locale (LC_MONETARY).
#pragma once
#include "national_settings.h"

namespace pensiro_value {

// Currency symbol, its place and spacing and the money digits from localeconv(); the
// defaults ("$", first, no blank, 2 digits) where the locale gives none.
orv::valuation::NationalSettings nationalFromLocale();

// Whether the locale writes the day before the month in its date format (LC_TIME).
bool localeDayFirst();

}  // namespace pensiro_value
