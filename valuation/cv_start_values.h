// The commuted value dialog's record as it stands when the dialog opens its case.
#pragma once
#include "national_settings.h"
#include "pensiro/calc_messages.h"
#include "valuation_types.h"

namespace orv::valuation {

// Start values for mode 999 (general), 0 (term certain), 1 (single life) or 2 (joint
// life), with today's date, the date order preference and the money settings.
CvDialogData cvStartValues(unsigned mode, PackedDate today, bool dayFirst, const NationalSettings &national);

}  // namespace orv::valuation
