// The request API: which replies go out, in which order, and what each request leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <utility>

#include "calc_cases.h"
#include "case_fixture.h"
#include "cv_fields.h"

namespace orv::valuation {
namespace {

using testing::CaseTest;
using testing::Reply;

TEST_F(CaseTest, OpeningWritesOnlyDirectlyThenTheOtherBasis) {
  openCase(0);
  // during the opening computation the dialog is not yet in the slot table
  ASSERT_FALSE(sink.replies.empty());
  for (const Reply &r : sink.replies) EXPECT_NE(r.kind, Reply::Fixup);
  const auto updates = sink.of(Reply::Update);
  ASSERT_EQ(updates.size(), 1u);  // the final ConvertAmount
  EXPECT_EQ(updates[0].id, cvid::AmountOther);
  EXPECT_EQ(*std::get<const double *>(updates[0].value), 12000);
  const auto texts = sink.of(Reply::Text);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().id, cvid::PresentValue);
  EXPECT_EQ(texts.back().text, vc().szPresentValue);
  EXPECT_EQ(vc().lPayments, 60);
  EXPECT_EQ(vc().hwndDialog, 7u);
  EXPECT_EQ(vc().pdSurvPrimary.size(), 60u);  // both survival arrays exist for any type
  EXPECT_EQ(vc().pdSurvJoint.size(), 60u);
}

TEST_F(CaseTest, InterestEditRepliesInStepOrder) {
  openCase(0);
  sink.replies.clear();
  ASSERT_EQ(commit(UM_CV_INTEREST, "5.25"), CvResult::Accepted);
  ASSERT_EQ(sink.replies.size(), 3u);
  EXPECT_EQ(sink.replies[0].id, cvid::Interest);
  EXPECT_EQ(sink.replies[0].text, "5.25");
  EXPECT_EQ(std::get<const char *>(sink.replies[0].value), vc().szInterestRate);  // points into the case
  EXPECT_EQ(sink.replies[1].id, cvid::EffectiveRate);
  EXPECT_EQ(sink.replies[2].kind, Reply::Text);
  EXPECT_EQ(sink.replies[2].id, cvid::PresentValue);
}

TEST_F(CaseTest, FullSurvivorShareMakesTheFormNonReducing) {
  openCase(2);
  ASSERT_EQ(commit(UM_CV_SURVIVOR_PCT, "100"), CvResult::Accepted);
  EXPECT_EQ(vc().usJointForm, NonReducing);
  EXPECT_STREQ(vc().szSurvivorPct, "75");  // the stored percentage stays
  EXPECT_DOUBLE_EQ(vc().dSurvivorFraction, 0.75);
  const auto selects = sink.of(Reply::Select);
  ASSERT_EQ(selects.size(), 1u);
  EXPECT_EQ(selects[0].id, cvid::JointForm);
  EXPECT_EQ(selects[0].number, 0u);
}

TEST_F(CaseTest, NothingToTheSurvivorIsASingleLife) {
  openCase(2);
  choose(cvid::JointForm, ReducingOnPrimary);
  sink.replies.clear();
  ASSERT_EQ(commit(UM_CV_SURVIVOR_PCT, "0"), CvResult::Accepted);
  EXPECT_EQ(vc().usType, SingleLife);
  EXPECT_DOUBLE_EQ(vc().dSurvivorFraction, 0.75);
  EXPECT_EQ(sink.of(Reply::Fixup).size(), 1u);
  const auto selects = sink.of(Reply::Select);
  ASSERT_EQ(selects.size(), 1u);
  EXPECT_EQ(selects[0].id, cvid::Type);
  EXPECT_EQ(selects[0].number, 1u);
}

TEST_F(CaseTest, TypeChangesMoveTheDuration) {
  openCase(999);
  EXPECT_EQ(vc().usDuration, ForLife);
  choose(cvid::Type, TermCertain);
  EXPECT_EQ(vc().usDuration, ForPayments);
  EXPECT_EQ(vc().lPayments, 60);
  choose(cvid::Type, SingleLife);
  EXPECT_EQ(vc().usDuration, ForLife);
  EXPECT_EQ(choose(cvid::Duration, ForLife), CvResult::Unchanged);
  EXPECT_EQ(choose(999, 1), CvResult::Ignored);
  EXPECT_EQ(choose(cvid::Frequency, 10), CvResult::Ignored);
}

TEST_F(CaseTest, DailyPaymentsHaveNoMiddle) {
  openCase(1);
  choose(cvid::Timing, Middle);
  sink.replies.clear();
  choose(cvid::Frequency, Daily);
  EXPECT_EQ(vc().usTiming, End);
  const auto *sent = sink.lastUpdate(cvid::Timing);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(std::get<std::uint32_t>(sent->value), End);
}

TEST_F(CaseTest, MissingTableIsToldAndGivesNoValue) {
  rates = MemoryRateSource{};  // a data file without tables
  openCase(0);
  EXPECT_TRUE(sink.of(Reply::Error).empty());  // a term certain case needs none
  EXPECT_STRNE(vc().szPresentValue, "");
  choose(cvid::Type, SingleLife);
  const auto errors = sink.of(Reply::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].id, cvid::MaleTable);
  EXPECT_EQ(errors[0].text.substr(0, 26), "TABLE NOT AVAILABLE - CAN8");
  EXPECT_STREQ(vc().szPresentValue, "");
  EXPECT_TRUE(std::isnan(vc().dPVTotal));
  choose(cvid::Frequency, Quarterly);  // told once
  EXPECT_EQ(sink.of(Reply::Error).size(), 1u);
}

TEST_F(CaseTest, TwoCasesAreIndependentAndAClosedOneIgnoresRequests) {
  openCase(0);
  testing::RecordingSink otherSink;
  CalcSession other(otherSink, rates, national);
  other.open(cvStartValues(0, makeDate(2000, 1, 1), true, national), 8);
  ASSERT_EQ(commit(UM_CV_AMOUNT, "2000"), CvResult::Accepted);
  EXPECT_EQ(other.valuationCase().dAmountEntered, 1000);
  EXPECT_NEAR(vc().dPVTotal, 2 * other.valuationCase().dPVTotal, 1e-6);
  EXPECT_TRUE(otherSink.of(Reply::Update).size() == 1u);
  other.close();
  EXPECT_FALSE(other.isOpen());
  EXPECT_EQ(other.commit(UM_CV_AMOUNT, "5"), CvResult::Ignored);
  EXPECT_EQ(other.choice(cvid::Frequency, 1), CvResult::Ignored);
}

TEST_F(CaseTest, CommencementMoveKeepsTheCountAndRecountsTheChange) {
  openCase(0);
  choose(cvid::AdjustKind, ByAmount);
  ASSERT_EQ(commit(UM_CV_ADJUST_AMOUNT, "-100"), CvResult::Accepted);  // increase from 1 January 2002
  ASSERT_EQ(commit(UM_CV_COMMENCE, "15/6/1999"), CvResult::Accepted);
  EXPECT_EQ(vc().lPayments, 60);
  EXPECT_EQ(vc().dateStop, makeDate(2004, 6, 15));
  EXPECT_EQ(vc().dateAdjust, makeDate(2002, 1, 15));  // snapped onto the new schedule
  EXPECT_EQ(vc().lAdjustIndex, 31);
  EXPECT_EQ(vc().pdPayment[30], 1000);
  EXPECT_EQ(vc().pdPayment[31], 1100);
  EXPECT_EQ(vc().lPastPayments, 6);  // 15 July ... 15 December 1999 fall before 1 January 2000
}

// A pension until a stop date keeps that date when the commencement moves; its count
// follows, whether or not the stop date falls on the new schedule already.
TEST_F(CaseTest, CommencementMoveUntilAStopDateRecountsThePayments) {
  struct Move {
    const char *commence;
    PackedDate stop;
    std::int32_t payments;
  };
  const Move moves[] = {
      {"1/2/2000", makeDate(2005, 1, 1), 59},   // whole month: the stop date stays on schedule
      {"1/1/2001", makeDate(2005, 1, 1), 48},   // whole year
      {"15/2/2000", makeDate(2005, 1, 15), 59}, // half a month: snapped to the new schedule
      {"1/1/2000", makeDate(2005, 1, 1), 60},   // back where it was
  };
  openCase(0);
  choose(cvid::Duration, UntilStopDate);
  for (const Move &m : moves) {
    SCOPED_TRACE(m.commence);
    ASSERT_EQ(commit(UM_CV_STOP_DATE, "1/1/2005"), CvResult::Accepted);
    ASSERT_EQ(commit(UM_CV_COMMENCE, m.commence), CvResult::Accepted);
    EXPECT_EQ(vc().dateStop, m.stop);
    EXPECT_EQ(vc().lCount, m.payments);
    EXPECT_EQ(vc().lPayments, m.payments);
    EXPECT_EQ(std::get<std::uint32_t>(sink.lastUpdate(cvid::Count)->value), static_cast<std::uint32_t>(m.payments));
  }
}

TEST_F(CaseTest, TypeChangeFindsTheFirstChangedPaymentAgain) {
  openCase(0);
  ASSERT_EQ(commit(UM_CV_COUNT, "12"), CvResult::Accepted);
  choose(cvid::AdjustKind, ByAmount);
  ASSERT_EQ(commit(UM_CV_ADJUST_AMOUNT, "-100"), CvResult::Accepted);   // an increase
  ASSERT_EQ(commit(UM_CV_ADJUST_DATE, "10/6/2003"), CvResult::Accepted);  // after the last payment
  ASSERT_EQ(vc().dateAdjust, makeDate(2003, 6, 1));
  EXPECT_EQ(vc().lAdjustIndex, 12);
  ASSERT_EQ(choose(cvid::Type, SingleLife), CvResult::Accepted);  // for life: many more payments
  EXPECT_EQ(vc().lAdjustIndex, 41);
  EXPECT_EQ(vc().pdPayment[12], 1000);
  EXPECT_EQ(vc().pdPayment[40], 1000);
  EXPECT_EQ(vc().pdPayment[41], 1100);
  ASSERT_EQ(choose(cvid::Type, TermCertain), CvResult::Accepted);  // back: for 12 payments
  EXPECT_EQ(vc().lPayments, 12);
  EXPECT_EQ(vc().lAdjustIndex, 12);
  EXPECT_EQ(vc().dateStop, makeDate(2001, 1, 1));
}

TEST_F(CaseTest, SingleToJointRunsToTheLaterEndAge) {
  openCase(1);  // primary 51 at commencement, joint annuitant 46; both tables end at 111
  EXPECT_EQ(vc().lPayments, 60 * 12);
  ASSERT_EQ(choose(cvid::Type, JointLife), CvResult::Accepted);
  EXPECT_EQ(vc().lPayments, 65 * 12);
  EXPECT_GT(vc().pdSurvJoint[64 * 12], 0);
  ASSERT_EQ(choose(cvid::Type, SingleLife), CvResult::Accepted);
  EXPECT_EQ(vc().lPayments, 60 * 12);
}

TEST(CalcCases, FiftySlotsFoundByWindow) {
  MemoryRateSource rates = testing::linearTables();
  const NationalSettings national;
  std::vector<testing::RecordingSink *> made;
  CalcCases cases(rates, national, [&](std::uintptr_t) {
    auto sink = std::make_unique<testing::RecordingSink>();
    made.push_back(sink.get());
    return sink;
  });
  const CvDialogData d = cvStartValues(0, makeDate(2000, 1, 1), true, national);
  for (std::uintptr_t w = 1; w <= CV_MAX_CASES; ++w) ASSERT_TRUE(cases.open(w, d));
  EXPECT_FALSE(cases.open(51, d));  // a 51st case: nothing allocated, no reply
  EXPECT_EQ(made.size(), static_cast<std::size_t>(CV_MAX_CASES));
  EXPECT_EQ(cases.find(51), nullptr);
  EXPECT_FALSE(cases.open(7, d));  // one case per dialog

  ASSERT_EQ(cases.find(3)->commit(UM_CV_AMOUNT, "2500"), CvResult::Accepted);
  EXPECT_EQ(cases.find(3)->valuationCase().dAmountEntered, 2500);
  EXPECT_EQ(cases.find(4)->valuationCase().dAmountEntered, 1000);
  EXPECT_FALSE(made[2]->of(testing::Reply::Update).empty());

  cases.close(3);
  EXPECT_EQ(cases.find(3), nullptr);
  EXPECT_EQ(cases.openCount(), CV_MAX_CASES - 1);
  EXPECT_TRUE(cases.open(51, d));  // the freed slot is used again
}


// The manager serves what other threads send it while it waits for a table, so a
// dialog's close can arrive inside that dialog's own request: the case is freed only
// when the request is done, and a case closed while it opens never takes a slot.
TEST(CalcCases, ACloseDuringARequestFreesTheCaseAfterIt) {
  struct ClosingRates final : RateSource {
    MemoryRateSource tables = testing::linearTables();
    CalcCases *cases = nullptr;
    std::uintptr_t closing = 0;  // the dialog that closes at the next table read
    int getRates(std::string_view key, int shift, int column, double out[kRateColumnSize]) override {
      if (cases != nullptr && closing != 0) cases->close(std::exchange(closing, 0));
      return tables.getRates(key, shift, column, out);
    }
  };
  ClosingRates rates;
  const NationalSettings national;
  CalcCases cases(rates, national, [](std::uintptr_t) { return std::make_unique<testing::RecordingSink>(); });
  rates.cases = &cases;
  const CvDialogData d = cvStartValues(1, makeDate(2000, 1, 1), true, national);
  ASSERT_TRUE(cases.open(3, d));
  CalcSession *session = cases.find(3);
  {
    CalcCases::Serving serving(cases);
    rates.closing = 3;
    EXPECT_EQ(session->commit(UM_CV_MALE_TABLE, "CAN82M"), CvResult::Accepted);  // reads the table again
    EXPECT_EQ(cases.find(3), nullptr);
    EXPECT_TRUE(session->isOpen());  // still being served
    EXPECT_EQ(session->commit(UM_CV_AMOUNT, "2000"), CvResult::Accepted);
  }
  EXPECT_EQ(cases.openCount(), 0);
  rates.closing = 4;
  EXPECT_FALSE(cases.open(4, d));
  EXPECT_EQ(cases.find(4), nullptr);
  EXPECT_EQ(cases.openCount(), 0);
}

// The table a tool lists: every request the dialog sends has one row, every choice
// its list texts, and nothing else is served.
TEST(FieldTable, OneRowPerRequestAndChoice) {
  const std::uint32_t requests[] = {
      UM_CV_PRIMARY_BIRTH,  UM_CV_JOINT_BIRTH,      UM_CV_SURVIVOR_PCT,     UM_CV_VALUATION_DATE,
      UM_CV_COUNT,          UM_CV_INTEREST,         UM_CV_COMMENCE,         UM_CV_STOP_DATE,
      UM_CV_ADJUST_DATE,    UM_CV_AMOUNT,           UM_CV_MALE_TABLE,       UM_CV_FEMALE_TABLE,
      UM_CV_MALE_ADJ_YEARS, UM_CV_FEMALE_ADJ_YEARS, UM_CV_ADJUST_AMOUNT,    UM_CV_GUAR_PERIOD,
      UM_CV_REFUND_AMOUNT_INT, UM_CV_REFUND_AMOUNT, UM_CV_BENEFIT_AMOUNT_INT, UM_CV_BENEFIT_AMOUNT,
      UM_CV_REFUND_RATE,    UM_CV_BENEFIT_RATE,     UM_CV_REFUND_ACCRUAL,   UM_CV_BENEFIT_ACCRUAL,
      UM_CV_PRESENT_VALUE,  UM_CV_AMOUNT_OTHER,     UM_CV_ADJUST_OTHER};
  for (std::uint32_t r : requests) {
    const CvField *f = fieldOfRequest(r);
    ASSERT_NE(f, nullptr) << std::hex << r;
    EXPECT_NE(f->store, nullptr) << f->name;
    EXPECT_EQ(fieldNamed(f->name), f);
  }
  EXPECT_EQ(fieldOfRequest(UM_CV_OPEN), nullptr);
  EXPECT_EQ(fieldOfRequest(UM_CV_PRINT), nullptr);
  EXPECT_EQ(fieldOfRequest(UM_CV_CHOICE), nullptr);
  // the choices with the number of items their lists offer
  const std::pair<ControlId, std::size_t> choices[] = {
      {cvid::Type, 3},       {cvid::JointForm, 3},   {cvid::PrimarySex, 2},  {cvid::JointSex, 2},
      {cvid::Duration, 4},   {cvid::AmountBasis, 2}, {cvid::Timing, 3},      {cvid::Frequency, 10},
      {cvid::AdjustKind, 3}, {cvid::AdjustBasis, 2}, {cvid::Guarantee, 5},   {cvid::GuarLevel, 2},
      {cvid::PreBenefit, 4}, {cvid::MaleAdjust, 3},  {cvid::FemaleAdjust, 3}, {cvid::FracMethod, 3},
      {cvid::Compounding, 9}};
  std::size_t rows = std::size(requests);
  for (const auto &[id, items] : choices) {
    const CvField *f = choiceOfControl(id);
    ASSERT_NE(f, nullptr) << id;
    EXPECT_EQ(f->items.size(), items) << f->name;
    EXPECT_NE(f->choose, nullptr) << f->name;
    ++rows;
  }
  EXPECT_EQ(choiceOfControl(cvid::Interest), nullptr);
  EXPECT_EQ(cvFields().size(), rows);
  EXPECT_STREQ(choiceOfControl(cvid::Frequency)->items[9], "Bi-Annually");
  EXPECT_EQ(choiceOfControl(cvid::PrimarySex)->first, Male);
  EXPECT_TRUE(fieldOfRequest(UM_CV_AMOUNT_OTHER)->flags & kDialogOnly);
  EXPECT_FALSE(fieldOfRequest(UM_CV_REFUND_AMOUNT)->flags & kDialogOnly);
}

}  // namespace
}  // namespace orv::valuation
