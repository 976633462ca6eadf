// The age texts the life steps write into the dialog: four decimals, blank-padded on the
// right to eight columns as "%-8.4f" prints them.
#include <gtest/gtest.h>

#include <cstdio>

#include "life_fixture.h"
#include "pensiro/calc_messages.h"

namespace orv::valuation::testing {
namespace {

std::string textOf(const RecordingSink &sink, ControlId id) {
  for (auto r = sink.replies.rbegin(); r != sink.replies.rend(); ++r)
    if (r->kind == Reply::Text && r->id == id) return r->text;
  return "<none>";
}

TEST(AgeTexts, WholeAgesArePaddedToEightColumns) {
  const struct {
    PackedDate primaryBirth, jointBirth;
    const char *primary, *joint;
  } cases[] = {
      {makeDate(1940, 1, 1), makeDate(1938, 1, 1), "60.0000 ", "62.0000 "},
      {makeDate(1900, 1, 1), makeDate(1992, 1, 1), "100.0000", "8.0000  "},
  };
  for (const auto &t : cases) {
    LifeCase lc;
    lc.c.datePrimaryBirth = t.primaryBirth;
    lc.c.dateJointBirth = t.jointBirth;
    lc.value();
    EXPECT_EQ(textOf(lc.sink, cvid::PrimaryAge), t.primary);
    EXPECT_EQ(textOf(lc.sink, cvid::JointAge), t.joint);
  }
}

TEST(AgeTexts, FractionsAreRoundedToFourDecimalsAsPrintfRoundsThem) {
  Session s;  // male born 21 June 1948, female 7 May 1953, today 15 January 2024
  char primary[64], joint[64];
  std::snprintf(primary, sizeof primary, "%-8.4f", s.vc().dPrimaryAgeToday);
  std::snprintf(joint, sizeof joint, "%-8.4f", s.vc().dJointAgeToday);
  EXPECT_EQ(textOf(s.sink, cvid::PrimaryAge), primary);
  EXPECT_EQ(textOf(s.sink, cvid::JointAge), joint);
  EXPECT_EQ(std::string(primary).substr(0, 3), "75.");
}

}  // namespace
}  // namespace orv::valuation::testing
