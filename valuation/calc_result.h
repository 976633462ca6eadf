// What became of one request.
#pragma once

namespace orv::valuation {

enum class CvResult {
  Accepted,   // stored and recomputed
  Unchanged,  // same text or value as stored: nothing to do
  Rejected,   // refused with an error reply (or, for a present value, a beep); the case is unchanged
  Ignored,    // not a request of an open case, or a choice id without a row
};

}  // namespace orv::valuation
