// Joint life annuities: the three forms in pay and deferred, and the guarantee at the
// survivor's level, against sums written out from the two hand-made tables.
#include <gtest/gtest.h>

#include "life_fixture.h"

namespace orv::valuation::testing {
namespace {

constexpr double kV = 1 / 1.05;

// Survival from the valuation ages (primary 60 male, joint 62 female) to whole years t.
double px(int t, int from = 60) { return lifeAt(smallTable(), 60, from + t) / lifeAt(smallTable(), 60, from); }
double qy(int t, int from = 62) { return lifeAt(smallTableF(), 60, from + t) / lifeAt(smallTableF(), 60, from); }

// Annual annuity-due in pay from the valuation date, with weight w(p, q) per payment.
template <class W>
double dueSum(int payments, W w) {
  double s = 0;
  for (int t = 0; t < payments; ++t) s += std::pow(kV, t) * w(px(t), qy(t));
  return s;
}

LifeCase jointCase(JointForm form, double sigma) {
  LifeCase lc;
  lc.c.usType = JointLife;
  lc.c.usJointForm = form;
  lc.c.dSurvivorFraction = sigma;
  return lc;
}

TEST(JointLife, NonReducingIsBothSingleLivesLessTheJointLife) {
  LifeCase joint = jointCase(NonReducing, 0.6);
  joint.value();
  LifeCase primary;  // male 60
  primary.value();
  LifeCase other;  // female 62 alone
  other.c.usPrimarySex = Female;
  other.c.datePrimaryBirth = other.c.dateJointBirth;
  other.value();
  // a_xy over the joint schedule: the longer of the two lives, 71 - 60 and 73 - 62
  ASSERT_EQ(joint.c.lPayments, 11);
  const double axy = dueSum(11, [](double p, double q) { return p * q; });
  EXPECT_NEAR(joint.c.dPVAnnuity, primary.c.dPVAnnuity + other.c.dPVAnnuity - axy, 1e-12);
  EXPECT_NEAR(joint.c.dJointBoth, axy, 1e-12);
}

TEST(JointLife, ReducingFormsInPay) {
  const double s = 0.6;
  LifeCase primary = jointCase(ReducingOnPrimary, s);
  primary.value();
  EXPECT_NEAR(primary.c.dPVAnnuity, dueSum(11, [&](double p, double q) { return p + s * q * (1 - p); }), 1e-12);
  LifeCase first = jointCase(ReducingOnFirstDeath, s);
  first.value();
  EXPECT_NEAR(first.c.dPVAnnuity,
              dueSum(11, [&](double p, double q) { return p * q + s * (p * (1 - q) + q * (1 - p)); }), 1e-12);
}

TEST(JointLife, ReducingOnFirstDeathWithTheWholePaymentContinuingIsNonReducing) {
  for (bool deferred : {false, true})
    for (GuaranteeLevel level : {GuarFull, GuarSurvivorShare}) {
      LifeCase a = jointCase(ReducingOnFirstDeath, 1.0), b = jointCase(NonReducing, 1.0);
      for (LifeCase *lc : {&a, &b}) {
        if (deferred) lc->commenceYear(2004);
        lc->c.usGuarantee = GuarPayments;
        lc->c.lGuaranteed = 3;
        lc->c.usGuarLevel = level;
        lc->value();
      }
      EXPECT_NEAR(a.c.dPVAnnuity, b.c.dPVAnnuity, 1e-12) << deferred << level;
    }
}

TEST(JointLife, DeferredJointPaymentsNeedThePrimaryToReachCommencement) {
  // commencement in 3 years: primary 63, joint 65. Payments by the joint annuitant
  // alone carry R - p: the primary reached commencement and died since.
  const double s = 0.6;
  const double r = px(3);
  const int n = 73 - 65;  // joint's span is the longer: 8 against 71 - 63
  auto deferredSum = [&](auto w) {
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += std::pow(kV, 3 + k) * w(px(3 + k), qy(3 + k));
    return sum;
  };
  const double expect[] = {
      deferredSum([&](double p, double q) { return p + q * (r - p); }),
      deferredSum([&](double p, double q) { return p + s * q * (r - p); }),
      deferredSum([&](double p, double q) { return p * q + s * (p * (1 - q) + q * (r - p)); }),
  };
  for (JointForm form : {NonReducing, ReducingOnPrimary, ReducingOnFirstDeath}) {
    LifeCase lc = jointCase(form, s);
    lc.commenceYear(2003);
    lc.value();
    ASSERT_EQ(lc.c.lPayments, n);
    EXPECT_NEAR(lc.c.dPrimaryReach, r, 1e-15);
    EXPECT_NEAR(lc.c.dPVAnnuity, expect[form], 1e-12) << form;
  }
}

TEST(JointLife, GuaranteeAtTheSurvivorsLevel) {
  // Guaranteed payments: in full while the payment would be full, the survivor's share
  // otherwise; deferred, only once the primary reached commencement.
  const double s = 0.6;
  const int g = 4;
  for (bool deferred : {false, true}) {
    const int start = deferred ? 3 : 0;
    const double r = deferred ? px(3) : 1.0;
    const int n = deferred ? 8 : 11;
    for (JointForm form : {ReducingOnPrimary, ReducingOnFirstDeath}) {
      double expect = 0;
      for (int k = 0; k < n; ++k) {
        const double p = px(start + k), q = qy(start + k), v = std::pow(kV, start + k);
        double w;
        if (k < g) w = form == ReducingOnPrimary ? p + s * (r - p) : p * q + s * (r - p * q);
        else if (form == ReducingOnPrimary) w = p + s * q * (r - p);
        else w = p * q + s * (p * (1 - q) + q * (r - p));
        expect += v * w;
      }
      LifeCase lc = jointCase(form, s);
      if (deferred) lc.commenceYear(2003);
      lc.c.usGuarantee = GuarPayments;
      lc.c.lGuaranteed = g;
      lc.c.usGuarLevel = GuarSurvivorShare;
      lc.value();
      EXPECT_NEAR(lc.c.dPVAnnuity, expect, 1e-12) << deferred << form;
      // at the full level the guaranteed payments are certain (times R deferred)
      lc.c.usGuarLevel = GuarFull;
      SumAnnuity(lc.c, lc.sink);
      double full = 0;
      for (int k = 0; k < g; ++k) full += std::pow(kV, start + k) * r;
      EXPECT_NEAR(lc.c.dJointGuar, full, 1e-12);
    }
  }
}

TEST(JointLife, ContinuingPaymentsBeforeCommencementAreValuedInPay) {
  LifeCase lc = jointCase(NonReducing, 0.6);
  lc.commenceYear(2003);
  lc.c.usPreBenefit = PreContinue;
  lc.value();
  double expect = 0;
  for (int k = 0; k < 8; ++k) {
    const double p = px(3 + k), q = qy(3 + k);
    expect += std::pow(kV, 3 + k) * (p + q - p * q);
  }
  EXPECT_NEAR(lc.c.dPVAnnuity, expect, 1e-12);
}

}  // namespace
}  // namespace orv::valuation::testing
