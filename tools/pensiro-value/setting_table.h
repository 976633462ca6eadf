// The settings pensiro-value knows: each one's name, what it sets in the case and the
// form of its value. The command line, the batch header and --settings read this table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "valuation_types.h"

namespace pensiro_value {

enum class ValueForm {
  Choice,      // a list text of the dialog's list
  TableKey,    // the key of a table in the data file
  Date,
  Rate,        // percent per annum
  Percentage,
  Money,
  SignedMoney, // a leading "-" makes the change a reduction
  Count,       // a whole number
  Years,       // a whole number of years of age
};

struct Setting {
  std::string_view name;
  ValueForm form;
  orv::valuation::ControlId control;  // the list of a choice, the field of an entry
  std::uint32_t request = 0;          // the field commit that carries a typed value
  std::size_t limit = 20;             // the dialog reads at most this many characters
  std::string_view meaning;
};

// In the dialog's order, top to bottom.
const std::vector<Setting> &settingTable();
const Setting *findSetting(std::string_view name);

// The known names nearest to an unknown one (fewest single-letter edits), at most three.
std::vector<std::string> closestSettings(std::string_view name);

// How a value of this form is written, in a few words.
std::string_view formText(ValueForm form);

}  // namespace pensiro_value
