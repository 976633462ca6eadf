// The valuation report's lines, positions, faces and sizes for cases opened the way the
// commuted value dialog opens them; amounts checked against closed-form values.
#include <cmath>

#include "platform/print/standard_fonts.h"
#include "report_fixture.h"

namespace printing::testing {
namespace {

using platform::print::findStandardFont;
using platform::print::scaledMetrics;

// Line heights in twips, 20 to the point: 240 is 12 point text and 400 is a 20 point title. The
// expected positions below are built from these two heights, which is why the first test asserts
// their values before it uses them.
const int L = scaledMetrics(*findStandardFont("Times-Roman"), 240).lMaxBaselineExt;   // 267
const int L1 = scaledMetrics(*findStandardFont("Times-Bold"), 400).lMaxBaselineExt;   // 461
// Equal to the body text size; one em is the left margin and four are the indent of detail lines.
const int em = 240;

TEST_F(ReportTest, TermCertainHasNoDescriptionGuaranteeOrDeathBlock) {
  open(0);  // 60 monthly payments of 1,000 in arrears from 1 January 2000, 7.5% a year
  const Report r = draw(vc());
  ASSERT_EQ(L, 267);
  ASSERT_EQ(L1, 461);
  const DrawCall& title = r.at("Term Certain Annuity Value Calculation");
  EXPECT_EQ(title.face, "Times-Bold");
  EXPECT_EQ(title.size, 400);
  // y is measured up from the bottom of the page, so moving down the page means subtracting.
  EXPECT_EQ(title.at.y, kLetter.cy - 2 * L1);
  EXPECT_EQ(title.at.x, 2598);  // (12240 - width) / 2
  // No name: the heading follows the title after one section gap.
  const DrawCall& details = r.at("Annuity Details:");
  EXPECT_EQ(details.at, (platform::print::Point{em, title.at.y - 3 * L}));
  EXPECT_EQ(details.face, "Times-Roman");
  EXPECT_EQ(details.size, 240);
  const DrawCall& amount = r.at("$1,000.00 per month ($12,000.00 per year), paid monthly in arrears");
  // One and a half lines in whole numbers: 267 * 3 / 2 is 400, the half twip being dropped.
  // Multiplying first matters, since 3 / 2 alone would give 1.
  EXPECT_EQ(amount.at, (platform::print::Point{4 * em, details.at.y - L * 3 / 2}));
  const DrawCall& begins = r.at("Annuity Begins: January 1, 2000 and continues until January 1, 2005");
  EXPECT_EQ(begins.at.y, amount.at.y - 3 * L);
  EXPECT_EQ(r.at("Last Actual Payment:").at.y, begins.at.y - 2 * L);
  EXPECT_EQ(r.at("January 1, 2005").at.y, begins.at.y - 2 * L);
  EXPECT_EQ(r.at("60").at.y, begins.at.y - 3 * L);
  // These three prefixes belong to life annuities: the guarantee line, the block on death before
  // commencement and the assumptions heading. With payments certain, only the interest assumption
  // is printed.
  EXPECT_FALSE(r.hasPrefix("No Guarantee"));
  EXPECT_FALSE(r.hasPrefix("If the "));
  EXPECT_FALSE(r.hasPrefix("Assumptions"));
  EXPECT_TRUE(r.has("Interest Assumption used to value the above annuity:"));
  EXPECT_TRUE(r.has("7.5% per annum, compounded annually"));

  // 1,000 a month in arrears for 60 months at 7.5% effective: 1000 · (1 − v^60) / i(12).
  const double j = std::pow(1.075, 1.0 / 12) - 1;
  // The monthly rate is about 0.6045%, and the discount over 60 months equals five years at 7.5%,
  // which gives about 50,198.23.
  const double pv = 1000 * (1 - std::pow(1 + j, -60)) / j;
  EXPECT_NEAR(vc().dPVTotal, pv, 0.005);
  char text[64];
  // The thousands comma is put in by hand: 50198 splits into 50 and 198, and the cents are the
  // rounded total of cents modulo 100. This pattern fits amounts from 1,000 up to 999,999.99.
  std::snprintf(text, sizeof text, "$%d,%03d.%02d", static_cast<int>(pv) / 1000, static_cast<int>(pv) % 1000,
                static_cast<int>(std::lround(pv * 100)) % 100);
  const DrawCall& value = r.at(std::string("Present Value of the above annuity as of January 1, 2000  =  ") + text);
  // The 3 * L reaches the row with the number of payments, and the further 4 * L is the gap before
  // the value.
  EXPECT_EQ(value.at, (platform::print::Point{em, begins.at.y - 3 * L - 4 * L}));
  EXPECT_EQ(r.at("Interest Assumption used to value the above annuity:").at.y, value.at.y - 4 * L);
}

TEST_F(ReportTest, AdvanceTimingSaysSoAndDatesFollowIt) {
  open(0);
  choose(cvid::Timing, Beginning);
  const Report r = draw(vc());
  EXPECT_TRUE(r.has("$1,000.00 per month ($12,000.00 per year), paid monthly in advance"));
  EXPECT_TRUE(r.has("January 1, 2000")) << "first payment on commencement";
  EXPECT_EQ(vc().dateFirstPayment, makeDate(2000, 1, 1));
  // The last of 60 payments in advance is on the first day of its period.
  EXPECT_EQ(r.at("Last Actual Payment:").at.y, r.at("December 1, 2004").at.y);
}

TEST_F(ReportTest, YearlyAmountPaidMonthlyShowsThePaymentFirst) {
  open(1);
  // The basis is chosen before the amount is entered, so 12,000 is an amount per year; divided by
  // 12 it must print as 1,000.00 per month, with the yearly figure in the bracket.
  choose(cvid::AmountBasis, PerYear);
  commit(UM_CV_AMOUNT, "12000");
  const Report r = draw(vc());
  EXPECT_TRUE(r.has("$1,000.00 per month ($12,000.00 per year), paid monthly at the end of the month"));
  EXPECT_TRUE(r.has("Immediate Single Life Annuity to a Male Born: June 21, 1948"));
  EXPECT_TRUE(r.has("No Guarantee Period"));
  EXPECT_TRUE(r.has("Mortality Table:"));
  EXPECT_TRUE(r.has("Canadian 1982 Male Mortality without adjustment"));
}

TEST_F(ReportTest, AnnualAnnuityHasNoYearlyBracket) {
  open(1);
  // One payment a year makes the payment and the yearly total the same figure, so the bracket
  // would only repeat it.
  choose(cvid::Frequency, Annually);
  const Report r = draw(vc());
  EXPECT_TRUE(r.has("$1,000.00 per year, paid annually at the end of the year")) << vc().szAmount;
}

TEST_F(ReportTest, ChangeToTheSameAmountPrintsNoChangeLine) {
  open(1);
  choose(cvid::AdjustKind, ToAmount);
  commit(UM_CV_ADJUST_DATE, "1/1/2002");
  // Equal to the payment already in force, so the change has a kind and a date but no effect to
  // print.
  commit(UM_CV_ADJUST_AMOUNT, "1000");
  Report r = draw(vc());
  EXPECT_FALSE(r.hasPrefix("This "));
  EXPECT_FALSE(r.hasPrefix("First Actual Increased"));
  EXPECT_FALSE(r.hasPrefix("First Actual Reduced"));

  // Only the amount is entered again; the kind and date of the change stay from above. 1,200 a
  // month is 14,400 a year.
  commit(UM_CV_ADJUST_AMOUNT, "1200");
  r = draw(vc());
  EXPECT_TRUE(r.has("This increases to $1,200.00 per payment ($14,400.00 per year), beginning January 1, 2002"));
  const DrawCall& label = r.at("First Actual Increased Payment:");
  // The label takes the row directly under the first payment, and its date must share that row.
  EXPECT_EQ(label.at.y, r.at("First Actual Payment:").at.y - L);
  // The change starts with the period that begins on 1 January 2002 (payment 24), paid at
  // its end.
  EXPECT_EQ(vc().lAdjustIndex, 24);
  // The index counts from 0: periods 0 to 23 cover 2000 and 2001, so 24 is January 2002, and
  // payment at its end falls on 1 February.
  EXPECT_EQ(reportPaymentDate(vc(), vc().lAdjustIndex), makeDate(2002, 2, 1));
  EXPECT_EQ(r.at("February 1, 2002").at.y, label.at.y);
}

TEST_F(ReportTest, GuaranteeInYearsWithBiAnnualPaymentsCountsTwoYearsEach) {
  open(1);
  choose(cvid::Frequency, BiAnnually);
  choose(cvid::Guarantee, GuarYears);
  commit(UM_CV_GUAR_PERIOD, "10");
  // A payment every other year is less than one a year, which a whole number per year cannot hold.
  // Zero stands for this case, so code that divides by lPerYear has to treat it apart.
  ASSERT_EQ(vc().lPerYear, 0);
  ASSERT_GT(vc().lGuaranteed, 0);
  char line[96];
  // The years are worked out from the case's own count of payments, two years for each, so the
  // line must agree with the engine's number and not just repeat the 10 typed above.
  std::snprintf(line, sizeof line, "Guarantee Period:  %ld payments (%ld years)", static_cast<long>(vc().lGuaranteed),
                static_cast<long>(vc().lGuaranteed) * 2);
  const Report r = draw(vc());
  EXPECT_TRUE(r.has(line)) << line;
  EXPECT_TRUE(r.hasPrefix("$1,000.00 per period ($500.00 per year), paid every other year in arrears"));
}

TEST_F(ReportTest, DeferredJointLifeContinuingToTheJointAnnuitant) {
  open(2);
  commit(UM_CV_COMMENCE, "1/1/2010");
  choose(cvid::PreBenefit, PreContinue);
  const Report r = draw(vc(), "Jane Doe");
  EXPECT_TRUE(r.has("Deferred Joint Life Annuity Reducing on First Death: 75% to Survivor"));
  const DrawCall& head = r.at("If the Primary Annuitant dies before Pension Commencement Date of:  January 1, 2010");
  EXPECT_EQ(head.at.x, 4 * em);
  const DrawCall& what = r.at("Payments will be made to the Joint Annuitant as scheduled");
  EXPECT_EQ(what.at.y, head.at.y - L);
  // The second line is indented past the first by the width of "Pension " in the body face,
  // measured from the font's metrics rather than counted in characters.
  EXPECT_EQ(what.at.x, 4 * em + platform::print::textTwips(*findStandardFont("Times-Roman"), "Pension ", 240));
  EXPECT_TRUE(r.has("Male Mortality Table:"));
  EXPECT_TRUE(r.has("Female Mortality Table:"));
  // The name line, centred as a pair: label in the normal face, the name in bold.
  const DrawCall& label = r.at("Prepared For:");
  const DrawCall& name = r.at("Jane Doe");
  EXPECT_EQ(label.face, "Times-Roman");
  EXPECT_EQ(name.face, "Times-Bold");
  // Two title lines from the top of the page to the title, then two more to the name line.
  EXPECT_EQ(label.at.y, kLetter.cy - 2 * L1 - 2 * L1);
  // The pair is set at size 320, and the gap between label and name is one more 320.
  EXPECT_EQ(name.at.x, label.at.x + platform::print::textTwips(*findStandardFont("Times-Roman"), "Prepared For:", 320) + 320);
  // With a name given, the heading is placed from the name line instead of from the title.
  EXPECT_EQ(r.at("Benefit Details:").at.y, label.at.y - 3 * L);
}

TEST_F(ReportTest, LandscapeUsesTheShorterGaps) {
  open(1);
  const Report r = draw(vc(), "", kLetterLandscape);
  const DrawCall& title = r.at("Single Life Annuity Value Calculation");
  // Landscape raises the title by half a title line: 922 - 230 leaves it 692 twips below the top
  // edge.
  EXPECT_EQ(title.at.y, kLetterLandscape.cy - 2 * L1 + L1 / 2);
  const DrawCall& details = r.at("Benefit Details:");
  EXPECT_EQ(details.at.y, title.at.y - 2 * L);
  const DrawCall& guarantee = r.at("No Guarantee Period");
  const DrawCall& value = r.at(std::string("Actuarial Present Value of the above benefit as of January 1, 2000  =  ") +
                               vc().szPresentValue);
  // The usual gap of four lines loses one and a half: 1068 - 400 is 668 twips.
  EXPECT_EQ(value.at.y, guarantee.at.y - (4 * L - L * 3 / 2));
  // The bottom edge is y = 0, so a baseline at or below it would mean that the shorter gaps still
  // don't fit the report on the page.
  for (const DrawCall& c : r.calls) EXPECT_GT(c.at.y, 0) << c.text;
}

}  // namespace
}  // namespace printing::testing

namespace printing::testing {
namespace {

TEST_F(ReportTest, RefundAndDeathBenefitWithInterestAndPastPayments) {
  open(1);
  // Commencement ten years after the valuation date makes the annuity deferred, which brings in
  // the block on death before commencement.
  commit(UM_CV_COMMENCE, "1/1/2010");
  choose(cvid::Guarantee, CashRefundInterest);
  commit(UM_CV_REFUND_AMOUNT_INT, "50000");
  commit(UM_CV_REFUND_RATE, "3");
  choose(cvid::PreBenefit, PreWithInterest);
  commit(UM_CV_BENEFIT_AMOUNT_INT, "20000");
  commit(UM_CV_BENEFIT_RATE, "4");
  Report r = draw(vc());
  // Amount and rate are taken from the case's own texts, so this checks the wording around them
  // and not their format. The match stops at "from" and leaves the date open.
  const std::string refund = std::string("Modified Cash Refund Guarantee:  ") + vc().szRefundAmount + " with " +
                             vc().szRefundRate + "% interest from ";
  EXPECT_TRUE(r.hasPrefix(refund)) << refund;
  const std::string benefit = std::string("A Death Benefit of ") + vc().szBenefitAmount + " with " + vc().szBenefitRate +
                              "% interest from ";
  EXPECT_TRUE(r.hasPrefix(benefit)) << benefit;
  EXPECT_TRUE(r.has("will be paid in lieu of other benefits"));
  EXPECT_TRUE(r.has("If the Annuitant dies before Pension Commencement Date of:  January 1, 2010"));

  // Valued after payments began: the note names the first payment valued.
  open(1);
  // Dates can be typed day first; 15 could not be a month.
  commit(UM_CV_VALUATION_DATE, "15/6/2000");
  ASSERT_LT(vc().dateFirstPayment, vc().dateValuation);
  r = draw(vc());
  EXPECT_TRUE(r.has("Valuing future payments only, starting with the payment on July 1, 2000"));
  // Payments fall on the first of the month, so after 15 June the next one is on 1 July.
  EXPECT_EQ(vc().dateFirstValued, makeDate(2000, 7, 1));
}

}  // namespace
}  // namespace printing::testing
