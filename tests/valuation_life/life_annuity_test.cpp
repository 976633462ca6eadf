// Single life annuities against sums of discounted survival probabilities written out
// here from the hand-made table, independently of the engine's arrays.
#include <gtest/gtest.h>

#include "life_fixture.h"

namespace orv::valuation::testing {
namespace {

constexpr double kV = 1 / 1.05;

// kpx of the small male table at whole ages from 60
double kp60(int k) { return lifeAt(smallTable(), 60, 60 + k) / 1000.0; }

TEST(SingleLife, AnnuityDueIsTheSumOfDiscountedSurvival) {
  LifeCase lc;
  lc.value();
  double due = 0;
  for (int t = 0; t <= 10; ++t) due += std::pow(kV, t) * kp60(t);  // l(71) = 0
  EXPECT_EQ(lc.c.lPayments, 11);
  EXPECT_NEAR(lc.c.dPVAnnuity, due, 1e-12);
  EXPECT_NEAR(lc.c.dAnnuityFactor, due, 1e-12);
  EXPECT_NEAR(lc.c.dPVTotal, due, 1e-12);
}

TEST(SingleLife, ArrearsPaysAtTheEndOfEachPeriodBegunAlive) {
  // The payment at the end of period k is weighted by survival to the start of the
  // period: v^(k+1)·kpx.
  LifeCase lc;
  lc.c.usTiming = End;
  lc.value();
  double arrears = 0;
  for (int t = 0; t <= 10; ++t) arrears += std::pow(kV, t + 1) * kp60(t);
  EXPECT_NEAR(lc.c.dPVAnnuity, arrears, 1e-12);
}

TEST(SingleLife, MonthlyOnUniformDeathsAndAPerYearAmount) {
  LifeCase lc;
  lc.c.usFrequency = Monthly;
  lc.c.usAmountBasis = PerYear;
  lc.c.dAmountEntered = 1200;
  lc.c.dInterest = 6;
  lc.c.usCompounding = CompMonthly;  // 0.5% a month
  lc.value();
  const auto l = smallTable();
  double sum = 0;
  for (int m = 0; m < 11 * 12; ++m) {
    const int whole = m / 12;
    const double f = (m % 12) / 12.0;
    const double lx = (1 - f) * lifeAt(l, 60, 60 + whole) + f * lifeAt(l, 60, 61 + whole);
    sum += 100 * std::pow(1.005, -m) * lx / 1000;
  }
  EXPECT_EQ(lc.c.lPayments, 132);
  EXPECT_NEAR(lc.c.dPVAnnuity, sum, 1e-9);
  EXPECT_NEAR(lc.c.dAnnuityFactor, sum / 1200, 1e-12);
}

TEST(SingleLife, GuaranteeOfNPaymentsIsAnnuityCertainPlusDeferredLife) {
  for (int n : {1, 5, 11, 30}) {
    LifeCase lc;
    lc.c.usGuarantee = GuarPayments;
    lc.c.lGuaranteed = n;
    lc.value();
    const int g = std::min(n, 11);  // a guarantee is never longer than the payments
    const double certain = (1 - std::pow(kV, g)) / (1 - kV);
    double deferred = 0;
    for (int t = g; t <= 10; ++t) deferred += std::pow(kV, t) * kp60(t);
    EXPECT_EQ(lc.c.lGuaranteed, g);
    EXPECT_NEAR(lc.c.dPVAnnuity, certain + deferred, 1e-12) << n;
  }
}

TEST(SingleLife, GuaranteeInYearsCountsWholeYearsOfPayments) {
  LifeCase lc;
  lc.c.usFrequency = Quarterly;
  lc.c.usGuarantee = GuarYears;
  lc.c.lGuaranteed = 3 * 4;
  lc.value();
  LifeCase bare;
  bare.c.usFrequency = Quarterly;
  bare.value();
  // the guarantee adds the difference between certain and life payments 0 ... 11
  double extra = 0;
  for (int k = 0; k < 12; ++k) extra += bare.c.pdDiscount[k] * (1 - bare.c.pdSurvPrimary[k]);
  EXPECT_NEAR(lc.c.dPVAnnuity - bare.c.dPVAnnuity, extra, 1e-12);
}

TEST(SingleLife, DeferredGuaranteeNeedsThePrimaryToReachCommencement) {
  // commencement at 63, valued at 60: guaranteed payments weigh R = 820/1000
  const double r = 0.82;
  const double v3 = std::pow(kV, 3);
  double certain = 0, life = 0;
  for (int t = 0; t < 4; ++t) certain += v3 * std::pow(kV, t);
  for (int t = 4; t < 8; ++t) life += v3 * std::pow(kV, t) * kp60(3 + t);
  for (PreBenefit pre : {PreNone, PreLumpSum, PreWithInterest}) {
    LifeCase lc;
    lc.commenceYear(2003);
    lc.c.usGuarantee = GuarPayments;
    lc.c.lGuaranteed = 4;
    lc.c.usPreBenefit = pre;
    lc.value();
    EXPECT_NEAR(lc.c.dPrimaryReach, r, 1e-15);
    EXPECT_NEAR(lc.c.dPVAnnuity, r * certain + life, 1e-12) << pre;
  }
  // payments that continue if the primary dies first make the guarantee certain
  LifeCase lc;
  lc.commenceYear(2003);
  lc.c.usGuarantee = GuarPayments;
  lc.c.lGuaranteed = 4;
  lc.c.usPreBenefit = PreContinue;
  lc.value();
  EXPECT_NEAR(lc.c.dPVAnnuity, certain + life, 1e-12);
}

TEST(SingleLife, PaymentsAlreadyMadeAreTakenOffTheGuarantee) {
  // commenced at 60 with 5 guaranteed, valued at 62: payments 0 and 1 are past
  LifeCase lc;
  lc.valuationYear(2002);
  lc.c.usGuarantee = GuarPayments;
  lc.c.lGuaranteed = 5;
  lc.value();
  ASSERT_EQ(lc.c.lPastPayments, 2);  // 1 January 2000 and 2001
  // payment k is discounted from the valuation date; 2, 3 and 4 are still guaranteed
  double expect = 0;
  for (int k = 2; k < 11; ++k) {
    const double v = std::pow(kV, k - 2);
    const double p = k < 5 ? 1.0 : std::min(1.0, kp60(k) / kp60(2));
    expect += v * p;
  }
  EXPECT_NEAR(lc.c.dPVAnnuity, expect, 1e-12);
}

}  // namespace
}  // namespace orv::valuation::testing
