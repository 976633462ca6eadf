/*
 * Turns the texts typed into a dialog into dates, whole numbers and decimals, and copies texts
 * into fixed fields. The readers accept null and report failure through their result, leaving the
 * output arguments untouched. The number readers skip blanks at both ends but refuse anything else
 * left over, so "60 x" is not read as 60.
 */
#include "input_checks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "pensirolib.h"

namespace orv::valuation {

namespace {

const char *skipBlanks(const char *p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

bool onlyBlanks(const char *p) { return *skipBlanks(p) == '\0'; }

}  // namespace

bool isBlank(const char *text) { return text == nullptr || onlyBlanks(text); }

PackedDate readDate(const char *text, bool dayFirst, unsigned pivotYear, char *standard, std::size_t size) {
  char work[256];  // decodat reads at most 199 characters and writes back up to 19
  copyText(work, sizeof work, text == nullptr ? "" : text);
  work[199] = '\0';
  const auto date = static_cast<PackedDate>(decodat(work, dayFirst ? 1 : 0, static_cast<unsigned short>(pivotYear)));
  if (date != 0) copyText(standard, size, work);
  return date;
}

bool readWhole(const char *text, long &value, long cap) {
  if (text == nullptr) return false;
  const char *p = skipBlanks(text);
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  long v = 0;
  // Digits beyond the cap are still consumed but no longer added: with a cap of 100, "12345" stops
  // growing at 123 and gives 101.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    if (v <= cap) v = v * 10 + (*p - '0');
  if (!onlyBlanks(p)) return false;
  value = v > cap ? cap + 1 : v;
  return true;
}

bool readNumber(const char *text, double &value) {
  if (text == nullptr) return false;
  const char *p = skipBlanks(text);
  if (*p == '\0') return false;
  // strtod accepts more than is wanted here, so the span it used is checked again: "1e3" parses
  // but is refused at the "e".
  char *end = nullptr;
  const double v = std::strtod(p, &end);
  if (end == p || !onlyBlanks(end) || !std::isfinite(v)) return false;
  // only plain decimals: no hexadecimal, no exponents, no "inf"
  for (const char *q = p; q < end; ++q)
    if (!(std::isdigit(static_cast<unsigned char>(*q)) || *q == '.' || *q == '-' || *q == '+')) return false;
  value = v;
  return true;
}

void copyText(char *field, std::size_t size, const char *text) {
  if (size == 0) return;
  const std::size_t n = std::min(std::strlen(text), size - 1);
  // memmove allows `text` to lie within `field` itself.
  std::memmove(field, text, n);
  field[n] = '\0';
}

}  // namespace orv::valuation
