// Present value of a single or joint life annuity, with its guaranteed payments.
#include <algorithm>

#include "life_steps.h"

namespace orv::valuation {

namespace {

using Sum = long double;  // the sums accumulate in extended precision

struct Range {
  std::size_t first, guarEnd, end;  // guaranteed [first, guarEnd), life [guarEnd, end)
};

// Payments before the valuation date are not valued; guaranteed payments already
// made are taken off the guarantee.
Range rangesOf(const ValuationCase &c, bool joint) {
  std::size_t n = std::min({c.pdDiscount.size(), c.pdPayment.size(), c.pdSurvPrimary.size(),
                            static_cast<std::size_t>(std::max(c.lPayments, 0))});
  if (joint) n = std::min(n, c.pdSurvJoint.size());
  const long s = std::max(c.lPastPayments, 0);
  long d = (c.usGuarantee == GuarPayments || c.usGuarantee == GuarYears) ? std::max(c.lGuaranteed, 0) : 0;
  if (s > 0) d = s < d ? d - s : 0;
  const std::size_t first = std::min(static_cast<std::size_t>(s), n);
  const std::size_t guarEnd = std::min(first + static_cast<std::size_t>(d), n);
  return {first, guarEnd, n};
}

void sumSingle(ValuationCase &c) {
  const Range r = rangesOf(c, false);
  const Sum certain = inPay(c) ? 1.0L : static_cast<Sum>(c.dPrimaryReach);
  Sum guar = 0, life = 0;
  for (std::size_t k = r.first; k < r.guarEnd; ++k) guar += static_cast<Sum>(c.pdDiscount[k]) * c.pdPayment[k];
  for (std::size_t k = r.guarEnd; k < r.end; ++k)
    life += static_cast<Sum>(c.pdDiscount[k]) * c.pdPayment[k] * c.pdSurvPrimary[k];
  c.dPVAnnuity = static_cast<double>(guar * certain + life);
}

// The guarantee of a reducing joint annuity at the survivor's level: the full payment
// while the payment would be full anyway, the survivor's share otherwise.
// `reach` is 1 in pay, else R (the primary must reach commencement).
double reducedGuarantee(ValuationCase &c, const Range &r, double reach) {
  Sum po = 0, jo = 0, both = 0, neither = 0;
  for (std::size_t k = r.first; k < r.guarEnd; ++k) {
    const Sum vp = static_cast<Sum>(c.pdDiscount[k]) * c.pdPayment[k];
    const Sum p = c.pdSurvPrimary[k], q = c.pdSurvJoint[k];
    po += vp * p * (1 - q);
    jo += vp * q * (reach - p);
    both += vp * p * q;
    neither += vp * (1 - q) * (reach - p);
  }
  c.dJointNeither = static_cast<double>(neither);
  const Sum s = c.dSurvivorFraction;
  if (c.usJointForm == ReducingOnFirstDeath) return static_cast<double>((neither + po + jo) * s + both);
  return static_cast<double>((neither + jo) * s + po + both);
}

void sumJoint(ValuationCase &c) {
  const Range r = rangesOf(c, true);
  const bool pay = inPay(c);
  const double reach = pay ? 1.0 : c.dPrimaryReach;
  const bool reducing = c.usJointForm == ReducingOnPrimary || c.usJointForm == ReducingOnFirstDeath;
  if (r.guarEnd > r.first && reducing && c.usGuarLevel == GuarSurvivorShare) {
    c.dJointGuar = reducedGuarantee(c, r, reach);
  } else {
    Sum g = 0;
    for (std::size_t k = r.first; k < r.guarEnd; ++k) g += static_cast<Sum>(c.pdDiscount[k]) * c.pdPayment[k];
    c.dJointGuar = static_cast<double>(g * reach);
  }
  // Life part. In pay: PO, JO = payments while each is alive, B = while both are.
  // Not in pay: PO = only the primary alive, JO = only the joint annuitant alive after
  // the primary reached commencement, B = both alive.
  Sum po = 0, jo = 0, both = 0;
  for (std::size_t k = r.guarEnd; k < r.end; ++k) {
    const Sum vp = static_cast<Sum>(c.pdDiscount[k]) * c.pdPayment[k];
    const Sum p = c.pdSurvPrimary[k], q = c.pdSurvJoint[k];
    if (pay) {
      po += vp * p;
      jo += vp * q;
    } else {
      po += vp * p * (1 - q);
      jo += vp * q * (reach - p);
    }
    both += vp * p * q;
  }
  c.dJointPrimaryOnly = static_cast<double>(po);
  c.dJointJointOnly = static_cast<double>(jo);
  c.dJointBoth = static_cast<double>(both);
  const Sum g = c.dJointGuar, s = c.dSurvivorFraction;
  Sum pv;
  if (pay) {
    switch (c.usJointForm) {
      case NonReducing: pv = g + po + jo - both; break;
      case ReducingOnPrimary: pv = g + po + s * (jo - both); break;
      default: pv = g + both * (1 - s) + s * (po + jo - both); break;
    }
  } else {
    switch (c.usJointForm) {
      case NonReducing: pv = g + po + jo + both; break;
      case ReducingOnPrimary: pv = g + po + both + s * jo; break;
      default: pv = g + both + s * (po + jo); break;
    }
  }
  c.dPVAnnuity = static_cast<double>(pv);
}

}  // namespace

void SumLifeAnnuity(ValuationCase &c, ReplySink &) {
  c.dJointGuar = c.dJointPrimaryOnly = c.dJointJointOnly = c.dJointBoth = c.dJointNeither = 0;
  if (c.usType == JointLife) sumJoint(c);
  else sumSingle(c);
}

}  // namespace orv::valuation
