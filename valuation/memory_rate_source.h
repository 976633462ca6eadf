// Tables held in memory, answered with the data file's column rules: below the lowest
// age the lowest age's value, above the highest age the highest age's value, except
// the survivors column, which has none there.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "rate_source.h"

namespace orv::valuation {

class MemoryRateSource final : public RateSource {
 public:
  // values[k] is the column's value at age lowestAge + k.
  void addColumn(const std::string &key, int lowestAge, int column, std::vector<double> values);
  int getRates(std::string_view key, int shift, int column, double out[kRateColumnSize]) override;

 private:
  struct Table {
    int lowestAge = 0;
    std::map<int, std::vector<double>> columns;
  };
  std::map<std::string, Table, std::less<>> tables_;
};

}  // namespace orv::valuation
