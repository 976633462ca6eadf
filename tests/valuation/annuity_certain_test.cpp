// Term certain values against the closed forms of an annuity certain, with j the
// effective rate per payment interval and v = 1 / (1 + j):
//   in arrears   a_n = (1 − v^n) / j
//   in advance   ä_n = (1 + j) · a_n
//   mid-period   (1 + j)^½ · a_n
#include <gtest/gtest.h>

#include <cmath>

#include "case_fixture.h"
#include "money_text.h"

namespace orv::valuation {
namespace {

using testing::CaseTest;

double annuityArrears(double i, double perYear, int n) {
  const double j = std::pow(1 + i, 1 / perYear) - 1;
  return (1 - std::pow(1 + j, -n)) / j;
}

struct CertainCase {
  const char *name;
  std::uint16_t frequency, timing;
  const char *interest, *count;
  double expectedPerUnit;  // present value of payments of 1
};

class AnnuityCertain : public CaseTest, public ::testing::WithParamInterface<CertainCase> {};

TEST_P(AnnuityCertain, MatchesTheClosedForm) {
  const CertainCase &p = GetParam();
  openCase(0, makeDate(2000, 1, 1), [&](CvDialogData &d) {
    d.usFrequency = p.frequency;
    d.usTiming = p.timing;
  });
  ASSERT_NE(commit(UM_CV_INTEREST, p.interest), CvResult::Rejected);
  ASSERT_EQ(commit(UM_CV_COUNT, p.count), CvResult::Accepted);
  ASSERT_EQ(commit(UM_CV_AMOUNT, "1000"), CvResult::Accepted);
  const double expected = 1000 * p.expectedPerUnit;
  EXPECT_NEAR(vc().dPVAnnuity, expected, 1e-9 * expected);
  EXPECT_EQ(vc().dPVTotal, vc().dPVAnnuity);
  EXPECT_EQ(std::string(vc().szPresentValue), FormatCurrency(expected, national));
  EXPECT_NEAR(vc().dAnnuityFactor, vc().dPVAnnuity / vc().dAnnualAmount, 1e-12);
}

const double i75 = 0.075;
INSTANTIATE_TEST_SUITE_P(
    ClosedForms, AnnuityCertain,
    ::testing::Values(
        CertainCase{"MonthlyArrears", Monthly, End, "7.5", "60", annuityArrears(i75, 12, 60)},
        CertainCase{"MonthlyAdvance", Monthly, Beginning, "7.5", "60",
                    std::pow(1.075, 1.0 / 12) * annuityArrears(i75, 12, 60)},
        CertainCase{"MonthlyMiddle", Monthly, Middle, "7.5", "60",
                    std::pow(1.075, 1.0 / 24) * annuityArrears(i75, 12, 60)},
        CertainCase{"AnnualArrears", Annually, End, "7.5", "20", annuityArrears(i75, 1, 20)},
        CertainCase{"QuarterlyAdvance", Quarterly, Beginning, "4", "40",
                    std::pow(1.04, 0.25) * annuityArrears(0.04, 4, 40)},
        CertainCase{"BiAnnualArrears", BiAnnually, End, "7.5", "10", annuityArrears(i75, 0.5, 10)},
        CertainCase{"BiAnnualAdvance", BiAnnually, Beginning, "7.5", "10",
                    1.075 * 1.075 * annuityArrears(i75, 0.5, 10)},
        CertainCase{"DailyArrears", Daily, End, "5", "730", annuityArrears(0.05, 365, 730)},
        CertainCase{"ZeroRateIsTheSum", Monthly, End, "0", "600", 600.0},
        CertainCase{"ZeroRateBiAnnual", BiAnnually, Beginning, "0", "7", 7.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CaseTest, MonthlyCompoundingGivesTheEffectiveRate) {
  openCase(0);
  ASSERT_EQ(commit(UM_CV_INTEREST, "6"), CvResult::Accepted);
  choose(cvid::Compounding, CompMonthly);
  EXPECT_NEAR(vc().dEffective, (std::pow(1.005, 12) - 1) * 100, 1e-12);
  EXPECT_STREQ(vc().szEffectiveRate, "6.1678% effective annual rate");
  EXPECT_STREQ(sink.lastUpdate(cvid::EffectiveRate)->text.c_str(), "6.1678% effective annual rate");
  // monthly in arrears, first period starting on the valuation date: first factor v^(1/12)
  EXPECT_NEAR(vc().pdDiscount[0], std::pow(1 / 1.061677812, 1.0 / 12), 1e-9);
  EXPECT_NEAR(vc().dPVAnnuity, 1000 * (1 - std::pow(1.005, -60)) / 0.005, 1e-6);

  choose(cvid::Compounding, CompAnnually);
  EXPECT_EQ(vc().dEffective, 6.0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(sink.lastUpdate(cvid::EffectiveRate)->value));
}

TEST_F(CaseTest, PaymentsBeforeTheValuationDateAreLeftOut) {
  // Commenced a year before the valuation date, monthly in arrears: the payments of
  // months 1-11 are past; the twelfth falls on the valuation date and is worth its amount.
  openCase(0, makeDate(2001, 1, 1), [](CvDialogData &d) {
    d.dateCommence = makeDate(2000, 1, 1);
    d.dateFirstPayment = makeDate(2000, 2, 1);
    d.dateStop = makeDate(2005, 1, 1);
  });
  EXPECT_EQ(vc().lPastPayments, 11);
  EXPECT_EQ(vc().dateFirstValued, makeDate(2001, 1, 1));
  const double j = std::pow(1.075, 1.0 / 12) - 1;
  const double due49 = (1 + j) * (1 - std::pow(1 + j, -49)) / j;
  EXPECT_NEAR(vc().dPVAnnuity, 1000 * due49, 1e-6);
  EXPECT_NEAR(vc().dVFirst, std::pow(1.075, 1.0 - 1.0 / 12.0) , 1e-12);  // negative t: v^(−1 + 1/12)
}

TEST_F(CaseTest, BiAnnualAmountBases) {
  openCase(0, makeDate(2000, 1, 1), [](CvDialogData &d) {
    d.usFrequency = BiAnnually;
    d.dAmount = 500;
  });
  EXPECT_DOUBLE_EQ(vc().dAnnualAmount, 250);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(sink.lastUpdate(cvid::AmountOther)->value));
  choose(cvid::AmountBasis, PerYear);
  EXPECT_DOUBLE_EQ(vc().dAmountPerPayment, 1000);
  EXPECT_EQ(*std::get<const double *>(sink.lastUpdate(cvid::AmountOther)->value), 1000);
}

TEST_F(CaseTest, IncreasesAndCappedReductions) {
  openCase(0);  // 60 monthly payments of 1000 from 1 January 2000, change date 1 January 2002
  choose(cvid::AdjustKind, ByAmount);
  ASSERT_EQ(commit(UM_CV_ADJUST_AMOUNT, "1500"), CvResult::Accepted);  // a reduction: capped at the payment
  EXPECT_EQ(vc().dAdjustPerPayment, 1000);
  EXPECT_STREQ(vc().szAdjustAmount, "$1,000.00");
  EXPECT_EQ(vc().lAdjustIndex, 24);
  EXPECT_EQ(vc().pdPayment[23], 1000);
  EXPECT_EQ(vc().pdPayment[24], 0);
  const double v = std::pow(1.075, -1.0 / 12);
  EXPECT_NEAR(vc().dPVAnnuity, 1000 * v * (1 - std::pow(v, 24)) / (1 - v), 1e-6);

  ASSERT_EQ(commit(UM_CV_ADJUST_AMOUNT, "-100"), CvResult::Accepted);  // "-" switches to an increase
  EXPECT_EQ(vc().fReduce, 0);
  EXPECT_EQ(vc().pdPayment[59], 1100);
  choose(cvid::AdjustKind, ToAmount);
  EXPECT_EQ(vc().pdPayment[59], 100);
}

TEST_F(CaseTest, SolvingReproducesThePresentValueToTheCent) {
  openCase(0);
  ASSERT_EQ(commit(UM_CV_AMOUNT, "1234.56"), CvResult::Accepted);
  const std::string shown = vc().szPresentValue;
  std::string typed;
  for (char ch : shown)
    if (ch != '$' && ch != ',') typed += ch;
  ASSERT_EQ(commit(UM_CV_AMOUNT, "999"), CvResult::Accepted);
  ASSERT_EQ(commit(UM_CV_PRESENT_VALUE, typed.c_str()), CvResult::Accepted);
  EXPECT_EQ(vc().dAmountEntered, 1234.56);
  EXPECT_STREQ(vc().szAmount, "$1,234.56");
  EXPECT_EQ(std::string(vc().szPresentValue), shown);
  EXPECT_STREQ(sink.lastUpdate(cvid::Amount)->text.c_str(), "$1,234.56");

  // the same text again: nothing happens
  sink.replies.clear();
  EXPECT_EQ(commit(UM_CV_PRESENT_VALUE, vc().szPresentValue), CvResult::Unchanged);
  EXPECT_TRUE(sink.replies.empty());
}

TEST_F(CaseTest, UnreachablePresentValueRestoresTheFieldAndBeeps) {
  openCase(0);
  const ValuationCase before = vc();
  sink.replies.clear();
  EXPECT_EQ(commit(UM_CV_PRESENT_VALUE, "abc"), CvResult::Rejected);
  ASSERT_EQ(sink.replies.size(), 2u);
  EXPECT_EQ(sink.replies[0].kind, testing::Reply::Text);
  EXPECT_EQ(sink.replies[0].text, vc().szPresentValue);
  EXPECT_EQ(sink.replies[1].kind, testing::Reply::Beep);
  EXPECT_EQ(sink.replies[1].number, 800u);
  EXPECT_TRUE(vc() == before);

  choose(cvid::AdjustKind, ByAmount);  // changed payments do not scale with the amount
  EXPECT_EQ(commit(UM_CV_PRESENT_VALUE, "5000"), CvResult::Rejected);
}


// With a cash refund the refund's value moves with the amount; three passes bring the
// solved amount within a cent of the one that gave the present value.
TEST_F(CaseTest, SolvingWithACashRefundConverges) {
  openCase(1, makeDate(2000, 1, 1), [](CvDialogData &d) {
    d.usGuarantee = CashRefund;
    d.dRefundAmount = 100000;
  });
  ASSERT_EQ(commit(UM_CV_AMOUNT, "800"), CvResult::Accepted);
  ASSERT_GT(vc().dPVRefund, 0);
  const std::string target = vc().szPresentValue;
  std::string typed;
  for (char ch : target)
    if (ch != '$' && ch != ',') typed += ch;
  ASSERT_EQ(commit(UM_CV_AMOUNT, "500"), CvResult::Accepted);
  ASSERT_EQ(commit(UM_CV_PRESENT_VALUE, typed.c_str()), CvResult::Accepted);
  EXPECT_NEAR(vc().dAmountEntered, 800, 0.01);
  EXPECT_NEAR(vc().dPVTotal, std::strtod(typed.c_str(), nullptr), 0.01 * vc().dAnnuityFactor * 12);
}

}  // namespace
}  // namespace orv::valuation
