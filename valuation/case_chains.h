// The recomputation chains: the fixed runs of steps that follow an edit, by name, and
// the chain that values a case when it opens.
#pragma once
#include "cv_fields.h"
#include "rate_source.h"
#include "reply_sink.h"
#include "valuation_case.h"

namespace orv::valuation {

// Runs `chain` on the case (Chain::None runs nothing).
void RunChain(Chain chain, ValuationCase &c, ReplySink &out);

// The counts as the dialog's record gives them: payments or years (by the duration),
// and the guarantee period in payments or years (by the guarantee form).
struct OpeningCounts {
  long count = 1;
  long guaranteePeriod = 0;
};

// Values a case whose inputs are in place, in the Calc Manager's order. Replies of the
// opening computation go to `opening`; those made once the dialog is in the slot table
// (both survival arrays for every type, the other-basis amount) go to `open`.
void RunOpeningChain(ValuationCase &c, const OpeningCounts &counts, RateSource &rates, ReplySink &opening,
                     ReplySink &open);

}  // namespace orv::valuation
