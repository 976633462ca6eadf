/*
 * Checks which derived fields of a valuation case are shown, and what a hidden one looks like in
 * the output. A table of cases goes through isShown for the stop date, the guarantee and the first
 * valued payment. A second test takes one case through caseValues, first with its stop date hidden
 * and then shown, and strips the result with withoutValues. Each test builds its own case, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "case_output.h"
#include "shown_values.h"

namespace pensiro_value {
namespace {

using namespace orv::valuation;

// The dialog's rules for the fields behind printed values, case by case.
TEST(ShownValues, FollowTheCase) {
  // The upper 16 bits hold the year: 0x07D0 is 2000, so 0x07D00101 is January 1, 2000.
  constexpr PackedDate jan2000 = 0x07D00101, jan2001 = 0x07D10101;
  struct Row {
    const char *what;
    AnnuityType type;
    DurationKind duration;
    GuaranteeForm guarantee;
    // The first payment stands before the valuation in each row. FirstValued is expected only when
    // the payment is strictly earlier: equal dates, as in the last row, give false.
    PackedDate firstPayment, valuation;
    bool stop, guaranteed, firstValued;
  } rows[] = {
      {"life annuity for life", SingleLife, ForLife, NoGuarantee, jan2001, jan2000, false, false, false},
      {"until a stop date", SingleLife, UntilStopDate, NoGuarantee, jan2001, jan2000, true, false, false},
      {"for a number of payments", JointLife, ForPayments, NoGuarantee, jan2001, jan2000, true, false, false},
      {"for a number of years", SingleLife, ForYears, NoGuarantee, jan2001, jan2000, true, false, false},
      {"guaranteed by payments", SingleLife, ForLife, GuarPayments, jan2001, jan2000, false, true, false},
      {"guaranteed by years", JointLife, ForLife, GuarYears, jan2001, jan2000, false, true, false},
      {"cash refund", SingleLife, ForLife, CashRefund, jan2001, jan2000, false, false, false},
      {"term certain keeps no guarantee", TermCertain, ForPayments, GuarPayments, jan2001, jan2000, true, false, false},
      {"payments before the valuation", SingleLife, ForLife, NoGuarantee, jan2000, jan2001, false, false, true},
      {"first payment on the valuation date", TermCertain, ForPayments, NoGuarantee, jan2000, jan2000, true, false, false},
  };
  for (const Row &r : rows) {
    ValuationCase c;
    c.usType = r.type;
    c.usDuration = r.duration;
    c.usGuarantee = r.guarantee;
    c.dateFirstPayment = r.firstPayment;
    c.dateValuation = r.valuation;
    EXPECT_EQ(isShown(Shown::StopDate, c), r.stop) << r.what;
    EXPECT_EQ(isShown(Shown::Guaranteed, c), r.guaranteed) << r.what;
    EXPECT_EQ(isShown(Shown::FirstValued, c), r.firstValued) << r.what;
  }
}

TEST(ShownValues, AHiddenValueIsNullInJsonAndHasNoText) {
  ValuationCase c;
  c.usType = SingleLife;
  c.usDuration = ForLife;
  c.dateStop = 0x07D50101;  // the start value a for-life case still carries
  const auto values = caseValues(c);
  const auto stop = std::find_if(values.begin(), values.end(), [](const auto &v) { return v.name == "stop_date"; });
  ASSERT_NE(stop, values.end());
  EXPECT_FALSE(stop->text.has_value());
  EXPECT_TRUE(stop->json.is_null());
  c.usDuration = UntilStopDate;
  const auto shown = caseValues(c);
  // The text is optional, and an empty optional equals no string, so this also fails if the date
  // is still hidden.
  EXPECT_EQ(*std::find_if(shown.begin(), shown.end(), [](const auto &v) { return v.name == "stop_date"; })->text,
            "January 1, 2005");
  for (const OutputValue &v : withoutValues(shown)) EXPECT_TRUE(!v.text && v.json.is_null()) << v.name;
}

}  // namespace
}  // namespace pensiro_value
