// The engine's table columns read straight from a PENSIRO.DAT file.
#pragma once
#include <memory>
#include <string>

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

 private:
  std::unique_ptr<datafile::DataFile> file_;
  std::string problem_;
};

}  // namespace pensiro_value
