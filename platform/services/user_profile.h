// The user profile and its national settings (application "PM_National"): the one reader of
// the user's money and date settings, for the program and the headless tools alike. The
// settings come from the user's locale (LC_MONETARY for money, LC_TIME for dates and
// times); a [PM_National] section of the user's INI file overrides them key by key. Values
// are zero-terminated texts, as the readers expect:
//   sCurrency  currency symbol            (locale's currency_symbol)
//   sDecimal   money decimal point        (mon_decimal_point)
//   sThousand  money thousands separator  (mon_thousands_sep)
//   iDigits    decimals of money, "2"     (frac_digits, when 0-8: what a money text shows)
//   iCurrency  "0" symbol first, "1" symbol after, "2" first with a blank, "3" after
//              with a blank               (p_cs_precedes, p_sep_by_space)
//   iLzero     "1": a zero before the decimal point of amounts below one (always so here)
//   iDate      "0" month-day-year, "1" day-month-year, "2" year-month-day  (d_fmt order)
//   sDate      the date separator         (d_fmt)
//   iTime      "0" 12-hour clock, "1" 24-hour clock   (t_fmt)
//   sTime      the time separator         (t_fmt)
//   s1159, s2359  the morning and afternoon texts     (am_str, pm_str)
// A key the locale leaves unspecified (the C locale has no currency) is left out, so the
// reader's own default applies.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "platform/services/profile.h"

namespace platform {

inline constexpr const char* kNationalApp = "PM_National";

// What the locale says, as the C library gives it; -1 where it says nothing.
struct LocaleFacts {
  std::string currencySymbol, monDecimalPoint, monThousandsSep;
  int fracDigits = -1, csPrecedes = -1, sepBySpace = -1;
  std::string dateFormat, timeFormat;  // strftime forms: "%d/%m/%Y", "%H:%M:%S"
  std::string am, pm;
};

// The user's locale from the environment (LC_ALL, LC_MONETARY, LC_TIME, LANG); the C
// locale's facts when it names no installed locale.
LocaleFacts readLocaleFacts();
std::map<std::string, Bytes> nationalSettingsFrom(const LocaleFacts& facts);

// ORVELLO_USER_INI, else $XDG_CONFIG_HOME/orvello/user.ini, else ~/.config/orvello/user.ini.
std::filesystem::path userProfilePath();
// The user profile with the locale's national settings behind the file's own values.
std::unique_ptr<Profile> openUserProfile(std::error_code& ec);
std::unique_ptr<Profile> openUserProfile(const std::filesystem::path& file, const LocaleFacts& facts,
                                         std::error_code& ec);

// The date order of the national settings: month before day only when "iDate" is there and
// begins with "0"; day first otherwise (no profile, no "iDate", or year first). The
// program's "DatePref" starts from this.
bool nationalDayFirst(const Profile* user);

}  // namespace platform
