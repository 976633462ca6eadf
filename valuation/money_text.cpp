#include "money_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orv::valuation {

namespace {

void trimRight(std::string &t, const char *chars) {
  while (!t.empty() && std::strchr(chars, t.back()) != nullptr) t.pop_back();
}

// The text of printf's "%.*f" without printf's cost: to_chars gives the same digits.
std::string fixedText(double value, int digits) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits);
  if (r.ec != std::errc{}) {
    std::snprintf(buf, sizeof buf, "%.*f", digits, value);
    return buf;
  }
  return std::string(buf, r.ptr);
}

}  // namespace

std::string FormatCurrency(double value, const NationalSettings &n) {
  if (!std::isfinite(value)) return {};
  const int digits = moneyDigits(n);
  std::string t = fixedText(value, digits);  // as "%-18.*f" with the blanks trimmed
  std::size_t afterPoint;
  if (digits == 0) {
    t += '.';
    afterPoint = t.size();
  } else {
    afterPoint = t.size() - static_cast<std::size_t>(digits);
  }
  // Group the digits before the point in threes; a minus sign is not a digit.
  const std::size_t first = (!t.empty() && t[0] == '-') ? 1 : 0;
  const std::size_t point = afterPoint - 1;
  std::string grouped = t.substr(0, first);
  for (std::size_t i = first; i < point; ++i) {
    if (i > first && (point - i) % 3 == 0) grouped += ',';
    grouped += t[i];
  }
  grouped.append(t, point, std::string::npos);
  t = std::move(grouped);
  if (n.fNoLeadingZero && t.rfind("0.", 0) == 0) t.erase(0, 1);
  const std::string gap = n.fCurrencySpace ? " " : "";
  return n.fCurrencyFirst ? n.szCurrency + gap + t : t + gap + n.szCurrency;
}

bool formatCurrencyInto(char *field, std::size_t size, double value, const NationalSettings &n) {
  const std::string t = FormatCurrency(value, n);
  if (t.empty() || t.size() + 1 > size) {
    if (size > 0) field[0] = '\0';
    return false;
  }
  std::memcpy(field, t.c_str(), t.size() + 1);
  return true;
}

NationalSettings nationalOf(const ValuationCase &c) {
  NationalSettings n;
  std::memcpy(n.szCurrency, c.szCurrency, sizeof n.szCurrency);
  std::memcpy(n.szThousand, c.szThousand, sizeof n.szThousand);
  std::memcpy(n.szDecimal, c.szDecimal, sizeof n.szDecimal);
  std::memcpy(n.szDigits, c.szDigits, sizeof n.szDigits);
  n.fCurrencyFirst = c.fCurrencyFirst;
  n.fCurrencySpace = c.fCurrencySpace;
  n.fNoLeadingZero = c.fNoLeadingZero;
  return n;
}

std::string rateText(double value, int width) {
  (void)width;  // "%-*.4f" pads with blanks on the right, and they are trimmed
  std::string t = fixedText(value, 4);
  trimRight(t, "0 ");
  trimRight(t, ".");
  return t;
}

std::optional<double> readAmount(const char *text) {
  const char *p = text;
  while (*p != '\0' && !(*p >= '0' && *p <= '9')) ++p;
  if (*p == '\0') return std::nullopt;
  // A point just before the first digit belongs to the number (".50" is half a unit).
  if (p > text && p[-1] == '.') --p;
  std::string kept;
  for (; *p != '\0'; ++p)
    if ((*p >= '0' && *p <= '9') || *p == '.') kept += *p;
  return std::strtod(kept.c_str(), nullptr);
}

double roundEnteredAmount(double value, const NationalSettings &n) {
  const char c = n.szDigits[0];
  const int digits = (c >= '0' && c <= '3') ? c - '0' : 2;
  const double scale = std::pow(10.0, digits);
  return std::floor(value * scale + 0.5) / scale;
}

double roundPrinted(double value, const NationalSettings &n) {
  const std::string t = fixedText(value, moneyDigits(n));
  double read = 0;  // from_chars, like fixedText, reads "." whatever the C locale says
  std::from_chars(t.data(), t.data() + t.size(), read);
  return read;
}

}  // namespace orv::valuation
