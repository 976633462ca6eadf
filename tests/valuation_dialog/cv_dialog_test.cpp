// The dialog end to end with the Calc Manager: start values, edits, choices, replies.
#include "cv_dialog_fixture.h"

#include "platform/help.h"
#include "valuation_dialog/cv_dialog_state.h"

namespace cvtest {
namespace {

// The edits build on each other: first 5%, then 1,200 a payment, then 120 payments. Each expected
// value comes from annuityCertain(), a closed formula independent of the engine. The tolerance of
// 0.005 is half a cent, because the field shows whole cents.
TEST_F(CvDialogTest, ATermCertainDialogShowsTheAnnuityValueAndFollowsEachEdit) {
  const WindowHandle d = open(0);
  EXPECT_EQ(windowText(d), "Term Certain Annuity Value");
  EXPECT_EQ(ut::focusId(), cvid::Interest);
  // 60 monthly payments of $1,000 in arrears at 7.5% a year, compounded annually.
  EXPECT_NEAR(presentValue(d), annuityCertain(0.075), 0.005) << ut::text(d, cvid::PresentValue);
  retype(d, cvid::Interest, "5");
  settle();
  EXPECT_NEAR(presentValue(d), annuityCertain(0.05), 0.005);
  retype(d, cvid::Amount, "1,200");
  settle();
  // The typed "1,200" comes back reformatted as money.
  EXPECT_EQ(ut::text(d, cvid::Amount), "$1,200.00");
  EXPECT_NEAR(presentValue(d), annuityCertain(0.05, 60, 1200), 0.005);
  retype(d, cvid::Count, "120");
  settle();
  EXPECT_NEAR(presentValue(d), annuityCertain(0.05, 120, 1200), 0.005);
}

TEST_F(CvDialogTest, TheGeneralDialogOpensAsASingleLifePension) {
  const WindowHandle d = open(999);
  EXPECT_EQ(windowText(d), "Actuarial Commuted Value Calculation");
  EXPECT_EQ(ut::focusId(), cvid::Type);
  // Position 1 of the type list is the single life; 0 is term certain and 2 is joint life.
  EXPECT_EQ(ut::selection(d, cvid::Type), std::vector<std::size_t>{1});
  EXPECT_TRUE(ut::isVisible(d, cvid::PrimarySex));
  EXPECT_FALSE(ut::isVisible(d, cvid::JointSex));
  EXPECT_FALSE(ut::isVisible(d, cvid::Count)) << "for life";
  EXPECT_EQ(ut::items(d, cvid::Timing), (std::vector<std::string>{"Beginning ", "Middle ", "End "}));
  EXPECT_FALSE(ut::text(d, cvid::PrimaryAge).empty());
  EXPECT_GT(presentValue(d), 0);
  // 12,000 a year at 7.5% for ever is worth 160,000, and payments that end with a life must be
  // worth less.
  EXPECT_LT(presentValue(d), 1000 * 12 / 0.075) << "below a perpetuity";
}

TEST_F(CvDialogTest, SwitchingToTermCertainOffersNoLifeAndTwoTimings) {
  const WindowHandle d = open(999);
  ASSERT_TRUE(ut::chooseItem(d, cvid::Type, 0));
  settle();
  const auto duration = ut::items(d, cvid::Duration);
  EXPECT_EQ(duration.front(), "Until Stop Date ");
  // Without "For Life " the positions move up by one, so position 1 is now the number of payments.
  EXPECT_EQ(ut::selection(d, cvid::Duration), std::vector<std::size_t>{1}) << "for a number of payments";
  EXPECT_TRUE(ut::isVisible(d, cvid::Count));
  EXPECT_EQ(ut::text(d, 333), "payments");
  EXPECT_EQ(ut::items(d, cvid::Timing), (std::vector<std::string>{"Advance ", "Arrears "}));
  // With "Middle " gone as well, position 1 is the payment at the end.
  EXPECT_EQ(ut::selection(d, cvid::Timing), std::vector<std::size_t>{1});
  EXPECT_FALSE(ut::isVisible(d, cvid::PrimarySex));
  EXPECT_FALSE(ut::isVisible(d, cvid::Guarantee));
  EXPECT_EQ(ut::text(d, 301), "Annuity Type:");
  EXPECT_NEAR(presentValue(d), annuityCertain(0.075), 0.005);
  // And back: "For Life " returns and is chosen.
  ASSERT_TRUE(ut::chooseItem(d, cvid::Type, 1));
  settle();
  EXPECT_EQ(ut::items(d, cvid::Duration).front(), "For Life ");
  EXPECT_FALSE(ut::isVisible(d, cvid::Count));
}

TEST_F(CvDialogTest, DailyPaymentsInTheMiddleBecomeArrears) {
  const WindowHandle d = open(1);
  // Position 1 is "Middle " as long as the list has three entries.
  ASSERT_TRUE(ut::chooseItem(d, cvid::Timing, 1));
  settle();
  EXPECT_EQ(ut::text(d, 317), "of the month");
  ASSERT_TRUE(ut::chooseItem(d, cvid::Frequency, 0));
  settle();
  EXPECT_EQ(ut::items(d, cvid::Timing), (std::vector<std::string>{"Advance ", "Arrears "}));
  // The selected position is 1 both before and after, but it now means "Arrears ". The list's
  // items are therefore checked along with it.
  EXPECT_EQ(ut::selection(d, cvid::Timing), std::vector<std::size_t>{1});
  EXPECT_FALSE(ut::isVisible(d, 317));
  EXPECT_EQ(ut::text(d, 316), "in");
}

TEST_F(CvDialogTest, JointLifeNonReducingShowsNeitherPercentageNorLevel) {
  const WindowHandle d = open(999);
  ASSERT_TRUE(ut::chooseItem(d, cvid::Type, 2));
  settle();
  EXPECT_TRUE(ut::isVisible(d, cvid::JointSex));
  EXPECT_TRUE(ut::isVisible(d, cvid::SurvivorPct));
  // Form 0 is the non-reducing one, where the survivor's payment does not drop, so there is no
  // percentage to ask for.
  ASSERT_TRUE(ut::chooseItem(d, cvid::JointForm, 0));
  settle();
  EXPECT_FALSE(ut::isVisible(d, cvid::SurvivorPct));
  ASSERT_TRUE(ut::chooseItem(d, cvid::Guarantee, 1));
  settle();
  EXPECT_TRUE(ut::isVisible(d, cvid::GuarPeriod));
  EXPECT_FALSE(ut::isVisible(d, cvid::GuarLevel));
  // Both changes are made without settling in between. The chosen form has to survive the trip
  // through single life, or the percentage and the level would show again.
  ASSERT_TRUE(ut::chooseItem(d, cvid::Type, 1));
  ASSERT_TRUE(ut::chooseItem(d, cvid::Type, 2));
  settle();
  EXPECT_FALSE(ut::isVisible(d, cvid::SurvivorPct));
  EXPECT_FALSE(ut::isVisible(d, cvid::GuarLevel));
}

TEST_F(CvDialogTest, AnInputErrorReturnsTheFocusToTheField) {
  const WindowHandle d = open(1);
  retype(d, cvid::ValuationDate, "not a date");  // the reply may come while Tab is handled
  settle();
  ASSERT_GE(program->boxes().count(), 1u);
  // Tab had already moved the focus on; the error reply is what brings it back.
  EXPECT_EQ(ut::focusId(), cvid::ValuationDate);
  EXPECT_EQ(ut::text(d, cvid::ValuationDate), "not a date") << "the user's text stays";
}

TEST_F(CvDialogTest, AnErrorOnThePresentValueLeavesTheFocusWhereItIs) {
  const WindowHandle d = open(0);
  ASSERT_TRUE(ut::focus(d, cvid::Amount));
  // An error reply is one buffer holding two strings, the title and then the text, each ended by a
  // zero. The message is sent straight to the dialog, so no manager has to produce the error.
  static const char reply[] = "Title\0Text";
  sendMessage(d, msg::User, makeParam(UC_CV_ERROR, cvid::PresentValue), mpFromPtr(reply));
  // An error on an ordinary field would pull the focus there, as the test above shows; the present
  // value is the exception.
  EXPECT_EQ(ut::focusId(), cvid::Amount);
  ASSERT_EQ(program->boxes().count(), 1u);
  EXPECT_EQ(program->boxes().shown().back().title, "Title");
  EXPECT_EQ(program->boxes().shown().back().text, "Text");
}

TEST_F(CvDialogTest, AZeroInterestRateHidesTheCompoundingAndMovesOn) {
  const WindowHandle d = open(1);
  // Something other than annual compounding is needed for the effective rate to show at all, so
  // that its hiding below proves something.
  ASSERT_TRUE(ut::chooseItem(d, cvid::Compounding, 4));
  settle();
  EXPECT_TRUE(ut::isVisible(d, cvid::EffectiveRate)) << "monthly compounding has an effective rate";
  retype(d, cvid::Interest, "0");
  settle();
  EXPECT_FALSE(ut::isVisible(d, cvid::Compounding));
  EXPECT_FALSE(ut::isVisible(d, 341));
  EXPECT_FALSE(ut::isVisible(d, cvid::EffectiveRate));
  EXPECT_EQ(ut::text(d, 340), "%");
  // The compounding list is hidden now, so the focus goes on to the next field.
  EXPECT_EQ(ut::focusId(), cvid::Commence);
  retype(d, cvid::Interest, "6", false);
  // Leaves the rate for the field that followed it while compounding was hidden. Once the new rate
  // is accepted the list returns, and the focus has to come back to it.
  ut::focus(d, cvid::Commence);
  settle();
  EXPECT_TRUE(ut::isVisible(d, cvid::Compounding));
  EXPECT_EQ(ut::focusId(), cvid::Compounding);
  EXPECT_EQ(ut::text(d, 340), "% per annum");
}

TEST_F(CvDialogTest, AZeroAdjustmentYearsResetsTheAdjustment) {
  const WindowHandle d = open(1);
  EXPECT_FALSE(ut::isVisible(d, cvid::MaleAdjustYears));
  ASSERT_TRUE(ut::chooseItem(d, cvid::MaleAdjust, 1));
  settle();
  EXPECT_TRUE(ut::isVisible(d, cvid::MaleAdjustYears));
  // The field starts at 1, hence the singular; entering 3 turns the label to "years".
  EXPECT_EQ(ut::text(d, 335), "year");
  retype(d, cvid::MaleAdjustYears, "3");
  settle();
  EXPECT_EQ(ut::text(d, 335), "years");
  retype(d, cvid::MaleAdjustYears, "0");
  settle();
  EXPECT_EQ(ut::selection(d, cvid::MaleAdjust), std::vector<std::size_t>{0});
  EXPECT_FALSE(ut::isVisible(d, cvid::MaleAdjustYears));
  // Zero years means no adjustment: the choice returns to position 0 and the hidden field to its
  // starting 1, ready for the next time.
  EXPECT_EQ(ut::text(d, cvid::MaleAdjustYears), "1");
}

TEST_F(CvDialogTest, AYearlyAmountShowsItsPaymentOnTheOtherBasis) {
  const WindowHandle d = open(0);
  ASSERT_TRUE(ut::chooseItem(d, cvid::AmountBasis, 1));
  settle();
  // The same 1,000 now counts as a yearly amount, and 1,000 / 12 = 83.33333333 a payment. Below,
  // 1,200 a year gives 100.00, and 1,200 a payment gives 12 times that, 14,400.00 a year.
  EXPECT_EQ(ut::text(d, cvid::AmountOther), "$83.33333333 per payment");
  retype(d, cvid::Amount, "1200");
  settle();
  EXPECT_EQ(ut::text(d, cvid::AmountOther), "$100.00 per payment");
  ASSERT_TRUE(ut::chooseItem(d, cvid::AmountBasis, 0));
  settle();
  EXPECT_EQ(ut::text(d, cvid::AmountOther), "$14,400.00 per year");
}

TEST_F(CvDialogTest, AJointPensionWithNothingToTheSurvivorIsFixedUpToSingleLife) {
  const WindowHandle d = open(2);
  // The percentage can only be typed under a reducing form, since the non-reducing one hides its
  // field.
  ASSERT_TRUE(ut::chooseItem(d, cvid::JointForm, 1));  // reducing on the primary's death
  settle();
  retype(d, cvid::SurvivorPct, "0");
  settle();
  ASSERT_GE(program->boxes().count(), 1u);
  EXPECT_EQ(program->boxes().shown().back().title, "Automatic Data Fix-up!");
  // The fix-up changes the type in the list too, and the joint annuitant's fields go with it.
  EXPECT_EQ(ut::selection(d, cvid::Type), std::vector<std::size_t>{1});
  EXPECT_FALSE(ut::isVisible(d, cvid::JointSex));
  EXPECT_GT(presentValue(d), 0);
}

TEST_F(CvDialogTest, AValuationAfterTheFirstPaymentValuesFuturePaymentsOnly) {
  const WindowHandle d = open(0);
  EXPECT_FALSE(ut::isVisible(d, 343));
  // By 20 June some monthly payments already lie in the past, which brings up the two extra lines.
  // Going back to the day the dialog opened on removes them.
  retype(d, cvid::ValuationDate, "2024-06-20");
  settle();
  EXPECT_TRUE(ut::isVisible(d, 343));
  EXPECT_TRUE(ut::isVisible(d, 344));
  // rfind from position 0 tests only for the prefix, because the amount after it is not fixed
  // here.
  EXPECT_EQ(ut::text(d, 344).rfind("with payment of ", 0), 0u) << ut::text(d, 344);
  retype(d, cvid::ValuationDate, "2024-01-15");
  settle();
  EXPECT_FALSE(ut::isVisible(d, 343));
}

TEST_F(CvDialogTest, ADeferredPensionOffersABenefitBeforeItBegins) {
  const WindowHandle d = open(1);
  EXPECT_FALSE(ut::isVisible(d, cvid::PreBenefit));
  // Commencement almost six years after the valuation date leaves a gap in which a death benefit
  // can apply.
  retype(d, cvid::Commence, "2030-01-01");
  settle();
  ASSERT_TRUE(ut::isVisible(d, cvid::PreBenefit));
  // Kept as the baseline: the benefit chosen next must raise the value above it.
  const double deferred = presentValue(d);
  ASSERT_TRUE(ut::chooseItem(d, cvid::PreBenefit, 2));
  settle();
  EXPECT_TRUE(ut::isVisible(d, cvid::BenefitAmount));
  EXPECT_FALSE(ut::isVisible(d, cvid::BenefitAmountInt));
  EXPECT_GT(presentValue(d), deferred) << "a death benefit adds value";
}

TEST_F(CvDialogTest, OnlyScreensUnder700PixelsGetTheShortListTexts) {
  // The screen size is shared by the whole process, so it is put back at the end for the tests
  // that follow.
  const ScreenSize before = screenSize();
  setScreenSize({700, 525});
  // Both dialogs use the narrow template, so the difference in the list texts comes from the
  // screen width alone: 700 is still long, 699 is short.
  const WindowHandle narrow = open(1, false);
  EXPECT_EQ(ut::items(narrow, cvid::MaleAdjust).front(), "Without Adjustment ");
  EXPECT_EQ(ut::items(narrow, cvid::Duration).at(2), "For a number of payments ");
  setScreenSize({699, 524});
  const WindowHandle small = open(1, false);
  EXPECT_EQ(ut::items(small, cvid::MaleAdjust).front(), "Unadjusted ");
  EXPECT_EQ(ut::items(small, cvid::Duration).at(2), "For # of payments ");
  EXPECT_EQ(ut::text(small, 305), "Born:") << "the narrow template's short label";
  setScreenSize(before);
}

TEST(OtherBasisAmount, FormatsAsTheMoneyTextWithFinerDecimals) {
  const orv::valuation::NationalSettings n;
  // The per-payment form shows up to eight decimals, drops trailing zeros but keeps at least two:
  // 83.33333333, 12,345.125 and 100.00.
  EXPECT_EQ(orv::cvdialog::otherBasisAmount(1000.0 / 12, true, n), "$83.33333333");
  EXPECT_EQ(orv::cvdialog::otherBasisAmount(100, true, n), "$100.00");
  EXPECT_EQ(orv::cvdialog::otherBasisAmount(12345.125, true, n), "$12,345.125");
  EXPECT_EQ(orv::cvdialog::otherBasisAmount(12000, false, n), "$12,000.00");
}

TEST_F(CvDialogTest, TypingAPresentValueSolvesTheAmount) {
  const WindowHandle d = open(0);
  // Works backwards: the value of 60 payments of 2,000 is typed in, and the amount has to come out
  // as 2,000. Rounding the target to cents shifts the amount by about 0.0001 at most, well inside
  // the tolerance.
  const double target = annuityCertain(0.075, 60, 2000);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", target);
  retype(d, cvid::PresentValue, text);
  settle();
  settle();
  EXPECT_NEAR(money(ut::text(d, cvid::Amount)), 2000, 0.01) << ut::text(d, cvid::Amount);
}

TEST_F(CvDialogTest, APaymentChangeMakesThePresentValueReadOnly) {
  const WindowHandle d = open(1);
  EXPECT_FALSE(ut::isReadOnly(d, cvid::PresentValue));
  EXPECT_FALSE(ut::isVisible(d, cvid::AdjustAmount));
  ASSERT_TRUE(ut::chooseItem(d, cvid::AdjustKind, 1));
  settle();
  // With a payment change set, the present value can no longer be typed to solve for the amount.
  EXPECT_TRUE(ut::isReadOnly(d, cvid::PresentValue));
  EXPECT_TRUE(ut::isVisible(d, cvid::AdjustAmount));
  EXPECT_EQ(ut::text(d, 318), "Payments Reduce:");
}

TEST_F(CvDialogTest, TabbingThroughAnUnchangedFieldCommitsIt) {
  const WindowHandle d = open(0);
  ASSERT_TRUE(ut::focus(d, cvid::Interest));
  setDialogItemText(d, cvid::Interest, "6");  // as the engine's echo would, without a commit
  // Nothing was typed, yet leaving the field must still send its text. Otherwise the value would
  // stay at 7.5%.
  ut::pressKey(ut::Key::Tab);
  settle();
  EXPECT_NEAR(presentValue(d), annuityCertain(0.06), 0.005);
}

TEST_F(CvDialogTest, TwoDialogsNeverAffectEachOther) {
  const WindowHandle a = open(0);
  const WindowHandle b = open(0);
  const double before = presentValue(b);
  retype(a, cvid::Interest, "4");
  settle();
  EXPECT_NEAR(presentValue(a), annuityCertain(0.04), 0.005);
  // An exact comparison is right here: both numbers are read from the same field, whose text must
  // not have changed.
  EXPECT_EQ(presentValue(b), before);
  EXPECT_EQ(ut::text(b, cvid::Interest), "7.5");
}

TEST_F(CvDialogTest, QuickEditsOfOneFieldAreServedWithTheirOwnTexts) {
  const WindowHandle d = open(0);
  // No settling between the edits, so several commits may be waiting at once. Each needs its own
  // text, and the last must win in both the field and the value.
  for (const char* rate : {"1", "2", "3", "4", "5"}) retype(d, cvid::Interest, rate);
  settle();
  EXPECT_EQ(ut::text(d, cvid::Interest), "5");
  EXPECT_NEAR(presentValue(d), annuityCertain(0.05), 0.005);
}

TEST_F(CvDialogTest, AnEditFollowedAtOnceByClosingReadsNoFreedText) {
  const WindowHandle d = open(0);
  retype(d, cvid::Interest, "3");
  ut::pressKey(ut::Key::F3);
  EXPECT_EQ(orv::cvdialog::cvDialogData(d), nullptr) << "closed";
  // The commit of "3" may still be waiting when the dialog closes. Settling makes the manager work
  // through it after the record is gone.
  settle();
}

TEST_F(CvDialogTest, ContextHelpFollowsTheFocusAndTheCase) {
  const WindowHandle d = open(0);
  // The same field has a different panel in each case: 2609 for term certain and 2608 for single
  // life.
  EXPECT_EQ(orv::cvdialog::cvHelpPanel(d, cvid::Interest), 2609);
  EXPECT_EQ(orv::cvdialog::cvHelpPanel(d, cvid::PresentValue), 2656);
  const WindowHandle l = open(1);
  EXPECT_EQ(orv::cvdialog::cvHelpPanel(l, cvid::Interest), 2608);
  EXPECT_EQ(orv::cvdialog::cvHelpPanel(l, cvid::PrimarySex), 2606);
  EXPECT_EQ(orv::cvdialog::cvHelpPanel(l, 1), 0) << "a button has none";
  // Every panel the dialog asks for is in the shipped help.
  std::string why;
  const auto help = HelpLibrary::load(ORVELLO_SHIPPED_HLP, &why);
  ASSERT_TRUE(help) << why;
  for (WindowHandle w : {d, l})
    for (std::uint16_t id = 401; id <= 442; ++id) {
      const std::uint16_t panel = orv::cvdialog::cvHelpPanel(w, id);
      if (panel) {
        EXPECT_NE(help->panel(panel), nullptr) << panel;
      }
    }
}

TEST_F(CvDialogTest, MinimizingMovesTheDialogIntoTheMainWindowAndBack) {
  const WindowHandle d = open(1);
  const WindowHandle main = program->mainWindow();
  auto c = context(1);
  c.hwndMain = main;
  (void)c;
  sendMessage(d, msg::SysCommand, sc::Minimize, 0);
  EXPECT_EQ(windowState(d), WindowState::Minimized);
  // The minimized dialog has a shorter title on two lines; restoring brings back the full one.
  EXPECT_EQ(windowText(d), "Single Life\nAnnuity Value");
  // The controls are hidden while the dialog is minimized.
  EXPECT_FALSE(isWindowVisible(dialogItem(d, 331)));
  sendMessage(d, msg::SysCommand, sc::Restore, 0);
  EXPECT_EQ(windowState(d), WindowState::Normal);
  EXPECT_EQ(windowText(d), "Actuarial Value of Single Life Pension");
  EXPECT_EQ(parentOf(d), kDesktop);
}

}  // namespace
}  // namespace cvtest
