// DecrementTable: a table as the dialogs and the table listing hold it, its header and the
// column-0 rate of every age 1 to 125 (element i: age i + 1). Ages outside the table carry
// the nearest age's rate; +infinity marks a rate not fetched.
#pragma once
#include <limits>

#include "datafile/file_records.h"

namespace datafile {

class DataFile;

struct DecrementTable {
  TableHeader header;
  double adRates[125];

  DecrementTable() { clearRates(); }
  void clearRates() {
    for (double& r : adRates) r = std::numeric_limits<double>::infinity();
  }
};

// Fills `table` with the table of that key: 0, or the rate request's result code
// (1 no rates packet, 2 no such table, 3 positioning, 4 reading failed).
int fetchDecrementTable(DataFile& file, std::string_view key, DecrementTable& table);

}  // namespace datafile
