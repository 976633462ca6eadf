// Survivors columns: interpolation between integer ages, the table loads with their
// age adjustment and end ages, and ages outside the column.
#include <gtest/gtest.h>

#include "life_fixture.h"

namespace orv::valuation::testing {
namespace {

// l(65) = 80000, l(66) = 78000 at element 64 and 65.
struct Column {
  double l[kLivesColumnSize] = {};
  Column() {
    l[64] = 80000;
    l[65] = 78000;
  }
};

TEST(LivesAt, ThreeFractionalAgeMethodsAt65AndAQuarter) {
  const Column col;
  // UDD: 0.75·80000 + 0.25·78000; constant force: 80000·0.975^0.25;
  // Balducci: 80000·78000 / (0.25·80000 + 0.75·78000)
  EXPECT_DOUBLE_EQ(livesAt(col.l, 65.25, Udd), 79500.0);
  EXPECT_NEAR(livesAt(col.l, 65.25, ConstantForce), 80000 * std::pow(0.975, 0.25), 1e-9);
  EXPECT_NEAR(livesAt(col.l, 65.25, ConstantForce), 79495.2, 0.05);
  EXPECT_NEAR(livesAt(col.l, 65.25, Balducci), 80000.0 * 78000 / (20000 + 58500), 1e-9);
  EXPECT_NEAR(livesAt(col.l, 65.25, Balducci), 79490.4, 0.05);
}

TEST(LivesAt, ExactAgesAndTheLastAgeOfATable) {
  const Column col;
  for (FracMethod m : {Udd, ConstantForce, Balducci}) {
    EXPECT_EQ(livesAt(col.l, 65, m), 80000) << m;
    // 66 is the last age with survivors: exactly 66 keeps them under every method
    // (Balducci's formula alone would give 0/0 there)
    EXPECT_EQ(livesAt(col.l, 66, m), 78000) << m;
    EXPECT_EQ(livesAt(col.l, 67.0, m), 0) << m;
  }
  EXPECT_EQ(livesAt(col.l, 66.5, Udd), 39000);
  EXPECT_EQ(livesAt(col.l, 66.5, ConstantForce), 0);
  EXPECT_EQ(livesAt(col.l, 66.5, Balducci), 0);
  // no survivors before: constant force and Balducci give 0, never NaN
  EXPECT_EQ(livesAt(col.l, 63.5, ConstantForce), 0);
  EXPECT_EQ(livesAt(col.l, 63.5, Balducci), 0);
}

TEST(LivesAt, AgesOutsideTheColumn) {
  double l[kLivesColumnSize];
  for (int i = 0; i < kLivesColumnSize; ++i) l[i] = 1000.0 - i;  // l(age) = 1001 - age
  // below age 1 the first age's value; from age 251 on no survivors
  EXPECT_EQ(livesAt(l, 0.5, Udd), 1000);
  EXPECT_EQ(livesAt(l, -3, Balducci), 1000);
  EXPECT_EQ(livesAt(l, 250, Udd), 751);
  EXPECT_DOUBLE_EQ(livesAt(l, 250.5, Udd), 751 * 0.5);  // to 0 past the last element
  EXPECT_EQ(livesAt(l, 251, Udd), 0);
  EXPECT_EQ(livesAt(l, 1e9, ConstantForce), 0);
  EXPECT_EQ(livesAt(l, std::nan(""), Udd), 0);
}

TEST(LoadTable, SetBackAndSetForwardShiftTheTable) {
  // l(x) = 100000 - 1000·(x - 40) for x = 40 ... 139 in steps; use a steady table
  std::vector<double> male;
  for (int x = 40; x <= 110; ++x) male.push_back(100000.0 - 1400.0 * (x - 40));
  LifeCase lc(male, male, 40);
  lc.c.usMaleAdjust = SetBack;
  lc.c.usMaleAdjustYears = 3;
  lc.c.usFemaleAdjust = SetForward;
  lc.c.usFemaleAdjustYears = 2;
  ASSERT_EQ(LoadTable(lc.c, Male, lc.rates, lc.sink), RatesOk);
  ASSERT_EQ(LoadTable(lc.c, Female, lc.rates, lc.sink), RatesOk);
  // set back 3 years: a 68-year-old is valued with the table's value for 65
  EXPECT_EQ(livesAt(lc.c.adMaleLives, 68, Udd), 100000.0 - 1400.0 * 25);
  // set forward 2 years: a 68-year-old with the value for 70
  EXPECT_EQ(livesAt(lc.c.adFemaleLives, 68, Udd), 100000.0 - 1400.0 * 30);
  // last age with survivors 110 is 113 set back (end 114) and 108 set forward (end 109)
  EXPECT_EQ(lc.c.usMaleEnd, 114);
  EXPECT_EQ(lc.c.usFemaleEnd, 109);
  EXPECT_GT(lc.c.adMaleLives[112], 0);
  for (int i = 113; i < kLivesColumnSize; ++i) ASSERT_EQ(lc.c.adMaleLives[i], 0) << i;
  for (int i = 108; i < kLivesColumnSize; ++i) ASSERT_EQ(lc.c.adFemaleLives[i], 0) << i;
  // below the table the lowest age's value
  EXPECT_EQ(lc.c.adMaleLives[0], 100000);
}

TEST(LoadTable, EndAgesFollowTheSexes) {
  LifeCase lc;
  lc.c.usPrimarySex = Female;
  lc.c.usJointSex = Male;
  LoadTable(lc.c, Male, lc.rates, lc.sink);
  LoadTable(lc.c, Female, lc.rates, lc.sink);
  EXPECT_EQ(lc.c.usMaleEnd, 71);
  EXPECT_EQ(lc.c.usFemaleEnd, 73);
  EXPECT_EQ(lc.c.usPrimaryEnd, 73);
  EXPECT_EQ(lc.c.usJointEnd, 71);
}

TEST(LoadTable, ATableThatCannotBeSuppliedHasNoSurvivors) {
  LifeCase lc;
  std::strcpy(lc.c.szMaleTable, "NONE");
  std::fill(std::begin(lc.c.adMaleLives), std::end(lc.c.adMaleLives), 5.0);
  EXPECT_EQ(LoadTable(lc.c, Male, lc.rates, lc.sink), RatesNoPacket);
  EXPECT_EQ(lc.c.lMaleTableResult, RatesNoPacket);
  for (double l : lc.c.adMaleLives) ASSERT_EQ(l, 0);
  // a column of zeros is no table either
  lc.rates.addColumn("ZERO", 1, kSurvivorsColumn, std::vector<double>(100, 0.0));
  std::strcpy(lc.c.szFemaleTable, "ZERO");
  EXPECT_EQ(LoadTable(lc.c, Female, lc.rates, lc.sink), RatesEmpty);
  EXPECT_EQ(lc.c.lFemaleTableResult, RatesEmpty);
}

}  // namespace
}  // namespace orv::valuation::testing
