// What pensiro-value prints for one valued case.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "valuation_case.h"

namespace pensiro_value {

// The output names in order, each with its text ("name: value" lines, CSV cells).
std::vector<std::pair<std::string, std::string>> caseOutput(const orv::valuation::ValuationCase &c);

// The same as one JSON object: numbers as numbers (null when not computed), texts as strings.
nlohmann::ordered_json caseJson(const orv::valuation::ValuationCase &c);

}  // namespace pensiro_value
