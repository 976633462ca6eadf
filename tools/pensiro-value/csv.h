// Comma-separated rows with quoted fields ("" for a quote inside one).
#pragma once
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace pensiro_value {

// The next record, or nullopt at the end; a quoted field may hold commas and line ends.
// Sets *error for an unterminated quote.
std::optional<std::vector<std::string>> readCsvRecord(std::istream &in, std::string *error);

// One record, fields quoted where they need it.
std::string csvRecord(const std::vector<std::string> &fields);

}  // namespace pensiro_value
