// Death benefit before commencement: month by month from the valuation date.
#include <gtest/gtest.h>

#include "life_fixture.h"

namespace orv::valuation::testing {
namespace {

// Chance the male primary (60 at valuation) is alive m months on, uniform deaths.
double monthly(int m) {
  const auto l = smallTable();
  const int whole = m / 12;
  const double f = (m % 12) / 12.0;
  return ((1 - f) * lifeAt(l, 60, 60 + whole) + f * lifeAt(l, 60, 61 + whole)) / 1000;
}

LifeCase deferredWithBenefit(PreBenefit pre) {
  LifeCase lc;
  lc.commenceYear(2003);  // three years to commencement
  lc.c.usPreBenefit = pre;
  lc.c.dBenefitAmount = 10000;
  lc.c.dBenefitMonthFactor = std::pow(1.06, 1.0 / 12);
  lc.c.dateBenefitAccrual = makeDate(1999, 1, 1);  // a year before the valuation date
  return lc;
}

TEST(DeathBenefit, LumpSumIsPaidAtTheEndOfTheMonthOfDeath) {
  LifeCase lc = deferredWithBenefit(PreLumpSum);
  lc.value();
  ASSERT_EQ(lc.c.lMonths, 37);
  const double vm = std::pow(1.05, -1.0 / 12);
  double pv = 0;
  for (int m = 1; m < 37; ++m) pv += (monthly(m - 1) - monthly(m)) * std::pow(vm, m) * 10000;
  EXPECT_NEAR(lc.c.dPVBenefit, pv, 1e-7);
  EXPECT_NEAR(lc.c.dPVTotal, lc.c.dPVAnnuity + pv, 1e-7);
  EXPECT_EQ(lc.c.pdDeathMonth[0], 0);
}

TEST(DeathBenefit, WithInterestAccruedFromItsDate) {
  LifeCase lc = deferredWithBenefit(PreWithInterest);
  lc.value();
  const double vm = std::pow(1.05, -1.0 / 12);
  double pv = 0;
  for (int m = 1; m < 37; ++m)
    pv += (monthly(m - 1) - monthly(m)) * std::pow(vm, m) * 10000 * 1.06 * std::pow(1.06, m / 12.0);
  EXPECT_NEAR(lc.c.dPVBenefit, pv, 1e-7);
  EXPECT_NEAR(lc.c.pdBenefitMonth[0], 10600, 1e-9);
}

TEST(DeathBenefit, NoneOnceTheValuationReachesCommencement) {
  for (unsigned year : {2003u, 2004u}) {
    LifeCase lc = deferredWithBenefit(PreLumpSum);
    lc.valuationYear(year);
    lc.value();
    EXPECT_EQ(lc.c.lMonths, 1);
    EXPECT_EQ(lc.c.dPVBenefit, 0) << year;
  }
  // a day before commencement there is still a month to die in
  LifeCase lc = deferredWithBenefit(PreLumpSum);
  lc.c.dateValuation = makeDate(2002, 12, 31);
  lc.value();
  EXPECT_EQ(lc.c.lMonths, 1);  // less than a month: no monthly step
  EXPECT_EQ(lc.c.dPVBenefit, 0);
}

TEST(DeathBenefit, OnlyLifeAnnuitiesWithThatChoice) {
  for (PreBenefit pre : {PreNone, PreContinue}) {
    LifeCase lc = deferredWithBenefit(pre);
    lc.value();
    EXPECT_EQ(lc.c.dPVBenefit, 0) << pre;
  }
  LifeCase joint = deferredWithBenefit(PreLumpSum);
  joint.c.usType = JointLife;
  joint.value();
  LifeCase single = deferredWithBenefit(PreLumpSum);
  single.value();
  EXPECT_DOUBLE_EQ(joint.c.dPVBenefit, single.c.dPVBenefit);  // the primary's death only
  LifeCase tc = deferredWithBenefit(PreLumpSum);
  tc.c.usType = TermCertain;
  tc.c.usDuration = ForPayments;
  tc.c.lCount = 10;
  tc.value();
  EXPECT_EQ(tc.c.dPVBenefit, 0);
}

TEST(DeathBenefit, TheLastMonthsNeverFallBelowReachingCommencement) {
  LifeCase lc = deferredWithBenefit(PreLumpSum);
  lc.c.usFracMethod = Balducci;
  lc.value();
  double total = 0;
  for (double d : lc.c.pdDeathMonth) {
    ASSERT_GE(d, 0);
    total += d;
  }
  // every death before commencement counted once
  EXPECT_NEAR(total, 1 - lc.c.dPrimaryReach, 1e-12);
}


TEST(DeathBenefit, AgesBeyondTheColumnsOnEitherSideStayFinite) {
  // valued 40 years before the primary's birth, commencing when the primary is 360
  for (AnnuityType type : {SingleLife, JointLife}) {
    LifeCase lc = deferredWithBenefit(PreWithInterest);
    lc.c.usType = type;
    lc.valuationYear(1900);
    lc.commenceYear(2300);
    lc.c.usGuarantee = CashRefundInterest;
    lc.c.dRefundAmount = 5000;
    lc.c.dRefundRate1 = 1.04;
    lc.value();
    EXPECT_EQ(lc.c.lMonths, 400 * 12 + 1);
    for (double v : {lc.c.dPVAnnuity, lc.c.dPVBenefit, lc.c.dPVRefund, lc.c.dPVTotal}) {
      EXPECT_TRUE(std::isfinite(v));
      EXPECT_GE(v, 0);
    }
    EXPECT_EQ(lc.c.dPrimaryReach, 0);  // nobody reaches 360
    // the unborn primary is counted from the column's first age: deaths from 60 on
    EXPECT_GT(lc.c.dPVBenefit, 0);
  }
}

}  // namespace
}  // namespace orv::valuation::testing
