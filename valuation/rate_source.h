// Where the engine gets the columns of its mortality tables. The running program
// answers through the Packet Manager; tools read the data file directly; tests may
// use an in-memory table.
#pragma once
#include <string_view>

namespace orv::valuation {

inline constexpr int kRateColumnSize = 125;
inline constexpr int kSurvivorsColumn = 3;  // l(x)

// Result codes of a column read.
enum RateResult : int {
  RatesOk = 0,
  RatesNoPacket = 1,     // no packet "@" + key in the file
  RatesNoTable = 2,      // no table header with that key
  RatesSeekFailed = 3,
  RatesReadFailed = 4,
  RatesNoSource = 5,     // no data file at all
  RatesEmpty = 6,        // the survivors column has no survivors at any age
};

class RateSource {
 public:
  virtual ~RateSource() = default;
  // Fills out[i] (i = 0..124) with column `column` of table `key` for table age
  // i + 1 + shift: the lowest age's value below the table, and past the last age the
  // last value (the survivors column drops to 0 one age after its last age).
  virtual int getRates(std::string_view key, int shift, int column, double out[kRateColumnSize]) = 0;
};

}  // namespace orv::valuation
