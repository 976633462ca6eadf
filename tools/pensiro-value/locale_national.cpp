/*
 * Reads the user's money format and date order from one opened user profile, or returns nothing,
 * with the reason if the caller asked for it, when the profile cannot be opened.
 */
#include "locale_national.h"

#include <system_error>

#include "platform/services/user_profile.h"

namespace pensiro_value {

std::optional<UserNational> readUserNational(std::string *problem) {
  std::error_code ec;
  const auto user = platform::openUserProfile(ec);
  if (!user) {
    if (problem) *problem = "cannot read the user profile " + platform::userProfilePath().string() + ": " + ec.message();
    return std::nullopt;
  }
  UserNational n;
  n.money = orv::valuation::nationalFromProfile(
      [&](std::string_view key) { return user->queryString(platform::kNationalApp, key); });
  n.dayFirst = platform::nationalDayFirst(user.get());
  return n;
}

}  // namespace pensiro_value
