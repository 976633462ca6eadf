/*
 * The rates are cleared before the lookup, so an unknown key gives 2 and infinities, while the old
 * header stays.
 */
#include "datafile/decrement_table.h"

#include "datafile/data_file.h"

namespace datafile {

int fetchDecrementTable(DataFile& file, std::string_view key, DecrementTable& table) {
  table.clearRates();
  const auto header = file.findTable(key);
  if (!header) return 2;
  table.header = *header;
  return file.readRateColumn(key, 0, 0, table.adRates);
}

}  // namespace datafile
