// Modified cash refund: balances, their exhaustion and their present values.
#include <gtest/gtest.h>

#include "life_fixture.h"

namespace orv::valuation::testing {
namespace {

constexpr double kV = 1 / 1.05;

// A long table: l(x) = 1000·(100 - x)/40 for 60 <= x < 100.
std::vector<double> longTable() {
  std::vector<double> l;
  for (int x = 60; x < 100; ++x) l.push_back(1000.0 * (100 - x) / 40);
  return l;
}

TEST(CashRefund, ExhaustedAtPaymentOneHundredAndZeroAfter) {
  LifeCase lc(longTable(), longTable());
  lc.c.usFrequency = Monthly;
  lc.c.dAmountEntered = 1000;
  lc.c.usGuarantee = CashRefund;
  lc.c.dRefundAmount = 100000;
  lc.value();
  ASSERT_EQ(lc.c.lPayments, 40 * 12);
  ASSERT_EQ(lc.c.pdRefund.size(), 481u);
  for (int k = 0; k <= 100; ++k) ASSERT_EQ(lc.c.pdRefund[k], 100000.0 - 1000.0 * k) << k;
  for (int k = 101; k <= 480; ++k) ASSERT_EQ(lc.c.pdRefund[k], 0) << k;
  EXPECT_GT(lc.c.dPVRefund, 0);
  // nothing is guaranteed in the annuity's own sum
  LifeCase bare(longTable(), longTable());
  bare.c.usFrequency = Monthly;
  bare.c.dAmountEntered = 1000;
  bare.value();
  EXPECT_DOUBLE_EQ(lc.c.dPVAnnuity, bare.c.dPVAnnuity);
  EXPECT_DOUBLE_EQ(lc.c.dPVTotal, lc.c.dPVAnnuity + lc.c.dPVRefund);
}

TEST(CashRefund, SingleLifeValueIsTheBalanceAtEachDeath) {
  LifeCase lc;
  lc.c.dAmountEntered = 1000;
  lc.c.usGuarantee = CashRefund;
  lc.c.dRefundAmount = 5500;
  lc.value();
  // death in year k (between payments k-1 and k) refunds what payments 0 ... k-1 left
  const auto l = smallTable();
  double pv = 0;
  for (int k = 1; k <= 10; ++k)
    pv += std::pow(kV, k) * std::max(0.0, 5500 - 1000.0 * k) * (l[k - 1] - l[k]) / 1000;
  EXPECT_NEAR(lc.c.dPVRefund, pv, 1e-9);
}

TEST(CashRefund, WithInterestFromTheAccrualDate) {
  LifeCase lc;
  lc.c.dAmountEntered = 1000;
  lc.c.usGuarantee = CashRefundInterest;
  lc.c.dRefundAmount = 10000;
  lc.c.dRefundRate1 = 1.05;
  lc.c.dateRefundAccrual = makeDate(1998, 1, 1);  // two years before commencement
  lc.value();
  const std::vector<double> &b = lc.c.pdRefund;
  EXPECT_NEAR(b[0], 11025, 1e-9);
  EXPECT_NEAR(b[1], (11025 - 1000) * 1.05, 1e-9);  // paid at the start: no credit
  EXPECT_NEAR(b[2], (b[1] - 1000) * 1.05, 1e-9);
  EXPECT_NEAR(b[11], b[10] - 1000, 1e-9);  // no growth after the last payment

  // paid at the end of the interval the payment earns a whole interval's interest
  LifeCase end;
  end.c.dAmountEntered = 1000;
  end.c.usTiming = End;
  end.c.usGuarantee = CashRefundInterest;
  end.c.dRefundAmount = 10000;
  end.c.dRefundRate1 = 1.05;
  end.c.dateRefundAccrual = end.c.dateCommence;
  end.value();
  EXPECT_NEAR(end.c.dRefundCredit, 0.05, 1e-15);
  EXPECT_NEAR(end.c.pdRefund[1], 9000 * 1.05 + 50, 1e-9);
}

TEST(CashRefund, JointRefundIsPaidOnTheLastDeath) {
  LifeCase lc;
  lc.c.usType = JointLife;
  lc.c.usJointForm = NonReducing;
  lc.c.dAmountEntered = 1000;
  lc.c.usGuarantee = CashRefund;
  lc.c.dRefundAmount = 7000;
  lc.value();
  const auto l = smallTable(), f = smallTableF();
  auto alive = [&](int k) {  // either alive k years on: primary from 60, joint from 62
    const double p = lifeAt(l, 60, 60 + k) / 1000, q = lifeAt(f, 60, 62 + k) / 930;
    return 1 - (1 - p) * (1 - q);
  };
  double pv = 0;
  for (int k = 1; k <= 10; ++k) pv += std::pow(kV, k) * std::max(0.0, 7000 - 1000.0 * k) * (alive(k - 1) - alive(k));
  EXPECT_NEAR(lc.c.dPVRefund, pv, 1e-9);
}

TEST(CashRefund, ReducedSurvivorPaymentsRunTheBalanceDownMoreSlowly) {
  const double s = 0.5;
  for (JointForm form : {ReducingOnPrimary, ReducingOnFirstDeath}) {
    LifeCase lc;
    lc.c.usType = JointLife;
    lc.c.usJointForm = form;
    lc.c.dSurvivorFraction = s;
    lc.c.dAmountEntered = 1000;
    lc.c.usGuarantee = CashRefund;
    lc.c.dRefundAmount = 20000;
    lc.value();
    double b = 20000;
    for (int k = 0; k < 5; ++k) {
      const double p = lc.c.pdSurvPrimary[k], q = lc.c.pdSurvJoint[k];
      // expected payment given one of them alive
      const double paid = form == ReducingOnPrimary
                              ? 1000 * (p + (1 - p) * q * s) / (p + (1 - p) * q)
                              : 1000 * (p * q + (p * (1 - q) + q * (1 - p)) * s) / (1 - (1 - p) * (1 - q));
      EXPECT_NEAR(lc.c.pdRefund[k], b, 1e-9) << form << " " << k;
      b -= paid;
    }
    // at sigma = 1 every form runs down like the non-reducing one
    lc.c.dSurvivorFraction = 1;
    SumRefund(lc.c, lc.sink);
    for (int k = 0; k <= 11; ++k) EXPECT_NEAR(lc.c.pdRefund[k], std::max(0.0, 20000 - 1000.0 * k), 1e-9);
  }
}

TEST(CashRefund, DeferredJointRefundNeedsThePrimaryToReachCommencement) {
  // Without continuation, nothing is refunded to a joint annuitant whose primary died
  // before commencement: weights use R - p, down to the balance left at the end.
  LifeCase lc;
  lc.c.usType = JointLife;
  lc.c.usJointForm = NonReducing;
  lc.c.usDuration = ForPayments;
  lc.c.lCount = 4;  // a temporary annuity leaves a balance after its last payment
  lc.commenceYear(2002);
  lc.c.dAmountEntered = 1000;
  lc.c.usGuarantee = CashRefund;
  lc.c.dRefundAmount = 9000;
  lc.value();
  ASSERT_EQ(lc.c.lPayments, 4);
  const double r = lc.c.dPrimaryReach;
  auto alive = [&](int k) { return lc.c.pdSurvPrimary[k] + lc.c.pdSurvJoint[k] * (r - lc.c.pdSurvPrimary[k]); };
  double pv = 0;
  for (int k = 1; k < 4; ++k) pv += lc.c.pdDiscount[k] * (9000 - 1000.0 * k) * (alive(k - 1) - alive(k));
  pv += alive(3) * 5000 * lc.c.pdDiscount[3];
  EXPECT_NEAR(lc.c.dPVRefund, pv, 1e-9);
  // with payments continuing if the primary dies first, the early deaths count too
  lc.c.usPreBenefit = PreContinue;
  SumRefund(lc.c, lc.sink);
  const double p0 = lc.c.pdSurvPrimary[0], q0 = lc.c.pdSurvJoint[0];
  auto either = [&](int k) { return 1 - (1 - lc.c.pdSurvPrimary[k]) * (1 - lc.c.pdSurvJoint[k]); };
  double cont = (1 - p0) * (1 - q0) * lc.c.pdDiscount[0] * 9000;
  for (int k = 1; k < 4; ++k) cont += lc.c.pdDiscount[k] * (9000 - 1000.0 * k) * (either(k - 1) - either(k));
  cont += either(3) * 5000 * lc.c.pdDiscount[3];
  EXPECT_NEAR(lc.c.dPVRefund, cont, 1e-9);
}

TEST(CashRefund, OnlyLifeAnnuitiesWithARefundHaveOne) {
  for (GuaranteeForm g : {NoGuarantee, GuarPayments, GuarYears}) {
    LifeCase lc;
    lc.c.usGuarantee = g;
    lc.c.lGuaranteed = 2;
    lc.c.dRefundAmount = 5000;
    lc.value();
    EXPECT_EQ(lc.c.dPVRefund, 0) << g;
  }
  LifeCase tc;
  tc.c.usType = TermCertain;
  tc.c.usDuration = ForPayments;
  tc.c.lCount = 5;
  tc.c.usGuarantee = CashRefund;
  tc.c.dRefundAmount = 5000;
  tc.value();
  EXPECT_EQ(tc.c.dPVRefund, 0);
}

}  // namespace
}  // namespace orv::valuation::testing
