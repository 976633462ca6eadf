#include "datafile_rates.h"

#include <unistd.h>

#include <algorithm>

#include "datafile/data_file.h"
#include "datafile/posix_file.h"
#include "regular_file.h"
#include "user_text.h"

namespace pensiro_value {

DataFileRates::DataFileRates(const std::string &path) {
  std::string error;
  // Refused here before the data file layer opens it: a FIFO would hold the open forever.
  // The layer then opens the very file checked, through the descriptor's name.
  const int fd = openRegularFile(path, &error);
  if (fd < 0) {
    problem_ = "cannot open " + quoted(path) + ": " + error;
    return;
  }
  auto io = datafile::PosixFile::open("/proc/self/fd/" + std::to_string(fd), datafile::OpenMode::ReadOnly, &error);
  ::close(fd);
  if (!io) {
    problem_ = "cannot open " + quoted(path) + ": " + error;
    return;
  }
  auto file = std::make_unique<datafile::DataFile>(std::move(io));
  const datafile::LoadResult loaded = file->load();
  if (loaded.failed) {
    problem_ = quoted(path) + " is not a readable data file" + (loaded.detail.empty() ? "" : ": " + loaded.detail);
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

std::optional<std::string> DataFileRates::tableTitle(std::string_view key) const {
  if (!file_) return std::nullopt;
  const auto t = file_->findTable(key);
  if (!t) return std::nullopt;
  return std::string(t->title());
}

}  // namespace pensiro_value
