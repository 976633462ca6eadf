/*
 * Turns the user's locale into national settings and puts them behind the values of the user's INI
 * file. readLocaleFacts copies the raw facts out of the C library, nationalSettingsFrom makes
 * zero-terminated texts of them, and openUserProfile hands these to the profile as its fallback.
 * The date and time settings are worked out from the order of the conversion letters in the
 * strftime formats, not by formatting a sample.
 */
#include "platform/services/user_profile.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace platform {
namespace {

// The terminator is part of the value: "2" becomes the two bytes '2' and 0.
Bytes text(const std::string& s) {
  Bytes b(s.begin(), s.end());
  b.push_back(0);
  return b;
}

// The C library hands out these items as a pointer to one byte that is the number itself, not a
// digit: two decimals arrive as the byte 2, not as "2".
int smallNumber(const char* v) {
  if (!v) return -1;
  // "Unspecified" is CHAR_MAX in the C library's char, which glibc stores as 0xFF.
  const auto c = static_cast<unsigned char>(v[0]);
  // Through unsigned char, CHAR_MAX is caught whether it reads as 127 or as 255.
  return c >= 127 ? -1 : c;
}

// Expands the strftime shorthands that stand for a whole date or time, and drops the
// E and O modifiers.
std::string expanded(const std::string& fmt) {
  std::string out;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    // A '%' that ends the format has no letter to go with it and is copied as it stands.
    if (fmt[i] != '%' || i + 1 == fmt.size()) {
      out += fmt[i];
      continue;
    }
    char c = fmt[++i];
    // For "%Ey" this steps over the E, so "%y" comes out.
    if ((c == 'E' || c == 'O') && i + 1 < fmt.size()) c = fmt[++i];
    switch (c) {
      case 'D': out += "%m/%d/%y"; break;
      case 'F': out += "%Y-%m-%d"; break;
      case 'T': out += "%H:%M:%S"; break;
      case 'R': out += "%H:%M"; break;
      case 'r': out += "%I:%M:%S %p"; break;
      default: out += '%'; out += c;
    }
  }
  return out;
}

// The conversion letters of a format in order, and the text between the first two of them
// without its blanks (a lone blank when that is all there is).
void fieldsOf(const std::string& fmt, std::string& letters, std::string& separator) {
  // Expanding first lets "%D" count as three fields: letters "mdy" and separator "/". For "%d. %m.
  // %Y" the text between the first two fields is ". ", which leaves "." as the separator.
  const std::string f = expanded(fmt);
  std::string between;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '%' && i + 1 < f.size()) {
      letters += f[++i];
      if (letters.size() == 2) {
        const auto first = between.find_first_not_of(' ');
        if (first != std::string::npos)
          separator = between.substr(first, between.find_last_not_of(' ') - first + 1);
        else if (!between.empty())
          separator.assign(1, ' ');
      }
    } else if (letters.size() == 1) {
      between += f[i];
    }
  }
}

}  // namespace

LocaleFacts readLocaleFacts() {
  // A locale object of its own, so the result does not depend on setlocale and the process's
  // locale stays as it is.
  locale_t loc = ::newlocale(LC_MONETARY_MASK | LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) loc = ::newlocale(LC_MONETARY_MASK | LC_TIME_MASK, "C", static_cast<locale_t>(0));
  LocaleFacts f;
  // The untouched facts are empty texts and -1, from which nationalSettingsFrom makes no settings.
  if (!loc) return f;
  // The texts are copied into strings here because the library's pointers may not be used after
  // freelocale.
  f.currencySymbol = ::nl_langinfo_l(CURRENCY_SYMBOL, loc);
  f.monDecimalPoint = ::nl_langinfo_l(MON_DECIMAL_POINT, loc);
  f.monThousandsSep = ::nl_langinfo_l(MON_THOUSANDS_SEP, loc);
  f.fracDigits = smallNumber(::nl_langinfo_l(FRAC_DIGITS, loc));
  f.csPrecedes = smallNumber(::nl_langinfo_l(P_CS_PRECEDES, loc));
  f.sepBySpace = smallNumber(::nl_langinfo_l(P_SEP_BY_SPACE, loc));
  f.dateFormat = ::nl_langinfo_l(D_FMT, loc);
  f.timeFormat = ::nl_langinfo_l(T_FMT, loc);
  f.am = ::nl_langinfo_l(AM_STR, loc);
  f.pm = ::nl_langinfo_l(PM_STR, loc);
  ::freelocale(loc);
  return f;
}

std::map<std::string, Bytes> nationalSettingsFrom(const LocaleFacts& f) {
  std::map<std::string, Bytes> out;
  if (!f.currencySymbol.empty()) out["sCurrency"] = text(f.currencySymbol);
  if (!f.monDecimalPoint.empty()) out["sDecimal"] = text(f.monDecimalPoint);
  if (!f.monThousandsSep.empty()) out["sThousand"] = text(f.monThousandsSep);
  if (f.fracDigits >= 0 && f.fracDigits <= 8) out["iDigits"] = text(std::to_string(f.fracDigits));
  if (f.csPrecedes >= 0 && f.sepBySpace >= 0) {
    // A separating blank of either kind (1: symbol and amount, 2: symbol and sign) counts.
    const bool blank = f.sepBySpace != 0;
    // A symbol in front with a blank gives 2; a symbol behind without one gives 1.
    const int code = f.csPrecedes ? (blank ? 2 : 0) : (blank ? 3 : 1);
    out["iCurrency"] = text(std::to_string(code));
  }
  if (!f.currencySymbol.empty()) out["iLzero"] = text("1");

  std::string letters, separator;
  fieldsOf(f.dateFormat, letters, separator);
  // Gives the place of a field among the letters, or -1. "%d/%m/%Y" has day 0, month 1, year 2 and
  // so gives iDate "1"; "%Y-%m-%d" gives "2". An order that is none of the three leaves iDate out.
  auto at = [&](std::string_view set) {
    const auto p = letters.find_first_of(set);
    return p == std::string::npos ? -1 : static_cast<int>(p);
  };
  const int d = at("de"), m = at("mbBh"), y = at("yYCG");
  if (d >= 0 && m >= 0 && y >= 0) {
    if (m < d && d < y) out["iDate"] = text("0");
    else if (d < m && m < y) out["iDate"] = text("1");
    else if (y < m && m < d) out["iDate"] = text("2");
  }
  if (!separator.empty()) out["sDate"] = text(separator);

  // fieldsOf appends to the letters and sets the separator only when it finds one, so the date's
  // results have to go first.
  letters.clear();
  separator.clear();
  fieldsOf(f.timeFormat, letters, separator);
  if (letters.find_first_of("Hk") != std::string::npos) out["iTime"] = text("1");
  else if (letters.find_first_of("Il") != std::string::npos) out["iTime"] = text("0");
  if (!separator.empty()) out["sTime"] = text(separator);
  if (!f.am.empty()) out["s1159"] = text(f.am);
  if (!f.pm.empty()) out["s2359"] = text(f.pm);
  return out;
}

std::filesystem::path userProfilePath() {
  // A variable that is set but empty counts as unset, and a relative XDG_CONFIG_HOME is passed
  // over. Without HOME the path starts at the working directory.
  if (const char* env = std::getenv("ORVELLO_USER_INI"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "orvello" / "user.ini";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".config" / "orvello" / "user.ini";
}

std::unique_ptr<Profile> openUserProfile(const std::filesystem::path& file, const LocaleFacts& facts,
                                         std::error_code& ec) {
  auto profile = Profile::open(file, ec);
  if (!profile) return nullptr;
  profile->setFallback(kNationalApp, nationalSettingsFrom(facts));
  profile->markStringApp(kNationalApp);
  return profile;
}

bool nationalDayFirst(const Profile* user) {
  const std::optional<std::string> iDate = user ? user->queryString(kNationalApp, "iDate") : std::nullopt;
  return !(iDate && !iDate->empty() && (*iDate)[0] == '0');
}

std::unique_ptr<Profile> openUserProfile(std::error_code& ec) {
  return openUserProfile(userProfilePath(), readLocaleFacts(), ec);
}

}  // namespace platform
