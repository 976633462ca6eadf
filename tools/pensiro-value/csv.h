// Comma-separated rows with quoted fields ("" for a quote inside one).
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace pensiro_value {

// Bounds on what one batch row may hold; no setting needs more than a few dozen bytes.
inline constexpr std::size_t kMaxCsvField = 1024;
inline constexpr std::size_t kMaxCsvRecord = 64 * 1024;

class CsvReader {
 public:
  explicit CsvReader(int fd);  // takes the descriptor
  ~CsvReader();
  CsvReader(const CsvReader &) = delete;
  CsvReader &operator=(const CsvReader &) = delete;

  // The next record, or nullopt at the end or on a fault; a quoted field may hold commas
  // and line ends. Sets *error (and stops) for an unterminated quote, a NUL byte, a field
  // or record over its bound, or a read error.
  std::optional<std::vector<std::string>> next(std::string *error);
  // The line on which the last record began, from 1.
  long line() const { return recordLine_; }

 private:
  std::FILE *file_;
  long lineNo_ = 1, recordLine_ = 0;
};

// One record, fields quoted where they need it.
std::string csvRecord(const std::vector<std::string> &fields);

}  // namespace pensiro_value
