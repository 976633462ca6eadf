// Modified cash refund: the part of the purchase amount not yet paid out is refunded
// on death (for a joint annuity, on the last death).
#include <algorithm>
#include <cmath>

#include "life_steps.h"
#include "pensirolib.h"
#include "schedule.h"

namespace orv::valuation {

void SetRefundFactors(ValuationCase &c, ReplySink &) {
  c.dRefundGrowth = std::pow(c.dRefundRate1, paymentInterval(c.lPerYear));
  c.dRefundCredit = c.usTiming == Beginning ? 0.0
                    : c.usTiming == Middle  ? std::pow(c.dRefundGrowth, 0.5) - 1
                                            : c.dRefundGrowth - 1;
}

namespace {

using Sum = long double;

// The part of payment k that reduces the balance: what is expected to be paid at k
// given someone is alive, so that a reduced survivor's payment counts as reduced.
double paidOf(const ValuationCase &c, std::size_t k) {
  const double pay = c.pdPayment[k];
  if (c.usType != JointLife || c.usJointForm == NonReducing) return pay;
  const double p = c.pdSurvPrimary[k], q = c.pdSurvJoint[k], s = c.dSurvivorFraction;
  if (c.usJointForm == ReducingOnPrimary) {
    const double den = p + (1 - p) * q;
    return den > 0 ? pay * (p + (1 - p) * q * s) / den : 0.0;
  }
  const double den = (1 - q) * p + q * p + q * (1 - p);
  return den > 0 ? pay * (p * q + ((1 - q) * p + q * (1 - p)) * s) / den : 0.0;
}

}  // namespace

void SumRefund(ValuationCase &c, ReplySink &) {
  c.dPVRefund = 0;
  const bool life = c.usType == SingleLife || c.usType == JointLife;
  if (!life || (c.usGuarantee != CashRefund && c.usGuarantee != CashRefundInterest)) return;
  const bool joint = c.usType == JointLife;
  std::size_t n = std::min({c.pdDiscount.size(), c.pdPayment.size(), c.pdSurvPrimary.size(),
                            static_cast<std::size_t>(std::max(c.lPayments, 0))});
  if (joint) n = std::min(n, c.pdSurvJoint.size());
  c.pdRefund.assign(n + 1, 0.0);
  if (n == 0) return;
  std::vector<double> &b = c.pdRefund;

  b[0] = c.dRefundAmount;
  if (c.usGuarantee == CashRefundInterest)
    b[0] *= std::pow(c.dRefundRate1, static_cast<double>(dhYears(c.dateRefundAccrual, c.dateCommence)));
  for (std::size_t k = 1; k <= n; ++k) {
    const double paid = paidOf(c, k - 1);
    if (c.usGuarantee == CashRefundInterest && k < n)
      b[k] = (b[k - 1] - paid) * c.dRefundGrowth + paid * c.dRefundCredit;
    else
      b[k] = b[k - 1] - paid;
  }
  // An exhausted refund pays nothing from then on.
  for (std::size_t k = n + 1; k-- > 0 && b[k] < 0;) b[k] = 0;

  const std::vector<double> &v = c.pdDiscount, &p = c.pdSurvPrimary, &q = c.pdSurvJoint;
  // Before commencement with payments continuing as scheduled, a death before the first
  // payment refunds the whole balance.
  const bool early = c.dPrimaryAgeVal < c.dPrimaryAgeStart && c.usPreBenefit == PreContinue;
  Sum pv = 0;
  if (!joint) {
    if (early) pv += (1 - static_cast<Sum>(p[0])) * v[0] * b[0];
    for (std::size_t k = 1; k < n; ++k) pv += static_cast<Sum>(v[k]) * b[k] * (p[k - 1] - p[k]);
    pv += static_cast<Sum>(p[n - 1]) * b[n] * v[n - 1];
  } else {
    const Sum reach = early ? 1.0L : static_cast<Sum>(c.dPrimaryReach);
    if (early) pv += (1 - static_cast<Sum>(p[0])) * (1 - static_cast<Sum>(q[0])) * v[0] * b[0];
    for (std::size_t k = 1; k < n; ++k) {
      const Sum dp = static_cast<Sum>(p[k - 1]) - p[k], dq = static_cast<Sum>(q[k - 1]) - q[k];
      // the last survivor dies in period k
      pv += static_cast<Sum>(v[k]) * b[k] * (dp * (1 - q[k]) + dq * (reach - p[k]) - dp * dq);
    }
    // the balance left after the last payment, while one of them is still paid: the
    // joint annuitant alone only when the primary reached commencement
    const Sum pl = p[n - 1], ql = q[n - 1];
    pv += (pl + ql * (reach - pl)) * b[n] * v[n - 1];
  }
  c.dPVRefund = static_cast<double>(pv);
}

}  // namespace orv::valuation
