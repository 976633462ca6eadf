// Every field refuses bad text with its own title and message and leaves the case as
// it was. Today is 1 January 2000; dates are read day first.
#include <gtest/gtest.h>

#include <cstring>

#include "case_fixture.h"

namespace orv::valuation {
namespace {

using testing::CaseTest;
using testing::Reply;

// One entry that has to be refused: the request and text committed, then the control, title and
// message the error must carry. Title and message are kept apart here and joined with a bar in the
// test, the same form in which the recording sink stores an error.
struct Refusal {
  std::uint32_t request;
  const char *text;
  ControlId id;
  const char *title;
  const char *message;
};

// Shared by the date rows whose text cannot be read and by those where a readable date would push
// a payment past the calendar's end. The line break is part of the message and has to match
// exactly.
constexpr const char *kUnreadable = "Unable to understand input value\nTry hitting F1 if you need help.";

// Rows do not build on one another, so they can be added or moved freely. The relative limits are
// worked from today, 1 January 2000: 1/1/1949 is 51 years back against a limit of 50, and 1/1/2021
// is 21 years ahead against a limit of 20. The count of 5000 is in monthly payments, about 416
// years against a limit of 200. Texts such as "$ ," and "--" count as blank, because nothing is
// left once symbols and signs are dropped.
const Refusal kRefusals[] = {
    {UM_CV_PRIMARY_BIRTH, "", cvid::PrimaryBirth, "INVALID DATE - ", kUnreadable},
    {UM_CV_PRIMARY_BIRTH, "sometime", cvid::PrimaryBirth, "INVALID DATE - sometime", kUnreadable},
    {UM_CV_PRIMARY_BIRTH, "7/2/1999", cvid::PrimaryBirth, "INVALID DATE - 7/2/1999",
     "The annuitant has to be at least 1 year old!"},  // 0.9 years
    {UM_CV_PRIMARY_BIRTH, "1/7/1879", cvid::PrimaryBirth, "INVALID DATE - 1/7/1879",
     "The annuitant cannot be more than 120 years old!"},  // 120.5 years
    {UM_CV_JOINT_BIRTH, "", cvid::JointBirth, "INVALID DATE - ", kUnreadable},
    {UM_CV_JOINT_BIRTH, "7/2/1999", cvid::JointBirth, "INVALID DATE - 7/2/1999",
     "The joint annuitant has to be at least 1 year old!"},
    {UM_CV_JOINT_BIRTH, "1/7/1879", cvid::JointBirth, "INVALID DATE - 1/7/1879",
     "The joint annuitant cannot be more than 120 years old!"},
    {UM_CV_VALUATION_DATE, "", cvid::ValuationDate, "INVALID DATE - ", kUnreadable},
    {UM_CV_VALUATION_DATE, "31/2/99", cvid::ValuationDate, "INVALID DATE - 31/2/99", kUnreadable},
    // the first payment valued would fall in 5001
    {UM_CV_VALUATION_DATE, "31/12/5000", cvid::ValuationDate, "INVALID DATE - 31/12/5000", kUnreadable},
    {UM_CV_COMMENCE, "", cvid::Commence, "INVALID DATE - ", kUnreadable},
    {UM_CV_COMMENCE, "soon", cvid::Commence, "INVALID DATE - soon", kUnreadable},
    // the first payment, at the end of the month, would fall past the calendar's last day
    {UM_CV_COMMENCE, "31/12/5000", cvid::Commence, "INVALID DATE - 31/12/5000", kUnreadable},
    {UM_CV_STOP_DATE, "", cvid::StopDate, "INVALID DATE - ", kUnreadable},
    {UM_CV_STOP_DATE, "1/1/2300", cvid::StopDate, "INVALID DATE - 1/1/2300",
     "The stop date cannot be more than 200 years after the commencement date!"},
    {UM_CV_ADJUST_DATE, "", cvid::AdjustDate, "INVALID DATE - ", kUnreadable},
    {UM_CV_ADJUST_DATE, "32/13/2000", cvid::AdjustDate, "INVALID DATE - 32/13/2000", kUnreadable},
    {UM_CV_REFUND_ACCRUAL, "", cvid::RefundAccrual, "INVALID DATE - ", kUnreadable},
    {UM_CV_REFUND_ACCRUAL, "1/1/1949", cvid::RefundAccrual, "INVALID DATE - 1/1/1949",
     "The cash refund accrual date cannot be more than 50 years in the past!"},
    {UM_CV_REFUND_ACCRUAL, "1/1/2021", cvid::RefundAccrual, "INVALID DATE - 1/1/2021",
     "The cash refund accrual date cannot be more than 20 years in the future!"},
    {UM_CV_BENEFIT_ACCRUAL, "?", cvid::BenefitAccrual, "INVALID DATE - ?", kUnreadable},
    {UM_CV_BENEFIT_ACCRUAL, "1/1/1949", cvid::BenefitAccrual, "INVALID DATE - 1/1/1949",
     "The death benefit accrual date cannot be more than 50 years in the past!"},
    {UM_CV_BENEFIT_ACCRUAL, "1/1/2021", cvid::BenefitAccrual, "INVALID DATE - 1/1/2021",
     "The death benefit accrual date cannot be more than 20 years in the future!"},
    {UM_CV_INTEREST, "", cvid::Interest, "INVALID INTEREST RATE", "The interest rate assumption cannot be left blank!"},
    {UM_CV_INTEREST, "   ", cvid::Interest, "INVALID INTEREST RATE",
     "The interest rate assumption cannot be left blank!"},
    {UM_CV_INTEREST, "1000.01", cvid::Interest, "INVALID INTEREST RATE",
     "The interest rate assumption must be between 0% and 1000% inclusive!"},
    {UM_CV_INTEREST, "-1", cvid::Interest, "INVALID INTEREST RATE",
     "The interest rate assumption must be between 0% and 1000% inclusive!"},
    {UM_CV_INTEREST, "seven", cvid::Interest, "INVALID INTEREST RATE",
     "The interest rate assumption must be between 0% and 1000% inclusive!"},
    {UM_CV_SURVIVOR_PCT, "", cvid::SurvivorPct, "INVALID VALUE - BLANK",
     "The percentage continuing to the survivor cannot be left blank!"},
    {UM_CV_SURVIVOR_PCT, "-5", cvid::SurvivorPct, "INVALID VALUE - -5",
     "The percentage continuing to the survivor cannot be negative!"},
    {UM_CV_SURVIVOR_PCT, "100.5", cvid::SurvivorPct, "INVALID VALUE - 100.5",
     "The percentage continuing to the survivor cannot be MORE THAN 100%!"},
    {UM_CV_SURVIVOR_PCT, "half", cvid::SurvivorPct, "INVALID VALUE - half",
     "The percentage continuing to the survivor must be a number!"},
    {UM_CV_REFUND_RATE, "", cvid::RefundRate, "INVALID VALUE - BLANK",
     "The interest rate for Cash Refund accrual cannot be left blank!"},
    {UM_CV_REFUND_RATE, "1000", cvid::RefundRate, "INVALID VALUE - 1000",
     "The interest rate for Cash Refund accrual cannot be more than 999.9999%"},
    {UM_CV_REFUND_RATE, "-1", cvid::RefundRate, "INVALID VALUE - -1",
     "The interest rate for Cash Refund accrual cannot be negative!"},
    {UM_CV_REFUND_RATE, "x", cvid::RefundRate, "INVALID VALUE - x",
     "The interest rate for Cash Refund accrual must be a number!"},
    {UM_CV_BENEFIT_RATE, "", cvid::BenefitRate, "INVALID VALUE - BLANK",
     "The death benefit interest rate cannot be left blank!"},
    {UM_CV_BENEFIT_RATE, "1000", cvid::BenefitRate, "INVALID VALUE - 1000",
     "The death benefit interest rate cannot be more than 999.9999%"},
    {UM_CV_BENEFIT_RATE, "-1", cvid::BenefitRate, "INVALID VALUE - -1",
     "The death benefit interest rate cannot be negative!"},
    {UM_CV_BENEFIT_RATE, "x", cvid::BenefitRate, "INVALID VALUE - x", "The death benefit interest rate must be a number!"},
    {UM_CV_AMOUNT, "", cvid::Amount, "INVALID AMOUNT", "The amount of the benefit cannot be left blank"},
    {UM_CV_AMOUNT, "$ ,", cvid::Amount, "INVALID AMOUNT", "The amount of the benefit cannot be left blank"},
    {UM_CV_AMOUNT, "99999999999999", cvid::Amount, "INVALID AMOUNT", "The amount of the benefit is too large!"},
    {UM_CV_ADJUST_AMOUNT, "", cvid::AdjustAmount, "INVALID AMOUNT  -  ",
     "The amount of the adjustment cannot be left blank"},
    {UM_CV_ADJUST_AMOUNT, "--", cvid::AdjustAmount, "INVALID AMOUNT  -  --",
     "The amount of the adjustment cannot be left blank"},
    {UM_CV_REFUND_AMOUNT, "", cvid::RefundAmount, "INVALID AMOUNT!!!", "The amount of the guarantee cannot be left blank"},
    {UM_CV_REFUND_AMOUNT_INT, "none", cvid::RefundAmountInt, "INVALID AMOUNT!!!",
     "The amount of the guarantee cannot be left blank"},
    {UM_CV_BENEFIT_AMOUNT, "", cvid::BenefitAmount, "INVALID AMOUNT!!!", "The death benefit amount cannot be left blank"},
    {UM_CV_BENEFIT_AMOUNT_INT, "$", cvid::BenefitAmountInt, "INVALID AMOUNT!!!",
     "The death benefit amount cannot be left blank"},
    {UM_CV_COUNT, "", cvid::Count, "INVALID DURATION", "The number of payments field cannot be left blank"},
    {UM_CV_COUNT, "0", cvid::Count, "INVALID DURATION", "The number of payments field must be greater than 0!"},
    {UM_CV_COUNT, "12x", cvid::Count, "INVALID DURATION", "The number of payments field must be a whole number!"},
    {UM_CV_COUNT, "5000", cvid::Count, "INVALID DURATION",
     "The number of payments field cannot cover more than 200 years!"},
    {UM_CV_GUAR_PERIOD, "", cvid::GuarPeriod, "INVALID GUARANTEE PERIOD", "The guarantee period cannot be left blank"},
    {UM_CV_GUAR_PERIOD, "0", cvid::GuarPeriod, "INVALID GUARANTEE PERIOD", "The guarantee period must be greater than 0!"},
    {UM_CV_GUAR_PERIOD, "ten", cvid::GuarPeriod, "INVALID GUARANTEE PERIOD",
     "The guarantee period must be greater than 0!"},
    {UM_CV_MALE_ADJ_YEARS, "", cvid::MaleAdjustYears, "INVALID AGE ADJUSTMENT",
     "The number of years of age adjustment in the table cannot be left blank!"},
    {UM_CV_MALE_ADJ_YEARS, "two", cvid::MaleAdjustYears, "INVALID AGE ADJUSTMENT",
     "The number of years of age adjustment in the table must be a whole number!"},
    {UM_CV_FEMALE_ADJ_YEARS, "100", cvid::FemaleAdjustYears, "INVALID AGE ADJUSTMENT",
     "The number of years of age adjustment in the table cannot be more than 99!"},
    {UM_CV_MALE_TABLE, "", cvid::MaleTable, "TABLE NOT AVAILABLE - ",
     "There is no mortality table with the key \"\"."},
};

// Joins the case fixture to the table. Googletest builds a new fixture for each row, so session,
// sink and rate tables start fresh and a row cannot be affected by what an earlier one left
// behind.
class Refused : public CaseTest, public ::testing::WithParamInterface<Refusal> {};

// Takes one row through a commit and checks three things: the result code, the single error reply,
// and that the case compares equal to its state before the entry.
TEST_P(Refused, WithItsTitleAndMessageAndNoChange) {
  const Refusal &r = GetParam();
  openCase(1);
  // Has to be a copy: vc() returns a reference to the live case, and comparing that with itself
  // later would pass whatever the commit had changed.
  const ValuationCase before = vc();
  // Drops anything recorded while the case was opened, so the count below covers this entry alone.
  sink.replies.clear();
  EXPECT_EQ(commit(r.request, r.text), CvResult::Rejected);
  // An ASSERT rather than an EXPECT, because the next lines index the first reply. Exactly one
  // reply also means that a refused entry sends no update alongside its error.
  ASSERT_EQ(sink.replies.size(), 1u);
  EXPECT_EQ(sink.replies[0].kind, Reply::Error);
  EXPECT_EQ(sink.replies[0].id, r.id);
  EXPECT_EQ(sink.replies[0].text, std::string(r.title) + "|" + r.message);
  // A second copy, this time not const, so that the reply buffer can be overwritten before the
  // comparison.
  ValuationCase after = vc();
  // The whole buffer is copied, not just the text up to its terminator, so no leftover bytes of
  // the error can make the two cases differ.
  std::memcpy(after.szReply, before.szReply, sizeof after.szReply);  // the reply buffer carries the error
  EXPECT_TRUE(after == before);
}

// The tests are numbered by their place in the table, starting from 0, so a row inserted in the
// middle shifts the numbers of those after it. New rows at the end keep existing test filters
// valid.
INSTANTIATE_TEST_SUITE_P(EveryField, Refused, ::testing::ValuesIn(kRefusals));

// The counterpart of the refusal table: values that sit exactly on a limit must be taken. A check
// changed from "more than" to "at least" would pass the table and fail here.
TEST_F(CaseTest, LimitsAreInclusive) {
  openCase(1);
  EXPECT_EQ(commit(UM_CV_PRIMARY_BIRTH, "1/1/1880"), CvResult::Accepted);  // exactly 120
  EXPECT_STREQ(vc().szPrimaryBirth, "January 1, 1880");
  // The table refuses 1000.01 for the same field, so the two entries pin the upper limit from both
  // sides.
  EXPECT_EQ(commit(UM_CV_INTEREST, "1000"), CvResult::Accepted);
  // This limit lies just below 1000, which the table refuses, unlike the interest rate above,
  // where 1000 itself is allowed. The stored text keeps all four decimals.
  EXPECT_EQ(commit(UM_CV_REFUND_RATE, "999.9999"), CvResult::Accepted);
  EXPECT_STREQ(vc().szRefundRate, "999.9999");
  EXPECT_EQ(commit(UM_CV_REFUND_ACCRUAL, "1/1/1950"), CvResult::Accepted);  // exactly 50 years
  // Zero is a proper value here and must not be mistaken for a blank field, which is refused with
  // a message of its own.
  EXPECT_EQ(commit(UM_CV_SURVIVOR_PCT, "0"), CvResult::Accepted);
}

// An accepted entry is not stored as typed: it is read, rounded where the field calls for it, and
// written back in the field's standard form. The case's number, its text and the update sent to
// the dialog must then agree.
TEST_F(CaseTest, EntriesAreNormalisedAndEchoed) {
  openCase(1);
  ASSERT_EQ(commit(UM_CV_AMOUNT, "$ 12,345.678"), CvResult::Accepted);
  // Compared exactly, not within a tolerance: 12345.678 has to be rounded to the same double as
  // the literal 12345.68, not merely displayed that way.
  EXPECT_EQ(vc().dAmountEntered, 12345.68);
  EXPECT_STREQ(vc().szAmount, "$12,345.68");
  // The search runs from the newest reply backwards, so this finds the echo of this entry and not
  // an amount sent earlier.
  EXPECT_EQ(sink.lastUpdate(cvid::Amount)->text, "$12,345.68");
  ASSERT_EQ(commit(UM_CV_INTEREST, "8.000"), CvResult::Accepted);
  EXPECT_STREQ(vc().szInterestRate, "8");
  ASSERT_EQ(commit(UM_CV_SURVIVOR_PCT, "66.6667"), CvResult::Accepted);
  EXPECT_STREQ(vc().szSurvivorPct, "66.6667");
  // The text keeps the percentage while the number is a fraction of one, 66.6667 / 100. The
  // division may differ in the last bits, hence the comparison with a small tolerance.
  EXPECT_DOUBLE_EQ(vc().dSurvivorFraction, 0.666667);
  ASSERT_EQ(commit(UM_CV_VALUATION_DATE, "15 mar 2001"), CvResult::Accepted);
  EXPECT_STREQ(vc().szValuationDate, "March 15, 2001");
  ASSERT_EQ(commit(UM_CV_REFUND_AMOUNT, "2500.556"), CvResult::Accepted);
  EXPECT_EQ(vc().dRefundAmount, 2500.56);
  // The amount was entered through one control but is looked for on another. Both show the same
  // guarantee amount, so a commit on the first has to refresh the second as well.
  EXPECT_EQ(sink.lastUpdate(cvid::RefundAmountInt)->text, "$2,500.56");
  ASSERT_EQ(commit(UM_CV_MALE_ADJ_YEARS, "03"), CvResult::Accepted);
  EXPECT_STREQ(vc().szMaleAdjustYears, "3");
  // Too long a guarantee is shortened and accepted, whereas too large a number of payments is
  // refused. The check compares with lPayments instead of a fixed figure, so it holds whatever
  // number of payments the case opens with.
  ASSERT_EQ(commit(UM_CV_GUAR_PERIOD, "7000"), CvResult::Accepted);  // cut to the number of payments
  EXPECT_EQ(vc().lGuaranteed, vc().lPayments);
}

// Every date a schedule shows or pays on stays within the calendar (to 31 December 5000).
TEST_F(CaseTest, SchedulesEndWithinTheCalendar) {
  // The steps build on one another: the commencement date accepted first fixes the schedule on
  // which the later stop and valuation dates are judged.
  openCase(0);  // 60 monthly payments at the end of each month
  // Commits one date and reports whether it was refused with the unreadable-date message and left
  // the case unchanged apart from the reply buffer. It returns a bool so that a failure is
  // reported at the calling line, which shows the date concerned.
  const auto refused = [&](std::uint32_t request, const char *text) {
    const ValuationCase before = vc();
    sink.replies.clear();
    if (commit(request, text) != CvResult::Rejected) return false;
    ValuationCase after = vc();
    std::memcpy(after.szReply, before.szReply, sizeof after.szReply);
    return sink.replies.size() == 1 && sink.replies[0].text == std::string("INVALID DATE - ") + text + "|" + kUnreadable &&
           after == before;
  };
  EXPECT_TRUE(refused(UM_CV_COMMENCE, "1/1/4996"));  // would stop on 1 January 5001
  // One month earlier than the refused case: 60 months from 1 December 4995 end on 1 December
  // 5000, still inside the calendar.
  ASSERT_EQ(commit(UM_CV_COMMENCE, "1/12/4995"), CvResult::Accepted);
  EXPECT_EQ(vc().dateStop, makeDate(5000, 12, 1));
  // From here the stop date sets the length of the schedule, so the next entries test the limit
  // from the other end.
  ASSERT_EQ(choose(cvid::Duration, UntilStopDate), CvResult::Accepted);
  // The typed date is itself the calendar's last day. It is refused because the check looks at the
  // date after snapping: 1 January is one day away, 1 December thirty.
  EXPECT_TRUE(refused(UM_CV_STOP_DATE, "31/12/5000"));  // snaps to 1 January 5001
  // Snapping may also move a date forward within the limit: 30 November goes to 1 December, the
  // last period start the calendar still holds.
  ASSERT_EQ(commit(UM_CV_STOP_DATE, "30/11/5000"), CvResult::Accepted);
  EXPECT_EQ(vc().dateStop, makeDate(5000, 12, 1));
  EXPECT_TRUE(refused(UM_CV_VALUATION_DATE, "15/12/5000"));  // the next payment would be in 5001
  // Payments fall on the first of the month, so the next one after 15 November is on 1 December
  // 5000 and is allowed.
  ASSERT_EQ(commit(UM_CV_VALUATION_DATE, "15/11/5000"), CvResult::Accepted);
  EXPECT_EQ(vc().dateFirstValued, makeDate(5000, 12, 1));
}

// Committing what the case already holds must be recognised as no change, with neither an echo nor
// an error, so leaving a field untouched causes no traffic.
TEST_F(CaseTest, UnchangedEntriesGiveNoReply) {
  openCase(1);
  sink.replies.clear();
  EXPECT_EQ(commit(UM_CV_INTEREST, "7.5"), CvResult::Unchanged);
  // The text comes from the case itself, in the long form such as "January 1, 1950". The test thus
  // also requires that a date written by the engine reads back as the same date.
  EXPECT_EQ(commit(UM_CV_REFUND_ACCRUAL, vc().szRefundAccrual), CvResult::Unchanged);
  EXPECT_EQ(commit(UM_CV_BENEFIT_ACCRUAL, vc().szBenefitAccrual), CvResult::Unchanged);
  EXPECT_TRUE(sink.replies.empty());
}

}  // namespace
}  // namespace orv::valuation
