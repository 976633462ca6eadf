// The decrement table listing: one page per table with its identification, every rate in
// as many columns as the page needs, a two-line explanation and the footer.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "datafile/file_records.h"
#include "platform/print/presentation_space.h"
#include "platform/services/clock.h"

namespace printing {

inline constexpr int kListingRates = 125;  // element i: the rate of age i + 1

// Fills the header and the rates of a key; false when the data file has no such table.
using TableFetch = std::function<bool(const std::string& key, datafile::TableHeader& header, double* rates)>;

// The rate texts' shape for a table of ages a to b.
struct RateColumns {
  int decimals = 1;   // d
  int intDigits = 0;  // g
  int ageDigits = 1;  // f
  std::string ageFormat, rateFormat;
};
RateColumns rateColumns(const double* rates, int lowest, int highest);
// The rate text with the leading "0" of " 0." blanked, except the whole text " 0.0".
std::string rateText(const RateColumns& c, double rate);
// Columns k and rows r for n ages with room h and line height L.
void columnsFor(int n, int room, int lineHeight, int* columns, int* rows);

// Fonts 1 (roman bold) and 2 (roman normal) must be bound.
void printTableListing(platform::print::PresentationSpace& ps, const std::vector<std::string>& keys,
                       const TableFetch& fetch, const platform::DateTime& now);

}  // namespace printing
