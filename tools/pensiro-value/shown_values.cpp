/*
 * Decides from the case's type, duration, guarantee and dates whether a value applies; a first
 * payment exactly on the valuation date hides FirstValued.
 */
#include "shown_values.h"

namespace pensiro_value {

using namespace orv::valuation;

bool isShown(Shown value, const ValuationCase &c) {
  switch (value) {
    case Shown::StopDate: return c.usDuration != ForLife;
    case Shown::Guaranteed:
      return c.usType != TermCertain && (c.usGuarantee == GuarPayments || c.usGuarantee == GuarYears);
    case Shown::FirstValued: return c.dateFirstPayment < c.dateValuation;
  }
  return true;
}

}  // namespace pensiro_value
