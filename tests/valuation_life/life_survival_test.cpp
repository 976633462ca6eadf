// Survival weights at each payment.
#include <gtest/gtest.h>

#include "life_fixture.h"

namespace orv::valuation::testing {
namespace {

// The fixture's table starts at age 60, so the payment at age 63 + k reads l[3 + k], and dividing
// by l[0] gives survival from the valuation age. The eighth and last, k = 7, falls at age 70.
TEST(Survival, DeferredWeightsAreTheTableRatiosFromTheValuationAge) {
  LifeCase lc;
  lc.commenceYear(2003);  // primary 63 at commencement, 60 at valuation
  lc.value();
  const auto l = smallTable();
  // A fatal check, because the loop below takes both its bound and its indexes from this count.
  ASSERT_EQ(lc.c.lPayments, 71 - 63);
  for (int k = 0; k < lc.c.lPayments; ++k)
    EXPECT_DOUBLE_EQ(lc.c.pdSurvPrimary[k], l[3 + k] / l[0]) << k;
  EXPECT_DOUBLE_EQ(lc.c.dPrimaryReach, 820.0 / 1000);
}

TEST(Survival, InPayEarlierPeriodsAreExactlyOne) {
  LifeCase lc;
  lc.c.dateValuation = makeDate(2002, 7, 1);  // 62.5 at valuation, in pay since 60
  lc.c.usFrequency = Quarterly;
  lc.value();
  const auto l = smallTable();
  // Halfway between two ages UDD is the plain mean of the neighbouring table entries.
  const double l0 = (l[2] + l[3]) / 2;  // UDD at 62.5
  // periods starting at 60, 60.25, ... 62.25 began before the valuation date
  for (int k = 0; k < 10; ++k) ASSERT_EQ(lc.c.pdSurvPrimary[k], 1.0) << k;
  EXPECT_DOUBLE_EQ(lc.c.pdSurvPrimary[10], 1.0);  // 62.5 itself
  EXPECT_DOUBLE_EQ(lc.c.pdSurvPrimary[11], (0.25 * l[2] + 0.75 * l[3]) / l0);  // 62.75
  EXPECT_DOUBLE_EQ(lc.c.pdSurvPrimary[12], l[3] / l0);
  EXPECT_EQ(lc.c.dPrimaryReach, 1.0);
  // Payments 0 to 9 are past; number 10 falls on the valuation date itself and is not counted.
  EXPECT_EQ(lc.c.lPastPayments, 10);
}

TEST(Survival, EachMethodInterpolatesBetweenAges) {
  for (FracMethod method : {Udd, ConstantForce, Balducci}) {
    LifeCase lc;
    lc.c.usFracMethod = method;
    lc.c.usFrequency = Monthly;
    lc.value();
    const auto l = smallTable();
    // month 3: age 60.25
    const double a = l[0], b = l[1], f = 0.25;
    // Balducci interpolates the reciprocals linearly: 1/l = (1 - f)/a + f/b, which rearranges to
    // the last branch.
    const double expect = method == Udd             ? (1 - f) * a + f * b
                          : method == ConstantForce ? a * std::pow(b / a, f)
                                                    : a * b / (f * a + (1 - f) * b);
    EXPECT_NEAR(lc.c.pdSurvPrimary[3], expect / a, 1e-12) << method;
  }
}

TEST(Survival, NoSurvivorsAtTheValuationAgeMakesEveryWeightZero) {
  LifeCase lc;
  lc.c.datePrimaryBirth = makeDate(1925, 1, 1);  // 75: past the table
  lc.value();
  // Dividing by zero survivors would give NaN or infinity, and neither equals 0, so an unguarded
  // ratio fails here.
  for (double p : lc.c.pdSurvPrimary) ASSERT_EQ(p, 0);
  EXPECT_EQ(lc.c.dPrimaryReach, 0);
  EXPECT_EQ(lc.c.dPVAnnuity, 0);
}

TEST(Survival, JointWeightsUseTheJointAnnuitantsTableAndAges) {
  LifeCase lc;
  lc.c.usType = JointLife;
  lc.commenceYear(2001);
  lc.value();
  const auto f = smallTableF();
  // joint 62 at valuation, 63 at commencement
  EXPECT_DOUBLE_EQ(lc.c.pdSurvJoint[0], f[3] / f[2]);
  // Payment 4 is at joint age 67, hence f[7] over f[2].
  EXPECT_DOUBLE_EQ(lc.c.pdSurvJoint[4], f[7] / f[2]);
  EXPECT_DOUBLE_EQ(lc.c.dJointReach, f[3] / f[2]);
}

}  // namespace
}  // namespace orv::valuation::testing
