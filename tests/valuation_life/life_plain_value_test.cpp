// The engine's value of a monthly single life annuity for life against the plain loop the
// benchmarks time it against: the same present value to the digits the dialog shows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "life_fixture.h"
#include "money_text.h"
#include "plain_annuity.h"

namespace orv::valuation::testing {
namespace {

struct PlainCase {
  const char *name;
  unsigned sex;
  PackedDate birth;
  double age;  // at 15 January 2024; 0: the engine's own age (a fraction of a year)
  const char *interest;
  unsigned timing;
};

TEST(PlainValue, EngineAgreesWithThePlainLoopToTheCent) {
  const PlainCase cases[] = {
      {"male 65, 7.5%, end of month", Male, makeDate(1959, 1, 15), 65, "7.5", End},
      {"female 60, 4%, beginning of month", Female, makeDate(1964, 1, 15), 60, "4", Beginning},
      {"male 75.57, 6.25%, middle of month", Male, makeDate(1948, 6, 21), 0, "6.25", Middle},
  };
  const std::vector<double> male = gompertzLives(0.0007, 0.00005, 1.1);
  const std::vector<double> female = gompertzLives(0.0005, 0.00002, 1.1);
  for (const PlainCase &pc : cases) {
    SCOPED_TRACE(pc.name);
    Session s(SingleLife, [&](CvDialogData &d) {
      d.usPrimarySex = static_cast<std::uint16_t>(pc.sex);
      d.datePrimaryBirth = pc.birth;
      d.usTiming = static_cast<std::uint16_t>(pc.timing);
      std::strcpy(d.szInterestRate, pc.interest);
      d.dInterest = std::atof(pc.interest);
    });
    const ValuationCase &c = s.vc();
    ASSERT_EQ(s.sink.errors(), 0);
    if (pc.age != 0) {
      ASSERT_EQ(c.dPrimaryAgeVal, pc.age);
    }
    bench::PlainAnnuity a;
    a.lives = pc.sex == Male ? &male : &female;
    a.lowestAge = 20;
    a.age = pc.age != 0 ? pc.age : c.dPrimaryAgeVal;
    a.effectiveRate = std::atof(pc.interest) / 100;
    a.payment = 1000;
    a.timing = pc.timing == Beginning ? 0 : pc.timing == Middle ? 0.5 : 1;
    const double plain = bench::plainAnnuityValue(a);
    EXPECT_EQ(FormatCurrency(plain, s.national), c.szPresentValue);
    EXPECT_NEAR(c.dPVTotal, plain, 0.005);
  }
}

}  // namespace
}  // namespace orv::valuation::testing
