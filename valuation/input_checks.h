// Reading the texts a dialog commits.
#pragma once
#include <cstddef>

#include "valuation_types.h"

namespace orv::valuation {

// Empty once leading blanks are skipped.
bool isBlank(const char *text);

// decodat of a copy of text; on success `standard` (size bytes) gets the standard text.
PackedDate readDate(const char *text, bool dayFirst, unsigned pivotYear, char *standard, std::size_t size);

// A whole number written with digits only (blanks around it allowed). Values above
// `cap` read as cap + 1, so that nothing overflows.
bool readWhole(const char *text, long &value, long cap = 100000000L);

// A decimal number (blanks around it allowed, an optional sign).
bool readNumber(const char *text, double &value);

// Copies text into a fixed field, cut to fit.
void copyText(char *field, std::size_t size, const char *text);
template <std::size_t N>
void copyText(char (&field)[N], const char *text) {
  copyText(field, N, text);
}

}  // namespace orv::valuation
