// Schedule routines against hand-worked dates.
#include <gtest/gtest.h>

#include <cstring>

#include "case_fixture.h"
#include "schedule.h"

namespace orv::valuation {
namespace {

// Arguments run year, month, day, the reverse of the typed texts: D(2003, 6, 10) is the same day
// as "10/6/2003".
constexpr PackedDate D(unsigned y, unsigned m, unsigned d) { return makeDate(y, m, d); }

struct PeriodCase {
  PackedDate start;
  unsigned frequency;
  long n;
  PackedDate expected;
};

// Several periods must be counted from the start date, not by repeating single steps. Two half
// months from 20 January give 20 February; stepping by way of 4 February would give 19 February.
// The clamped month ends show that the day is cut to the target month's length, and zero periods
// give the start back.
TEST(AddPeriods, MonthEndsAndHalfMonths) {
  const PeriodCase cases[] = {
      {D(1999, 1, 31), Monthly, 1, D(1999, 2, 28)},      // clamped to the month's length
      {D(2000, 1, 31), Monthly, 1, D(2000, 2, 29)},      // leap year
      {D(1999, 1, 16), SemiMonthly, 1, D(1999, 1, 31)},  // day raised by 15
      {D(1999, 1, 20), SemiMonthly, 1, D(1999, 2, 4)},   // 35 wraps past 31
      {D(1999, 1, 20), SemiMonthly, 2, D(1999, 2, 20)},
      {D(1999, 12, 31), Quarterly, 1, D(2000, 3, 31)},
      {D(1999, 11, 30), Quarterly, 1, D(2000, 2, 29)},
      {D(2000, 2, 29), Annually, 1, D(2001, 2, 28)},
      {D(2000, 1, 1), BiAnnually, 3, D(2006, 1, 1)},
      {D(2000, 2, 28), Daily, 1, D(2000, 2, 29)},
      {D(2000, 12, 25), Weekly, 1, D(2001, 1, 1)},
      {D(2000, 1, 1), BiWeekly, 2, D(2000, 1, 29)},
      {D(2000, 1, 1), Monthly, 0, D(2000, 1, 1)},
  };
  for (const auto &c : cases)
    EXPECT_EQ(AddPeriods(c.start, Frequency(c.frequency), c.n), c.expected) << std::hex << c.start << " f" << c.frequency << " n" << c.n;
}

// The start is that of a single period; timing says where inside the period its payment falls.
struct PaymentCase {
  PackedDate start;
  unsigned frequency, timing;
  PackedDate expected;
};

// The middle is half the period in its own units: one month for two-monthly payments, three for
// half-yearly, three days for weekly. A quarter's half is one month and 15 days: 20 January goes
// to 20 February, and day 35 less February's 28 gives 7 March. The end is the start of the next
// period, clamped as in AddPeriods.
TEST(PaymentDate, BeginningMiddleEnd) {
  const PaymentCase cases[] = {
      {D(1999, 3, 1), Monthly, Middle, D(1999, 3, 16)},
      {D(1999, 1, 20), Quarterly, Middle, D(1999, 3, 7)},  // 20 + 15 passes February's end
      {D(1999, 3, 1), Daily, End, D(1999, 3, 1)},          // daily payments fall on the day
      {D(1999, 3, 1), Monthly, Beginning, D(1999, 3, 1)},
      {D(1999, 1, 31), Monthly, End, D(1999, 2, 28)},
      {D(1999, 1, 10), SemiMonthly, End, D(1999, 1, 25)},
      {D(1999, 1, 10), Weekly, Middle, D(1999, 1, 13)},
      {D(1999, 1, 10), BiWeekly, End, D(1999, 1, 24)},
      {D(1999, 1, 10), BiMonthly, Middle, D(1999, 2, 10)},
      {D(1999, 1, 10), SemiAnnually, Middle, D(1999, 4, 10)},
      {D(1999, 1, 10), Annually, Middle, D(1999, 7, 10)},
      {D(1999, 1, 10), BiAnnually, Middle, D(2000, 1, 10)},
      {D(1999, 1, 10), BiAnnually, End, D(2001, 1, 10)},
  };
  // The stream stays in hexadecimal once switched, so it is set back to decimal before the
  // frequency and timing are printed.
  for (const auto &c : cases)
    EXPECT_EQ(PaymentDate(c.start, Frequency(c.frequency), PaymentTiming(c.timing)), c.expected) << std::hex << c.start << " f" << std::dec
                                                                        << c.frequency << " t" << c.timing;
}

TEST(CountPeriods, RoundsToTheNearestPeriod) {
  EXPECT_EQ(CountPeriods(D(2000, 1, 1), D(2010, 1, 1), Annually), 10);
  EXPECT_EQ(CountPeriods(D(2000, 1, 1), D(2000, 1, 31), Weekly), 4);
  EXPECT_EQ(CountPeriods(D(2000, 1, 1), D(2000, 1, 31), Daily), 30);
  EXPECT_EQ(CountPeriods(D(2000, 1, 1), D(2000, 1, 29), BiWeekly), 2);
  EXPECT_EQ(CountPeriods(D(2000, 1, 1), D(2005, 1, 1), Monthly), 60);
  EXPECT_EQ(CountPeriods(D(2000, 1, 1), D(2000, 1, 20), Monthly), 1);    // 0.61 months rounds up
  EXPECT_EQ(CountPeriods(D(2000, 1, 1), D(2000, 1, 5), Monthly), 0);
  EXPECT_EQ(CountPeriods(D(2000, 1, 1), D(2010, 1, 1), BiAnnually), 5);
  EXPECT_EQ(CountPeriods(D(2000, 1, 1), D(2000, 7, 1), SemiMonthly), 12);
}

// The flag next matters when d is not after the start: true asks for the second period's start,
// false for the start itself.
struct SnapCase {
  PackedDate start;
  unsigned frequency;
  PackedDate d;
  bool next;
  PackedDate expected;  // 0: d is already a period start
};

// The nearer period start wins. With weekly starts on 8 and 15 January, the 12th is three days
// from the 15th and moves there, while the 11th is three days from the 8th and moves back. A
// result of 0 tells the caller to keep its date, so it must not be stored as a date.
TEST(SnapToSchedule, NearPeriodStarts) {
  const SnapCase cases[] = {
      {D(2000, 1, 1), Weekly, D(2000, 1, 12), true, D(2000, 1, 15)},
      {D(2000, 1, 1), Weekly, D(2000, 1, 11), true, D(2000, 1, 8)},
      {D(2000, 1, 1), Weekly, D(2000, 1, 8), true, 0},
      {D(2000, 1, 1), SemiAnnually, D(2000, 7, 1), true, 0},
      {D(2000, 1, 1), SemiAnnually, D(2000, 6, 10), true, D(2000, 7, 1)},
      {D(2000, 1, 1), Monthly, D(1999, 6, 1), true, D(2000, 2, 1)},    // not after start: second period
      {D(2000, 1, 1), Monthly, D(2000, 1, 1), true, D(2000, 2, 1)},
      {D(2000, 1, 1), Daily, D(2000, 1, 1), true, D(2000, 1, 2)},
      {D(2000, 1, 1), Daily, D(2000, 3, 1), true, 0},
      {D(2000, 1, 1), Monthly, D(1999, 6, 1), false, D(2000, 1, 1)},   // before start: start
      {D(2000, 1, 1), BiWeekly, D(2000, 1, 1), false, D(2000, 1, 1)},  // no offset: the start itself
      {D(2000, 1, 1), BiWeekly, D(2000, 1, 29), true, 0},
      {D(2000, 1, 1), BiWeekly, D(2000, 1, 20), true, D(2000, 1, 15)}, // 9 days before the next start
      {D(2000, 1, 1), BiWeekly, D(2000, 1, 24), true, D(2000, 1, 29)},
      {D(2000, 1, 1), Monthly, D(2000, 3, 20), true, D(2000, 4, 1)},
      {D(2000, 1, 1), Annually, D(2003, 2, 1), true, D(2003, 1, 1)},
      {D(2000, 1, 20), SemiMonthly, D(2000, 2, 3), true, D(2000, 2, 5)},  // odd: day 35 wraps past 30
  };
  for (const auto &c : cases)
    EXPECT_EQ(SnapToSchedule(c.start, Frequency(c.frequency), c.d, c.next), c.expected)
        << std::hex << c.start << " f" << std::dec << c.frequency << " d" << std::hex << c.d << " next" << c.next;
}

using ScheduleCase = testing::CaseTest;

// l(x) ends at 111 in the fixture's table: from a commencement age of 65.x, 46 years remain.
TEST_F(ScheduleCase, ForLifeCountsTheYearsToTheTableEnd) {
  openCase(1, D(2014, 1, 1));  // born 21 June 1948: 65.5 at commencement
  EXPECT_EQ(vc().usPrimaryEnd, 111);
  // 111 less the whole age 65 leaves 46 years, times 12 payments.
  EXPECT_EQ(vc().lPayments, 552);
  // Paid once in two years, the same 46 years give 23 payments, so the count is worked out afresh
  // from the ages.
  choose(cvid::Frequency, BiAnnually);
  EXPECT_EQ(vc().lPayments, 23);
}

TEST_F(ScheduleCase, PaymentsBeforeTheValuationDateFollowTheSchedule) {
  // Monthly in arrears from 31 January: payments 29 February, 31 March ... The one on
  // 31 March is after a valuation on 30 March and is valued.
  openCase(0, D(2000, 1, 1));
  ASSERT_EQ(commit(UM_CV_COMMENCE, "31/1/2000"), CvResult::Accepted);
  ASSERT_EQ(commit(UM_CV_VALUATION_DATE, "30/3/2000"), CvResult::Accepted);
  // Payment dates have to be counted from 31 January. Stepping on from the clamped 29 February
  // would put the second payment on 29 March, before the valuation date, and give two past
  // payments.
  EXPECT_EQ(vc().lPastPayments, 1);
  EXPECT_EQ(vc().dateFirstValued, D(2000, 3, 31));
  const auto *sent = sink.lastUpdate(cvid::FirstValued);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(std::get<std::uint32_t>(sent->value), D(2000, 3, 31));

  ASSERT_EQ(commit(UM_CV_VALUATION_DATE, "29/2/2000"), CvResult::Accepted);  // on the first payment
  // A payment due on the valuation date itself is not past. With none passed over, the first
  // valued date is held as 0.
  EXPECT_EQ(vc().lPastPayments, 0);
  EXPECT_EQ(vc().dateFirstValued, 0u);
}

TEST_F(ScheduleCase, BiAnnualGuaranteeAndAmounts) {
  openCase(1, D(2000, 1, 1), [](CvDialogData &d) {
    d.usFrequency = BiAnnually;
    d.usGuarantee = GuarYears;
    d.usGuarPeriod = 10;
    d.dAmount = 1000;
    d.usAmountBasis = PerYear;
  });
  // Half a payment a year has no whole number, so the field is 0 at this frequency. Anything that
  // divides by it or multiplies by it needs a separate path for bi-annual payments.
  EXPECT_EQ(vc().lPerYear, 0);
  EXPECT_EQ(vc().lGuaranteed, 5);
  // The yearly amount is doubled, since one payment covers two years.
  EXPECT_DOUBLE_EQ(vc().dAmountPerPayment, 2000);
  // Nine years would be four and a half payments, so the entry is refused rather than rounded.
  EXPECT_EQ(commit(UM_CV_GUAR_PERIOD, "9"), CvResult::Rejected);
  EXPECT_EQ(sink.of(testing::Reply::Error).back().text,
            "INVALID GUARANTEE PERIOD|The guarantee period for a pension paid bi-annually must be an even number of years!");
}

// Count and stop date describe the same length, and the chosen duration decides which one leads.
// The steps are cumulative: each starts from the schedule the previous one left.
TEST_F(ScheduleCase, TemporaryAnnuityCountAndStopDate) {
  openCase(0, D(2000, 1, 1));
  EXPECT_EQ(vc().lPayments, 60);
  EXPECT_EQ(vc().dateStop, D(2005, 1, 1));
  ASSERT_EQ(commit(UM_CV_COUNT, "24"), CvResult::Accepted);
  EXPECT_EQ(vc().lPayments, 24);
  EXPECT_EQ(vc().dateStop, D(2002, 1, 1));
  EXPECT_EQ(vc().dateAdjust, D(2002, 1, 1));  // the change date never passes the stop date

  // Switches the lead to the stop date, so that the date entered next determines the count.
  choose(cvid::Duration, UntilStopDate);
  ASSERT_EQ(commit(UM_CV_STOP_DATE, "10/6/2003"), CvResult::Accepted);  // snapped to 1 June
  EXPECT_EQ(vc().dateStop, D(2003, 6, 1));
  // From 1 January 2000 to 1 June 2003 is three years and five months, 41 payments.
  EXPECT_EQ(vc().lCount, 41);

  choose(cvid::Duration, ForYears);  // 41 months round to 3 years
  EXPECT_EQ(vc().lCount, 36);
  EXPECT_EQ(vc().dateStop, D(2003, 1, 1));
  // The control shows years while lCount holds payments, so the dialog is sent 3 and not 36.
  EXPECT_EQ(std::get<std::uint32_t>(sink.lastUpdate(cvid::Count)->value), 3u);

  // The years are kept and the payments recomputed: 3 × 4 = 12. Keeping the 36 payments would have
  // stretched the term to nine years.
  choose(cvid::Frequency, Quarterly);  // keeps its 3 years
  EXPECT_EQ(vc().lCount, 12);
  EXPECT_EQ(vc().lPayments, 12);
}

// Covers a stop date entered while the length is held in years: the date is turned into whole
// years, then moved to match them.
TEST_F(ScheduleCase, StopDateInYearsAndFrequencyChangeUntilAStopDate) {
  openCase(0, D(2000, 1, 1));
  choose(cvid::Duration, ForYears);
  ASSERT_EQ(commit(UM_CV_STOP_DATE, "10/6/2003"), CvResult::Accepted);  // 41 months: 3 whole years
  EXPECT_EQ(vc().lCount, 36);
  EXPECT_EQ(vc().dateStop, D(2003, 1, 1));
  EXPECT_EQ(std::get<std::uint32_t>(sink.lastUpdate(cvid::Count)->value), 3u);
  // Two months would round to zero years, which would leave no payments, so the length is held at
  // one year.
  ASSERT_EQ(commit(UM_CV_STOP_DATE, "1/3/2000"), CvResult::Accepted);  // under a year: one year
  EXPECT_EQ(vc().lCount, 12);
  EXPECT_EQ(vc().dateStop, D(2001, 1, 1));

  choose(cvid::Duration, UntilStopDate);
  ASSERT_EQ(commit(UM_CV_STOP_DATE, "10/6/2003"), CvResult::Accepted);
  // The stop date was 1 June 2003. Quarters begin on 1 April and 1 July, and July is nearer, which
  // makes three and a half years or 14 quarters.
  choose(cvid::Frequency, Quarterly);  // the stop date moves onto the quarterly schedule
  EXPECT_EQ(vc().dateStop, D(2003, 7, 1));
  EXPECT_EQ(vc().lCount, 14);
  EXPECT_EQ(vc().lPayments, 14);
  // The engine moved the date itself, so the dialog has to be told or it would go on showing the
  // old one.
  EXPECT_EQ(std::get<std::uint32_t>(sink.lastUpdate(cvid::StopDate)->value), D(2003, 7, 1));
}

// The guarantee is held as payments but was given in years: 10 × 12 = 120 becomes 10 × 4 = 40, not
// 120 quarters.
TEST_F(ScheduleCase, FrequencyChangeKeepsGuaranteeYears) {
  openCase(1, D(2000, 1, 1), [](CvDialogData &d) {
    d.usGuarantee = GuarYears;
    d.usGuarPeriod = 10;
  });
  EXPECT_EQ(vc().lGuaranteed, 120);
  choose(cvid::Frequency, Quarterly);
  EXPECT_EQ(vc().lGuaranteed, 40);
  // Choosing the current frequency again must be caught before any conversion is run a second
  // time.
  EXPECT_EQ(choose(cvid::Frequency, Quarterly), CvResult::Unchanged);
}

TEST_F(ScheduleCase, BiAnnualCountTurnsIntoYears) {
  // every payment is two whole years: the count stays, the years double it
  openCase(0, D(2000, 1, 1), [](CvDialogData &d) {
    // Set in the dialog's record before opening, so the case starts bi-annual and no frequency
    // change takes part in the result.
    d.usFrequency = BiAnnually;
    std::strcpy(d.szCount, "7");
  });
  ASSERT_EQ(vc().lCount, 7);
  ASSERT_EQ(choose(cvid::Duration, ForYears), CvResult::Accepted);
  EXPECT_EQ(vc().lCount, 7);
  EXPECT_EQ(vc().lPayments, 7);
  // Seven payments of two years each run for 14 years from 1 January 2000.
  EXPECT_EQ(vc().dateStop, D(2014, 1, 1));
  EXPECT_EQ(std::get<std::uint32_t>(sink.lastUpdate(cvid::Count)->value), 14u);
}

// Edits made while a life annuity runs for life leave its count and stop date alone;
// a temporary duration chosen afterwards makes the pair agree again.
TEST_F(ScheduleCase, TemporaryDurationChosenAfterEditsForLife) {
  // One order of edits and the agreed pair expected after it: the stop date and the number of
  // payments.
  struct Pick {
    const char *commence;  // entered while for life, or nullptr
    std::uint16_t frequency;
    std::uint16_t duration;
    PackedDate stop;
    std::int32_t payments;
  };
  // The case starts with 60 monthly payments and a stop date of 1 January 2005. The duration
  // picked says which of the two is kept. In the last row 1 January 2005 is no period start for a
  // schedule on the 15th; it lies 17 days after one and 14 before the next, so it moves to 15
  // January.
  const Pick picks[] = {
      {nullptr, Quarterly, UntilStopDate, D(2005, 1, 1), 20},  // not 60 quarters to 2005
      {nullptr, Quarterly, ForPayments, D(2015, 1, 1), 60},    // 60 payments end in 2015
      {"1/2/2000", Monthly, UntilStopDate, D(2005, 1, 1), 59},
      {"15/2/2000", Monthly, UntilStopDate, D(2005, 1, 15), 59},
  };
  for (const Pick &p : picks) {
    SCOPED_TRACE(::testing::Message() << p.frequency << " " << p.duration);
    // Builds a new session for each pick, but the sink is shared and its replies pile up. The
    // checks below still hold because they look at the latest update.
    openCase(1, D(2000, 1, 1));
    // Guards the premise: the edits must happen while the case runs for life, or they would adjust
    // the count and stop date straight away.
    ASSERT_EQ(vc().usDuration, ForLife);
    if (p.commence != nullptr) {
      ASSERT_EQ(commit(UM_CV_COMMENCE, p.commence), CvResult::Accepted);
    }
    // The monthly picks skip this, since choosing the present frequency returns Unchanged and
    // would fail the check for Accepted.
    if (p.frequency != vc().usFrequency) {
      ASSERT_EQ(choose(cvid::Frequency, p.frequency), CvResult::Accepted);
    }
    ASSERT_EQ(choose(cvid::Duration, p.duration), CvResult::Accepted);
    EXPECT_EQ(vc().dateStop, p.stop);
    EXPECT_EQ(vc().lCount, p.payments);
    EXPECT_EQ(vc().lPayments, p.payments);
    // Both controls have to receive the agreed values, including the one whose value was kept.
    EXPECT_EQ(std::get<std::uint32_t>(sink.lastUpdate(cvid::StopDate)->value), p.stop);
    EXPECT_EQ(std::get<std::uint32_t>(sink.lastUpdate(cvid::Count)->value), static_cast<std::uint32_t>(p.payments));
  }
}

}  // namespace
}  // namespace orv::valuation
