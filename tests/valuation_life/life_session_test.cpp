// The life steps in their places among the requests: guarantees entered and converted,
// changed payments with the reduction cap and the sign switch, solving the amount with
// a cash refund, the death benefit as the valuation date moves, and missing tables.
#include <gtest/gtest.h>

#include "life_fixture.h"
#include "pensiro/calc_messages.h"
#include "schedule.h"

namespace orv::valuation::testing {
namespace {

// Σ v·P·p over the valued payments of a single life case, from its arrays.
double singleLifeSum(const ValuationCase &c) {
  double s = 0;
  for (int k = c.lPastPayments; k < c.lPayments; ++k) s += c.pdDiscount[k] * c.pdPayment[k] * c.pdSurvPrimary[k];
  return s;
}

TEST(LifeSession, OpensOnTheSyntheticTables) {
  Session s;
  const ValuationCase &c = s.vc();
  EXPECT_EQ(s.sink.errors(), 0);
  EXPECT_EQ(c.usMaleEnd, 111);
  // male born 21 June 1948, 75.57 on 15 January 2024: (111 - 75) years of monthly payments
  EXPECT_EQ(c.lPayments, 36 * 12);
  EXPECT_NEAR(c.dPVAnnuity, singleLifeSum(c), 1e-9);
  EXPECT_GT(c.dPVAnnuity, 1000 * 12 * 5);
  EXPECT_LT(c.dPVAnnuity, 1000 * 12 * 15);
}

TEST(LifeSession, GuaranteeInYearsIsStoredInPaymentsAndShownInYears) {
  Session s(1, [](CvDialogData &d) {
    d.usGuarantee = GuarYears;
    d.usGuarPeriod = 10;
  });
  EXPECT_EQ(s.vc().lGuaranteed, 120);
  ASSERT_EQ(s.commit(UM_CV_GUAR_PERIOD, "15"), CvResult::Accepted);
  EXPECT_EQ(s.vc().lGuaranteed, 180);
  ASSERT_NE(s.lastUpdate(cvid::GuarPeriod), nullptr);
  EXPECT_EQ(std::get<std::uint32_t>(s.lastUpdate(cvid::GuarPeriod)->value), 15u);
  // longer than the payments: cut to whole years within them
  ASSERT_EQ(s.commit(UM_CV_GUAR_PERIOD, "80"), CvResult::Accepted);
  EXPECT_EQ(s.vc().lGuaranteed, 36 * 12);
  EXPECT_EQ(std::get<std::uint32_t>(s.lastUpdate(cvid::GuarPeriod)->value), 36u);
  // the guarantee adds the certain part of its payments
  Session plain;
  double extra = 0;
  for (int k = 0; k < 36 * 12; ++k) extra += plain.vc().pdDiscount[k] * 1000 * (1 - plain.vc().pdSurvPrimary[k]);
  EXPECT_NEAR(s.vc().dPVAnnuity - plain.vc().dPVAnnuity, extra, 1e-6);
}

TEST(LifeSession, GuaranteeInYearsKeepsItsYearsAcrossAFrequencyChange) {
  Session s(1, [](CvDialogData &d) {
    d.usGuarantee = GuarYears;
    d.usGuarPeriod = 10;
  });
  ASSERT_EQ(s.choose(cvid::Frequency, Quarterly), CvResult::Accepted);
  EXPECT_EQ(s.vc().lGuaranteed, 40);
  ASSERT_EQ(s.choose(cvid::Frequency, BiAnnually), CvResult::Accepted);
  EXPECT_EQ(s.vc().lGuaranteed, 5);
  ASSERT_EQ(s.choose(cvid::Frequency, Daily), CvResult::Accepted);
  EXPECT_EQ(s.vc().lGuaranteed, 3650);
  // the value is the single life plus the certain part of ten years of daily payments
  Session plain(1, [](CvDialogData &d) { d.usFrequency = Daily; });
  const ValuationCase &c = s.vc(), &p = plain.vc();
  ASSERT_EQ(c.lPayments, p.lPayments);
  double extra = 0;
  for (int k = 0; k < 3650; ++k) extra += p.pdDiscount[k] * p.pdPayment[k] * (1 - p.pdSurvPrimary[k]);
  EXPECT_NEAR(c.dPVAnnuity - p.dPVAnnuity, extra, 1e-6);
}

TEST(LifeSession, BiAnnualGuaranteeNeedsAnEvenNumberOfYears) {
  Session s(1, [](CvDialogData &d) {
    d.usFrequency = BiAnnually;
    d.usGuarantee = GuarYears;
    d.usGuarPeriod = 4;
  });
  EXPECT_EQ(s.vc().lGuaranteed, 2);
  EXPECT_EQ(s.commit(UM_CV_GUAR_PERIOD, "9"), CvResult::Rejected);
  EXPECT_EQ(s.sink.replies.back().text,
            "INVALID GUARANTEE PERIOD|The guarantee period for a pension paid bi-annually must be an even number of "
            "years!");
  EXPECT_EQ(s.vc().lGuaranteed, 2);
  EXPECT_EQ(s.commit(UM_CV_GUAR_PERIOD, "10"), CvResult::Accepted);
  EXPECT_EQ(s.vc().lGuaranteed, 5);
}

TEST(LifeSession, GuaranteeFormChangeKeepsTheCountInWholeYears) {
  Session s(1, [](CvDialogData &d) {
    d.usGuarantee = GuarPayments;
    d.usGuarPeriod = 125;
  });
  EXPECT_EQ(s.vc().lGuaranteed, 125);
  ASSERT_EQ(s.choose(cvid::Guarantee, GuarYears), CvResult::Accepted);
  EXPECT_EQ(s.vc().lGuaranteed, 120);
  EXPECT_EQ(std::get<std::uint32_t>(s.lastUpdate(cvid::GuarPeriod)->value), 10u);
  // refund forms have no guaranteed payments in the annuity's sum
  const double guaranteed = s.vc().dPVAnnuity;
  ASSERT_EQ(s.choose(cvid::Guarantee, CashRefund), CvResult::Accepted);
  EXPECT_LT(s.vc().dPVAnnuity, guaranteed);
  EXPECT_NEAR(s.vc().dPVAnnuity, singleLifeSum(s.vc()), 1e-9);
  EXPECT_GT(s.vc().dPVRefund, 0);
}

TEST(LifeSession, ReductionByMoreThanThePaymentIsCappedAtThePayment) {
  Session s(1, [](CvDialogData &d) {
    d.usAdjustKind = ByAmount;
    d.fReduce = 1;
    d.dAdjustAmount = 100;
  });
  const ValuationCase &c = s.vc();
  ASSERT_EQ(c.lAdjustIndex, 24);  // two years after commencement
  EXPECT_EQ(c.pdPayment[24], 900);
  ASSERT_EQ(s.commit(UM_CV_ADJUST_AMOUNT, "1500"), CvResult::Accepted);
  EXPECT_EQ(c.dAdjustPerPayment, 1000);
  EXPECT_EQ(c.dAdjustEntered, 1000);
  EXPECT_STREQ(c.szAdjustAmount, "$1,000.00");
  ASSERT_NE(s.lastUpdate(cvid::AdjustAmount), nullptr);
  EXPECT_STREQ(std::get<const char *>(s.lastUpdate(cvid::AdjustAmount)->value), "$1,000.00");
  for (int k = 0; k < 24; ++k) ASSERT_EQ(c.pdPayment[k], 1000);
  for (int k = 24; k < c.lPayments; ++k) ASSERT_EQ(c.pdPayment[k], 0);
  double first = 0;
  for (int k = 0; k < 24; ++k) first += c.pdDiscount[k] * 1000 * c.pdSurvPrimary[k];
  EXPECT_NEAR(c.dPVAnnuity, first, 1e-9);
  // entered per year, the cap is the year's payments
  ASSERT_EQ(s.choose(cvid::AdjustBasis, PerYear), CvResult::Accepted);
  ASSERT_EQ(s.commit(UM_CV_ADJUST_AMOUNT, "20000"), CvResult::Accepted);
  EXPECT_EQ(c.dAdjustEntered, 12000);
  EXPECT_EQ(c.dAdjustPerPayment, 1000);
}

TEST(LifeSession, EachMinusSwitchesBetweenReductionAndIncrease) {
  Session s(1, [](CvDialogData &d) {
    d.usAdjustKind = ByAmount;
    d.fReduce = 1;
    d.dAdjustAmount = 100;
  });
  const ValuationCase &c = s.vc();
  const std::size_t before = s.sink.replies.size();
  ASSERT_EQ(s.commit(UM_CV_ADJUST_AMOUNT, "-250"), CvResult::Accepted);
  EXPECT_EQ(c.fReduce, 0);
  EXPECT_EQ(c.pdPayment[30], 1250);
  int switches = 0;
  for (std::size_t i = before; i < s.sink.replies.size(); ++i)
    if (s.sink.replies[i].kind == Reply::Update && s.sink.replies[i].id == cvid::ReduceFlag) {
      ++switches;
      EXPECT_EQ(*std::get<const Bool32 *>(s.sink.replies[i].value), 0);
    }
  EXPECT_EQ(switches, 1);
  ASSERT_EQ(s.commit(UM_CV_ADJUST_AMOUNT, "--250"), CvResult::Accepted);  // two switches: still an increase
  EXPECT_EQ(c.fReduce, 0);
  ASSERT_EQ(s.commit(UM_CV_ADJUST_AMOUNT, "250-"), CvResult::Accepted);
  EXPECT_EQ(c.fReduce, 1);
  EXPECT_EQ(c.pdPayment[30], 750);
  EXPECT_NEAR(c.dPVAnnuity, singleLifeSum(c), 1e-9);
  // to an amount: every payment from the date becomes it
  ASSERT_EQ(s.choose(cvid::AdjustKind, ToAmount), CvResult::Accepted);
  EXPECT_EQ(c.pdPayment[23], 1000);
  EXPECT_EQ(c.pdPayment[24], 250);
  EXPECT_NEAR(c.dPVAnnuity, singleLifeSum(c), 1e-9);
}

TEST(LifeSession, SolvingWithACashRefundRunsThreeRefiningPasses) {
  // A refund of about three years' payments at the solved amount (120000 against some
  // 3600 a month), single and joint, with and without interest. The refund's value
  // falls as the amount rises, so the first solve overshoots; the three passes bring
  // the total within 0.01% of the value asked for (a few dollars in 250000: a single
  // life at 75 gets within $7, a joint life within $0.15), where one solve alone misses
  // by hundreds. Rounding the amount to cents adds at most half a cent per payment.
  for (unsigned mode : {1u, 2u})
    for (unsigned form : {CashRefund, CashRefundInterest}) {
      const auto setup = [&](CvDialogData &d) {
        d.usGuarantee = static_cast<std::uint16_t>(form);
        d.dRefundAmount = 120000;
        d.dateRefundAccrual = d.dateCommence;
      };
      Session s(mode, setup);
      const double refundBefore = s.vc().dPVRefund, factor = s.vc().dAnnuityFactor * 12;
      ASSERT_GT(refundBefore, 0);
      const double target = 250000;
      ASSERT_EQ(s.commit(UM_CV_PRESENT_VALUE, "$250,000.00"), CvResult::Accepted);
      const ValuationCase &c = s.vc();
      const double solved = std::strtod(c.szSolvedAmount, nullptr);
      EXPECT_NEAR(c.dAmountEntered, std::floor(solved * 100 + 0.5) / 100, 1e-9);
      EXPECT_NEAR(c.dPVTotal, target, 1e-4 * target) << mode << " " << form;
      // one solve without the passes
      const double once = (target - refundBefore) / factor;
      Session single(mode, [&](CvDialogData &d) {
        setup(d);
        d.dAmount = once;
      });
      EXPECT_GT(std::abs(single.vc().dPVTotal - target), 20 * std::abs(c.dPVTotal - target)) << mode << " " << form;
      EXPECT_GT(std::abs(single.vc().dPVTotal - target), 100.0);
    }
}

TEST(LifeSession, DeathBenefitEndsWhenTheValuationReachesCommencement) {
  Session s(1, [](CvDialogData &d) {
    d.dateCommence = makeDate(2029, 1, 15);
    d.dateFirstPayment = PaymentDate(d.dateCommence, Frequency{d.usFrequency}, PaymentTiming{d.usTiming});
    d.usPreBenefit = PreLumpSum;
    d.dBenefitAmount = 50000;
  });
  const ValuationCase &c = s.vc();
  EXPECT_EQ(c.lMonths, 61);
  EXPECT_GT(c.dPVBenefit, 0);
  EXPECT_LT(c.dPVBenefit, 50000 * (1 - c.dPrimaryReach));
  ASSERT_EQ(s.commit(UM_CV_VALUATION_DATE, "15 January 2029"), CvResult::Accepted);
  EXPECT_EQ(c.dPVBenefit, 0);
  ASSERT_EQ(s.commit(UM_CV_VALUATION_DATE, "14 January 2029"), CvResult::Accepted);
  EXPECT_EQ(c.dPVBenefit, 0);  // within the last month: no whole month to die in
  ASSERT_EQ(s.commit(UM_CV_VALUATION_DATE, "15 December 2028"), CvResult::Accepted);
  EXPECT_EQ(c.lMonths, 2);
  EXPECT_GT(c.dPVBenefit, 0);
}

TEST(LifeSession, SetBackReloadsTheTableAndLengthensTheSchedule) {
  Session s;
  ASSERT_EQ(s.choose(cvid::MaleAdjust, SetBack), CvResult::Accepted);
  ASSERT_EQ(s.commit(UM_CV_MALE_ADJ_YEARS, "3"), CvResult::Accepted);
  EXPECT_EQ(s.vc().usMaleEnd, 114);
  EXPECT_EQ(s.vc().lPayments, 39 * 12);
  // as a male three years younger without adjustment
  Session younger(1, [](CvDialogData &d) { d.datePrimaryBirth = makeDate(1951, 6, 21); });
  EXPECT_NEAR(s.vc().dPVAnnuity, younger.vc().dPVAnnuity, 1e-6);
}

TEST(LifeSession, AMissingTableIsToldAndNothingIsValuedOnIt) {
  Session s(2, [](CvDialogData &d) { std::strcpy(d.szFemaleTable, "NOPE"); });
  ASSERT_EQ(s.sink.errors(), 1);
  EXPECT_EQ(s.sink.replies.back().id, cvid::FemaleTable);
  EXPECT_FALSE(std::isfinite(s.vc().dPVTotal));
  EXPECT_STREQ(s.vc().szPresentValue, "");
  // a single life on the male table is valued again
  ASSERT_EQ(s.choose(cvid::Type, SingleLife), CvResult::Accepted);
  EXPECT_TRUE(std::isfinite(s.vc().dPVTotal));
  ASSERT_EQ(s.commit(UM_CV_FEMALE_TABLE, "TF"), CvResult::Accepted);
  ASSERT_EQ(s.choose(cvid::Type, JointLife), CvResult::Accepted);
  EXPECT_TRUE(std::isfinite(s.vc().dPVTotal));
  EXPECT_EQ(s.sink.errors(), 1);
}


TEST(LifeSession, ASexChangeValuesOnTheOtherTablesWholeSpan) {
  // the female table runs five years longer than the male one
  const auto longer = [](Session &s) {
    s.rates.addColumn("TF5", 20, kSurvivorsColumn, gompertzLives(0.0003, 0.00001, 1.1, 115));
    ASSERT_EQ(s.commit(UM_CV_FEMALE_TABLE, "TF5"), CvResult::Accepted);
  };
  Session s;
  longer(s);
  ASSERT_EQ(s.vc().lPayments, 36 * 12);
  ASSERT_EQ(s.choose(cvid::PrimarySex, Female), CvResult::Accepted);
  Session female(1, [](CvDialogData &d) { d.usPrimarySex = Female; });
  longer(female);
  EXPECT_EQ(s.vc().usPrimaryEnd, female.vc().usPrimaryEnd);
  EXPECT_EQ(s.vc().lPayments, female.vc().lPayments);
  EXPECT_NEAR(s.vc().dPVTotal, female.vc().dPVTotal, 1e-6);
  // and back
  ASSERT_EQ(s.choose(cvid::PrimarySex, Male), CvResult::Accepted);
  Session male;
  EXPECT_EQ(s.vc().lPayments, male.vc().lPayments);
  EXPECT_NEAR(s.vc().dPVTotal, male.vc().dPVTotal, 1e-6);
}

TEST(LifeSession, AJointSexChangeToo) {
  Session s(2);
  s.rates.addColumn("TM5", 20, kSurvivorsColumn, gompertzLives(0.0003, 0.00001, 1.1, 115));
  ASSERT_EQ(s.commit(UM_CV_MALE_TABLE, "TM5"), CvResult::Accepted);
  ASSERT_EQ(s.choose(cvid::JointSex, Male), CvResult::Accepted);
  Session direct(2, [](CvDialogData &d) { d.usJointSex = Male; });
  direct.rates.addColumn("TM5", 20, kSurvivorsColumn, gompertzLives(0.0003, 0.00001, 1.1, 115));
  ASSERT_EQ(direct.commit(UM_CV_MALE_TABLE, "TM5"), CvResult::Accepted);
  EXPECT_EQ(s.vc().lPayments, direct.vc().lPayments);
  EXPECT_NEAR(s.vc().dPVTotal, direct.vc().dPVTotal, 1e-6);
}

// A choice made after opening values the case as opening with it does: no step of the
// valuation is left holding the earlier choice (the interpolation method of a single
// life, the refund's interest credit after a timing change).
TEST(LifeSession, AChoiceValuesAsOpeningWithIt) {
  struct Choice {
    unsigned mode;
    ControlId id;
    std::uint16_t value;
    void (*direct)(CvDialogData &);
  };
  const auto refund = [](CvDialogData &d) {
    d.usGuarantee = CashRefundInterest;
    d.dRefundAmount = 150000;
  };
  const Choice choices[] = {
      {1, cvid::FracMethod, ConstantForce, [](CvDialogData &d) { d.usFracMethod = ConstantForce; }},
      {1, cvid::FracMethod, Balducci, [](CvDialogData &d) { d.usFracMethod = Balducci; }},
      {2, cvid::FracMethod, Balducci, [](CvDialogData &d) { d.usFracMethod = Balducci; }},
      {1, cvid::Timing, Middle, [](CvDialogData &d) { d.usTiming = Middle; }},
      {1, cvid::Timing, Beginning, [](CvDialogData &d) { d.usTiming = Beginning; }},
      {2, cvid::Timing, Middle, [](CvDialogData &d) { d.usTiming = Middle; }},
  };
  for (const Choice &ch : choices) {
    SCOPED_TRACE(::testing::Message() << "mode " << ch.mode << " id " << ch.id << " value " << ch.value);
    Session edited(ch.mode, refund);
    ASSERT_EQ(edited.choose(ch.id, ch.value), CvResult::Accepted);
    Session direct(ch.mode, [&](CvDialogData &d) {
      refund(d);
      ch.direct(d);
      d.dateFirstPayment = PaymentDate(d.dateCommence, Frequency{d.usFrequency}, PaymentTiming{d.usTiming});
    });
    ASSERT_GT(direct.vc().dPVRefund, 0);
    EXPECT_NEAR(edited.vc().dPVAnnuity, direct.vc().dPVAnnuity, 1e-7);
    EXPECT_NEAR(edited.vc().dPVRefund, direct.vc().dPVRefund, 1e-7);
    EXPECT_STREQ(edited.vc().szPresentValue, direct.vc().szPresentValue);
  }
}

// The joint annuitant's age at a new commencement is measured from the birth date, as
// at opening, so the value does not depend on how the date was reached.
TEST(LifeSession, ACommencementEditValuesAsOpeningWithIt) {
  Session edited(2);
  ASSERT_EQ(edited.commit(UM_CV_COMMENCE, "15/3/2026"), CvResult::Accepted);
  Session direct(2, [](CvDialogData &d) {
    d.dateCommence = makeDate(2026, 3, 15);
    d.dateAdjust = makeDate(2028, 3, 15);
    d.dateFirstPayment = PaymentDate(d.dateCommence, Frequency{d.usFrequency}, PaymentTiming{d.usTiming});
  });
  EXPECT_EQ(edited.vc().dJointAgeStart, direct.vc().dJointAgeStart);
  EXPECT_EQ(edited.vc().dPrimaryAgeStart, direct.vc().dPrimaryAgeStart);
  EXPECT_EQ(edited.vc().lPayments, direct.vc().lPayments);
  EXPECT_NEAR(edited.vc().dPVTotal, direct.vc().dPVTotal, 1e-7);
}

}  // namespace
}  // namespace orv::valuation::testing
