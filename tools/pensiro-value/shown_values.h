// Which printed values belong to the case. The dialog hides a field that does not apply
// (the stop date of an annuity for life still holds its start value); the tool prints such
// a value as null in JSON, an empty cell in a batch, and leaves its line out otherwise.
#pragma once
#include "valuation_case.h"

namespace pensiro_value {

enum class Shown {
  StopDate,     // the end of a temporary annuity: any duration but For Life
  Guaranteed,   // guaranteed payments: a life annuity guaranteed by payments or years
  FirstValued,  // the first valued payment: some payments fall before the valuation date
};

bool isShown(Shown value, const orv::valuation::ValuationCase &c);

}  // namespace pensiro_value
