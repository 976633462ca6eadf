// Money and rate texts, and reading amounts typed by the user.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "national_settings.h"
#include "valuation_case.h"

namespace orv::valuation {

// The money text of value: N decimals (the settings' digits), "," between thousands,
// "." as decimal point, no "0" before the point when asked, and the currency symbol
// placed as the settings say. Example with the defaults: 1234567.891 -> "$1,234,567.89".
std::string FormatCurrency(double value, const NationalSettings &n);

// The same into a text field; false (and an empty field) when it does not fit.
bool formatCurrencyInto(char *field, std::size_t size, double value, const NationalSettings &n);

// The national settings a case was opened with.
NationalSettings nationalOf(const ValuationCase &c);

// A rate printed with "%-<width>.4f", then trailing zeros, blanks and a trailing point
// removed: 7.5 -> "7.5", 8 -> "8".
std::string rateText(double value, int width = 18);

// Reads an amount: characters before the first digit are skipped (a point right before
// it is kept), then everything but digits and "." is dropped. nullopt: no digit (blank).
std::optional<double> readAmount(const char *text);

// value rounded to the money digits: floor(x·10^N + 0.5) / 10^N for N 0-3, else 2.
double roundEnteredAmount(double value, const NationalSettings &n);

// value printed with the money digits' format and read back.
double roundPrinted(double value, const NationalSettings &n);

}  // namespace orv::valuation
