// ReadRateColumn: which table age lands in which element, the extension beyond the table,
// the survivors' drop to 0, and the stored columns against a direct calculation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "datafile/byte_order.h"
#include "datafile/file_check.h"

#include "datafile/rate_columns.h"
#include "test_files.h"

namespace datafile {
namespace {

using testing::addAndStore;

// q(x) = x / 1000 for ages 20 to 110: easy to check by hand.
class RateColumn : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ = testing::emptyFile();
    m_.file->load();
    std::vector<double> q;
    for (int x = 20; x <= 110; ++x) q.push_back(x / 1000.0);
    ASSERT_EQ(addAndStore(*m_.file, "T20", 20, q), 0);
  }
  int read(int shift, int column) { return m_.file->readRateColumn("T20", shift, column, out_); }
  static double q(int age) { return age / 1000.0; }
  testing::MemDataFile m_;
  double out_[125];
};

TEST_F(RateColumn, ShiftZeroPutsAgeOneInElementZero) {
  ASSERT_EQ(read(0, 0), 0);
  for (int i = 0; i <= 18; ++i) EXPECT_EQ(out_[i], q(20)) << i;  // before the table: its first rate
  for (int age = 20; age <= 110; ++age) EXPECT_EQ(out_[age - 1], q(age)) << age;
  for (int i = 110; i < 125; ++i) EXPECT_EQ(out_[i], q(110)) << i;  // after it: its last rate
}

TEST_F(RateColumn, ShiftMovesEveryAge) {
  // Element i holds table age i + 1 + shift.
  for (int shift : {-5, 3, 19, 30, -14}) {
    ASSERT_EQ(read(shift, 0), 0) << shift;
    for (int i = 0; i < 125; ++i) {
      const int age = std::clamp(i + 1 + shift, 20, 110);
      EXPECT_EQ(out_[i], q(age)) << "shift " << shift << " element " << i;
    }
  }
}

TEST_F(RateColumn, SurvivorsDropToZeroAfterTheLastAge) {
  ASSERT_EQ(read(0, 3), 0);
  double l = 1000000.0;  // independent running product
  for (int age = 20; age <= 110; ++age) {
    EXPECT_EQ(out_[age - 1], l) << age;
    l *= 1.0 - q(age);
  }
  for (int i = 0; i <= 18; ++i) EXPECT_EQ(out_[i], 1000000.0);
  for (int i = 110; i < 125; ++i) EXPECT_EQ(out_[i], 0.0) << i;
  // Shifted so the last age falls past element 124: no drop to 0 is written.
  ASSERT_EQ(read(-20, 3), 0);  // element 124 holds age 105
  EXPECT_GT(out_[124], 0.0);
  EXPECT_EQ(out_[0], 1000000.0);
}

TEST_F(RateColumn, MonthlyFactorAndComplement) {
  ASSERT_EQ(read(0, 1), 0);
  EXPECT_EQ(out_[64], 1.0 - q(65));
  ASSERT_EQ(read(0, 2), 0);
  EXPECT_EQ(out_[64], std::pow(1.0 - q(65), 1.0 / 12.0));
}

TEST_F(RateColumn, RefusedRequests) {
  double before[125];
  for (double& d : before) d = -7.0;
  std::copy(before, before + 125, out_);
  EXPECT_EQ(read(-125, 0), 3);  // lowest age 20 lands in element 144
  EXPECT_EQ(read(110, 0), 3);   // highest age 110 lands in element -1
  EXPECT_EQ(read(0, 4), 3);     // no such column
  EXPECT_EQ(read(0, -1), 3);
  EXPECT_EQ(m_.file->readRateColumn("NONE", 0, 0, out_), 1);
  for (int i = 0; i < 125; ++i) EXPECT_EQ(out_[i], -7.0);  // untouched
  // Edges that still reach an element.
  EXPECT_EQ(read(-124 + 19, 0), 0);  // age 20 in element 124
  EXPECT_EQ(out_[124], q(20));
  EXPECT_EQ(read(109, 0), 0);  // age 110 in element 0
  EXPECT_EQ(out_[0], q(110));
  for (int i = 0; i < 125; ++i) EXPECT_EQ(out_[i], q(110));
}

TEST(RateColumnFailures, PositioningAndReadingGiveTheirBoxes) {
  auto m = testing::emptyFile();
  m.file->load();
  ASSERT_EQ(addAndStore(*m.file, "T", 1, {0.1, 0.2}), 0);
  double out[125];
  ErrorBox box;
  m.mem->failSeek = true;
  EXPECT_EQ(m.file->readRateColumn("T", 0, 0, out, &box), 3);
  EXPECT_EQ(box.text, "Unable to position file pointer to get QX table!");
  m.mem->failSeek = false;
  m.mem->failRead = true;
  EXPECT_EQ(m.file->readRateColumn("T", 0, 0, out, &box), 4);
  EXPECT_EQ(box.text, "Unable to read QX rates into buffer!");
  EXPECT_EQ(box.title, "Packet Manager");
}

TEST(RateColumns, ComputedAsStored) {
  // q = 1 ends survival; q > 1 gives a negative p and a monthly factor of 0.
  const double q[] = {0.25, 1.0, 1.5, 0.0};
  const auto c = computeRateColumns(q);
  const double expect[16] = {
      0.25, 1.0, 1.5, 0.0,                             // q
      0.75, 0.0, -0.5, 1.0,                            // p
      std::pow(0.75, 1.0 / 12.0), 0.0, 0.0, 1.0,       // p^(1/12)
      1000000.0, 750000.0, 0.0, -0.0,                  // l
  };
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c[i], expect[i]) << i;
  EXPECT_NEAR(c[8], 0.97631, 5e-6);  // 0.75^(1/12) by hand
  const double nan[] = {std::nan("")};
  EXPECT_EQ(computeRateColumns(nan)[2], 0.0);
}

TEST(CreationStampTest, DateAndTime) {
  EXPECT_EQ(makeCreationStamp(1980, 1, 1, 0, 0, 0).usDate, 0);
  EXPECT_EQ(makeCreationStamp(1980, 3, 1, 0, 0, 0).usDate, 60);  // 1980 is a leap year
  EXPECT_EQ(makeCreationStamp(2000, 1, 1, 23, 59, 59).usTime, 43199);
  EXPECT_EQ(makeCreationStamp(2000, 1, 1, 12, 30, 3).usTime, 12 * 1800 + 30 * 30 + 1);
  int y, mo, d;
  stampDate(makeCreationStamp(2024, 2, 29, 0, 0, 0).usDate, y, mo, d);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 20240229);
}

// Today's date follows the calendar's one rule for PENSIRO_TODAY (this test runs alone).
TEST(CreationStampTest, TodayOverrideByTheCalendarsRule) {
  int y, mo, d;
  ::setenv("PENSIRO_TODAY", "2010-05-17", 1);
  stampDate(currentCreationStamp().usDate, y, mo, d);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 20100517);
  ::setenv("PENSIRO_TODAY", "1500-01-01", 1);  // outside the calendar's range: the clock's date
  stampDate(currentCreationStamp().usDate, y, mo, d);
  EXPECT_GE(y, 2024);
  ::unsetenv("PENSIRO_TODAY");
}

// Stored values no table can hold make the table unusable: every rate request answers 2,
// as for a missing table, the file still loads, the other tables serve, and the file check
// names the same fault. Rates above 1 stay usable in a table that is no probabilities.
TEST(UnusableRates, DamagedColumnsMakeTheTableMissing) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    int type;
    int column, age;  // the stored value changed, ages 60 to 62
    double value;
    const char* reason;  // nullptr: still usable
  };
  const Case cases[] = {
      {"negative survivors", 1, 3, 61, -1e300, "negative survivors at age 61"},
      {"survivors that rise", 1, 3, 62, 2e6, "survivors rise at age 62"},
      {"a NaN rate", 1, 0, 60, std::nan(""), "rate is not a finite number at age 60"},
      {"an infinite p", 7, 1, 62, inf, "p is not a finite number at age 62"},
      {"a negative rate", 7, 0, 61, -0.5, "negative rate at age 61"},
      {"a probability above 1", 1, 0, 62, 1.5, "rate above 1 in a table of probabilities at age 62"},
      {"a salary scale above 1", 7, 0, 62, 1.5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = testing::emptyFile();
    m.file->load();
    const AddResult add = m.file->addTable(testing::userHeader("BAD", 60, 62, c.type), std::vector<double>{0.1, 0.2, 0.3});
    ASSERT_EQ(add.code, 0);
    ASSERT_EQ(m.file->storeTable(*add.pending).code, 0);
    ASSERT_EQ(addAndStore(*m.file, "GOOD", 60, {0.1, 0.2, 0.3}), 0);
    const auto packet = m.file->findPacket("@BAD");
    ASSERT_TRUE(packet);
    auto bytes = m.mem->bytes();
    putF64(bytes.data() + packet->ulOffset + (c.column * 3 + (c.age - 60)) * 8, c.value);
    auto damaged = testing::openImage(bytes);
    ASSERT_FALSE(damaged.file->load().failed);
    double out[kRateElements];
    std::fill(std::begin(out), std::end(out), 42.0);
    for (int column = 0; column < 4; ++column) {
      const int rc = damaged.file->readRateColumn("BAD", 0, column, out);
      EXPECT_EQ(rc, c.reason ? 2 : 0) << "column " << column;
    }
    EXPECT_EQ(damaged.file->readRateColumn("GOOD", 0, 3, out), 0);
    const auto why = damaged.file->unusableReason("BAD");
    const auto problems = checkDataFile(*damaged.file);
    if (c.reason) {
      ASSERT_TRUE(why);
      EXPECT_EQ(*why, c.reason);
      ASSERT_FALSE(problems.empty());
      EXPECT_NE(problems[0].find(c.reason), std::string::npos) << problems[0];
    } else {
      EXPECT_FALSE(why);
    }
  }
}

TEST(UnusableRates, AddRefusesThem) {
  auto m = testing::emptyFile();
  m.file->load();
  const auto before = m.mem->bytes();
  const std::vector<std::vector<double>> bad = {{0.1, -0.1}, {0.1, std::nan("")}, {0.1, 1e308 * 10}};
  for (const auto& q : bad) {
    const AddResult r = m.file->addTable(testing::userHeader("X", 1, 2, 15), q);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.detail.find("the rates are not usable"), std::string::npos) << r.detail;
  }
  EXPECT_EQ(m.file->addTable(testing::userHeader("X", 1, 2, 1), std::vector<double>{0.1, 1.2}).code, 1);
  EXPECT_EQ(m.file->addTable(testing::userHeader("X", 1, 2, 8), std::vector<double>{1.1, 1.2}).code, 0);
  EXPECT_EQ(m.mem->bytes(), before);
}

}  // namespace
}  // namespace datafile
