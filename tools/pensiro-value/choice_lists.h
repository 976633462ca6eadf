// The dialog's lists as the tool reads them: each item's text without its trailing blank
// and the value it stands for. Some lists change with the case (no "For Life" for a term
// certain annuity, "Advance"/"Arrears" where there is no middle of the period).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "valuation_case.h"

namespace pensiro_value {

using ListItems = std::vector<std::pair<std::string, std::uint16_t>>;

// The items the list offers for this case.
ListItems listOf(orv::valuation::ControlId id, const orv::valuation::ValuationCase &c);

// Every text the list can offer in some case, each once, in list order; the survivor
// share of the guarantee level reads "<survivor-pct>".
std::vector<std::string> everyText(orv::valuation::ControlId id);

// The stored value of a list that reports a choice only when it changes; 0xFFFF otherwise.
std::uint16_t currentOf(orv::valuation::ControlId id, const orv::valuation::ValuationCase &c);

}  // namespace pensiro_value
