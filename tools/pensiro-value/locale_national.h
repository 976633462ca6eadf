// The user's national settings, read as the program reads them: the locale (LC_MONETARY,
// LC_TIME) with the user profile's [PM_National] section over it (ORVELLO_USER_INI).
#pragma once
#include <optional>
#include <string>

#include "valuation/national_settings.h"

namespace pensiro_value {

struct UserNational {
  orv::valuation::NationalSettings money;
  bool dayFirst = true;  // the date order the program's "DatePref" starts from
};

// Nullopt with the reason in *problem when the user profile exists but cannot be read.
std::optional<UserNational> readUserNational(std::string *problem);

}  // namespace pensiro_value
