// The engine's table columns read straight from a PENSIRO.DAT file.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "rate_source.h"

namespace datafile {
class DataFile;
}

namespace pensiro_value {

class DataFileRates final : public orv::valuation::RateSource {
 public:
  // Opens and loads the file read-only; when that fails every read answers RatesNoSource
  // and problem() says why.
  explicit DataFileRates(const std::string &path);
  ~DataFileRates() override;
  int getRates(std::string_view key, int shift, int column, double out[orv::valuation::kRateColumnSize]) override;
  const std::string &problem() const { return problem_; }
  // The title of the table with the key; nullopt when the file has none.
  std::optional<std::string> tableTitle(std::string_view key) const;

 private:
  std::unique_ptr<datafile::DataFile> file_;
  std::string problem_;
  // Columns read so far by key, shift and column: a batch opens case after case on the
  // same tables, and the file is read-only.
  std::map<std::tuple<std::string, int, int>, std::array<double, orv::valuation::kRateColumnSize>, std::less<>> read_;
};

}  // namespace pensiro_value
