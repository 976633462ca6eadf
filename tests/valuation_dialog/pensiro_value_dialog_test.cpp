// pensiro-value's two ways agree: the settings sent straight to the engine, and the same
// settings typed and chosen in the commuted value dialog, give the same present value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_output.h"
#include "datafile_rates.h"
#include "dialog_run.h"
#include "tool_case.h"

namespace {

using pensiro_value::CaseOptions;

// Packed as year, month and day from the high bits down: 15 January 2024. A fixed day keeps the
// values independent of when the test runs, and both ways must be given the same one.
constexpr orv::valuation::PackedDate kToday = (2024u << 16) | (1u << 8) | 15u;

struct Case {
  unsigned mode;
  std::vector<std::string> settings;
};

// Returns the present value as text, or an empty string if the case yields none. rates is declared
// before tc so that it is destroyed after it.
std::string engineValue(const CaseOptions& o, const std::vector<std::string>& settings) {
  pensiro_value::DataFileRates rates(ORVELLO_SHIPPED_DAT);
  pensiro_value::ToolCase tc(rates, o);
  for (const std::string& s : settings) {
    // Splits at the first '=', so "amount=1,250" gives "amount" and "1,250". A setting without '='
    // would pass its whole text as both name and value, since npos + 1 wraps to 0.
    const auto eq = s.find('=');
    EXPECT_TRUE(tc.apply(s.substr(0, eq), s.substr(eq + 1))) << s;
  }
  tc.finish();
  for (const auto& v : pensiro_value::caseValues(tc.valuationCase()))
    if (v.name == "present_value" && v.text) return *v.text;
  return "";
}

// A missing line also gives an empty string, which would match an empty engine value. The test
// therefore checks separately that the engine's value is not empty.
std::string dialogLine(const pensiro_value::DialogResult& r, const std::string& name) {
  for (const auto& l : r.lines)
    if (l.name == name) return l.text;
  return "";
}

TEST(PensiroValueDialog, BothWaysGiveTheSamePresentValue) {
  const std::vector<Case> cases = {
      {0, {"interest=5", "count=120", "amount=1,250"}},
      {999, {"type=Term Certain", "basis=Year", "amount=1000", "timing=Advance"}},
      {1, {"birth=1950-03-01", "frequency=Quarterly", "guarantee=Guaranteed for a number of years",
           "guarantee-period=10"}},
      {1, {"commence=2030-01-01", "pre-benefit=A flat, lump sum, Death Benefit will be paid", "benefit-amount=20000"}},
      {2, {"joint-form=Reducing on Primary's Death", "survivor-pct=60", "compounding=Monthly", "interest=6"}},
      {1, {"change=by an amount", "change-amount=-100", "sex=Female", "interpolation=Balducci's Hypothethis"}},
  };
  for (const Case& c : cases) {
    CaseOptions o;
    o.mode = c.mode;
    o.today = kToday;
    const std::string engine = engineValue(o, c.settings);
    const pensiro_value::DialogResult shown = pensiro_value::runDialog(ORVELLO_SHIPPED_DAT, o, c.settings);
    // Stops here on a refused case, as there would be no values worth comparing. The message
    // carries the usage text and the first error, if there is one.
    ASSERT_EQ(shown.status, 0) << c.settings.front() << ": " << shown.usage
                               << (shown.errors.empty() ? "" : shown.errors.front());
    EXPECT_FALSE(engine.empty());
    EXPECT_EQ(dialogLine(shown, "present_value"), engine) << c.settings.front();
  }
}

// One bad entry is enough to withhold the values, even though the interest beside it is valid.
// rfind from position 0 tests for a prefix, so the error may go on after the words checked.
TEST(PensiroValueDialog, ARefusedEntryGivesItsErrorAndNoValues) {
  CaseOptions o;
  o.mode = 1;
  o.today = kToday;
  const auto r = pensiro_value::runDialog(ORVELLO_SHIPPED_DAT, o, {"valuation-date=not a date", "interest=5"});
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors.front().rfind("valuation-date: INVALID DATE", 0), 0u) << r.errors.front();
  EXPECT_TRUE(r.lines.empty());
}

// Status 2 sets a setting that the case has no field for apart from a refused entry, which gives
// 1. The usage text must name the field.
TEST(PensiroValueDialog, AFieldTheCaseDoesNotShowIsAUsageError) {
  CaseOptions o;
  o.mode = 0;
  o.today = kToday;
  const auto r = pensiro_value::runDialog(ORVELLO_SHIPPED_DAT, o, {"birth=1950-01-01"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.usage.find("birth"), std::string::npos);
}

}  // namespace
