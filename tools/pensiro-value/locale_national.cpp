#include "locale_national.h"

#include <langinfo.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <string>

namespace pensiro_value {

orv::valuation::NationalSettings nationalFromLocale() {
  std::setlocale(LC_MONETARY, "");
  const std::lconv *lc = std::localeconv();
  orv::valuation::NationalSettings n;
  if (lc->currency_symbol != nullptr && lc->currency_symbol[0] != '\0')
    orv::valuation::setNationalKey(n, "sCurrency", lc->currency_symbol);
  if (lc->mon_decimal_point != nullptr && lc->mon_decimal_point[0] != '\0')
    orv::valuation::setNationalKey(n, "sDecimal", lc->mon_decimal_point);
  if (lc->mon_thousands_sep != nullptr && lc->mon_thousands_sep[0] != '\0')
    orv::valuation::setNationalKey(n, "sThousand", lc->mon_thousands_sep);
  if (lc->frac_digits != CHAR_MAX && lc->frac_digits >= 0 && lc->frac_digits <= 8)
    orv::valuation::setNationalKey(n, "iDigits", std::string(1, static_cast<char>('0' + lc->frac_digits)));
  if (lc->p_cs_precedes != CHAR_MAX) {
    const bool first = lc->p_cs_precedes != 0;
    const bool blank = lc->p_sep_by_space != CHAR_MAX && lc->p_sep_by_space != 0;
    orv::valuation::setNationalKey(n, "iCurrency", first ? (blank ? "2" : "0") : (blank ? "3" : "1"));
  }
  std::setlocale(LC_MONETARY, "C");  // the engine's own texts always print with "."
  return n;
}

bool localeDayFirst() {
  std::setlocale(LC_TIME, "");
  const char *format = nl_langinfo(D_FMT);
  const char *d = format ? std::strstr(format, "%d") : nullptr;
  const char *m = format ? std::strstr(format, "%m") : nullptr;
  if (d == nullptr) d = format ? std::strstr(format, "%e") : nullptr;
  const bool dayFirst = d != nullptr && (m == nullptr || d < m);
  std::setlocale(LC_TIME, "C");
  return dayFirst;
}

}  // namespace pensiro_value
