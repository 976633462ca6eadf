// What pensiro-value prints for one valued case.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "valuation_case.h"

namespace pensiro_value {

struct OutputValue {
  std::string name;
  std::optional<std::string> text;  // "name: value" lines and CSV cells; none when hidden
  nlohmann::ordered_json json;      // numbers as numbers; null when hidden or not computed
};

// The output values in order.
std::vector<OutputValue> caseValues(const orv::valuation::ValuationCase &c);

// The same names with every value left out: a case with a refused setting has no answer.
std::vector<OutputValue> withoutValues(std::vector<OutputValue> values);

nlohmann::ordered_json toJson(const std::vector<OutputValue> &values);

// JSON text that any bytes can go into: what is not UTF-8 becomes U+FFFD.
std::string jsonText(const nlohmann::ordered_json &j);

}  // namespace pensiro_value
