/*
 * Answers column reads from tables filled beforehand through addColumn, so a valuation can run
 * without a data file.
 */
#include "memory_rate_source.h"

namespace orv::valuation {

void MemoryRateSource::addColumn(const std::string &key, int lowestAge, int column, std::vector<double> values) {
  // The lowest age belongs to the whole table: the latest call sets it for the columns added
  // earlier too.
  Table &t = tables_[key];
  t.lowestAge = lowestAge;
  t.columns[column] = std::move(values);
}

int MemoryRateSource::getRates(std::string_view key, int shift, int column, double out[kRateColumnSize]) {
  const auto table = tables_.find(key);
  // Both failure returns leave out untouched.
  if (table == tables_.end()) return RatesNoPacket;
  const auto col = table->second.columns.find(column);
  if (col == table->second.columns.end() || col->second.empty()) return RatesReadFailed;
  const std::vector<double> &v = col->second;
  const int lowest = table->second.lowestAge;
  const int highest = lowest + static_cast<int>(v.size()) - 1;
  for (int i = 0; i < kRateColumnSize; ++i) {
    // With shift -2, element 64 takes the value at age 63.
    const int age = i + 1 + shift;
    if (age < lowest) out[i] = v.front();
    else if (age > highest) out[i] = column == kSurvivorsColumn ? 0.0 : v.back();
    else out[i] = v[static_cast<std::size_t>(age - lowest)];
  }
  return RatesOk;
}

}  // namespace orv::valuation
