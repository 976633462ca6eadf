#include "datafile_rates.h"

#include <algorithm>

#include "datafile/data_file.h"
#include "datafile/posix_file.h"

namespace pensiro_value {

DataFileRates::DataFileRates(const std::string &path) {
  std::string error;
  auto io = datafile::PosixFile::open(path, datafile::OpenMode::ReadOnly, &error);
  if (!io) {
    problem_ = "cannot open " + path + ": " + error;
    return;
  }
  auto file = std::make_unique<datafile::DataFile>(std::move(io));
  const datafile::LoadResult loaded = file->load();
  if (loaded.failed) {
    problem_ = path + " is not a readable data file" + (loaded.detail.empty() ? "" : ": " + loaded.detail);
    return;
  }
  file_ = std::move(file);
}

DataFileRates::~DataFileRates() = default;

int DataFileRates::getRates(std::string_view key, int shift, int column, double out[orv::valuation::kRateColumnSize]) {
  if (!file_) return orv::valuation::RatesNoSource;
  const auto known = read_.find(std::make_tuple(std::string(key), shift, column));
  if (known != read_.end()) {
    std::copy(known->second.begin(), known->second.end(), out);
    return orv::valuation::RatesOk;
  }
  const int result = file_->readRateColumn(key, shift, column, out);
  if (result == orv::valuation::RatesOk)  // a failed read is tried again next time
    std::copy(out, out + orv::valuation::kRateColumnSize,
              read_[std::make_tuple(std::string(key), shift, column)].begin());
  return result;
}

}  // namespace pensiro_value
