// The shipped PENSIRO.DAT against its text sources: every rate exactly as its CSV gives it,
// the other columns as computed from it, the named packets, and the compiled check sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "datafile/byte_order.h"
#include "datafile/file_check.h"
#include "datafile/named_packets.h"
#include "datafile/posix_file.h"
#include "datafile/table_checksums.h"
#include "pensiro/shipped_checksums.h"
#include "test_files.h"

namespace datafile {
namespace {

// Checks a built data file against text it is said to come from, using a CSV reader written here
// so that a fault in the program's own parser can't hide itself. The fixture opens the file
// read-only and loads it anew for each test. Rates and derived columns are compared by exact
// equality, which works because the test repeats the arithmetic in the same order. Check sums are
// taken both from the CSV rows and from readRateColumn, and the last test decodes the named
// packets.
struct Source {
  const char* key;
  const char* csv;
  int sex;
};
// The order matters: the check sum test takes elements 0 and 1 as the tables belonging to
// kCan82mCheckSums and kCan82fCheckSums.
const Source kSources[] = {
    {"CAN82M", "US80M.csv", 1}, {"CAN82F", "US80F.csv", 2}, {"UP94M", "UP94M.csv", 1},
    {"UP94F", "UP94F.csv", 2},  {"GAM83M", "GAM83M.csv", 1}, {"GAM83F", "GAM83F.csv", 2},
};

// The CSV read independently of the program's parser: strtod gives the nearest double.
std::vector<std::pair<int, double>> readCsv(const std::string& name) {
  std::ifstream in(std::string(ORVELLO_DATA_DIR) + "/tables/" + name);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "age,q");
  std::vector<std::pair<int, double>> rows;
  while (std::getline(in, line)) {
    const auto comma = line.find(',');
    // atoi stops at the comma, so the whole line can be handed over for the age.
    rows.emplace_back(std::atoi(line.c_str()), std::strtod(line.c_str() + comma + 1, nullptr));
  }
  return rows;
}

class Shipped : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests can use file_ without a
  // null check.
  void SetUp() override {
    std::string why;
    auto f = PosixFile::open(ORVELLO_SHIPPED_DAT, OpenMode::ReadOnly, &why);
    ASSERT_TRUE(f) << ORVELLO_SHIPPED_DAT << ": " << why;
    file_ = std::make_unique<DataFile>(std::move(f));
    const LoadResult r = file_->load();
    ASSERT_FALSE(r.failed) << r.detail;
    ASSERT_EQ(r.code, 0);
  }
  std::unique_ptr<DataFile> file_;
};

TEST_F(Shipped, IsConsistent) {
  const auto problems = checkDataFile(*file_);
  // The message is evaluated when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // Room for users' tables.
  EXPECT_GE(file_->fileHeader().usPacketSlots - file_->fileHeader().usPacketEntries, 100);
}

TEST_F(Shipped, RatesEqualTheirSourcesAndColumnsFollow) {
  for (const Source& s : kSources) {
    SCOPED_TRACE(s.key);
    const auto rows = readCsv(s.csv);
    const auto t = file_->findTable(s.key);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->type(), 1);
    EXPECT_EQ(t->sex(), s.sex);
    EXPECT_EQ(t->origin(), "SYSTEM");
    EXPECT_EQ(t->lowestAge(), rows.front().first);
    EXPECT_EQ(t->highestAge(), rows.back().first);
    const PacketRead raw = file_->readPacket(std::string("@") + s.key);
    ASSERT_EQ(raw.code, 0);
    const std::size_t n = rows.size();
    // Four columns of 8-byte doubles make 32 bytes for an age.
    ASSERT_EQ(raw.data.size(), n * 32);
    // The columns lie one after another, not age by age. With n = 3, p (column 1) of the second
    // age is double 1 * 3 + 1 = 4, at byte 32.
    auto at = [&](std::size_t c, std::size_t i) { return getF64(raw.data.data() + 8 * (c * n + i)); };
    double l = 1000000.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double q = rows[i].second;
      ASSERT_EQ(at(0, i), q) << "age " << rows[i].first;
      ASSERT_EQ(at(1, i), 1.0 - q);
      // For q above 1 the base is negative, and pow with a fractional exponent would give NaN,
      // which compares unequal even to itself.
      ASSERT_EQ(at(2, i), q > 1 ? 0.0 : std::pow(1.0 - q, 1.0 / 12.0));
      // l is compared before it is multiplied, because the stored value counts the survivors at
      // the start of the age; the first one is therefore 1000000.
      ASSERT_EQ(at(3, i), l);
      l *= 1.0 - q;
    }
  }
  // The substitute's titles say what the data is.
  EXPECT_EQ(file_->findTable("CAN82M")->title(), "US Decennial Life Table 1980 (NCHS), male");
  EXPECT_EQ(file_->findTable("CAN82F")->title(), "US Decennial Life Table 1980 (NCHS), female");
}

TEST_F(Shipped, CompiledCheckSumsMatchTheSources) {
  // Computed here from the CSV text, as the start-up check computes them from the rates.
  for (const auto& [source, sums] :
       {std::pair{kSources[0], kCan82mCheckSums}, std::pair{kSources[1], kCan82fCheckSums}}) {
    const auto rows = readCsv(source.csv);
    // Row 3 * k + j is taken as age 3 * k + j + 1, which holds when the rows start at age 1.
    ASSERT_EQ(rows.front().first, 1);
    for (int j = 0; j < 3; ++j) {
      long long sum = 0;
      // Three interleaved sums of 30 rates: j = 0 takes ages 1, 4, ..., 88 and j = 2 takes 3, 6,
      // ..., 90. Adding 0.5 before floor rounds to the fifth decimal, so a product just under a
      // whole number isn't cut down by one.
      for (int k = 0; k < 30; ++k) sum += static_cast<long long>(std::floor(rows[3 * k + j].second * 100000 + 0.5));
      EXPECT_EQ(sums[j], sum) << source.key << " sum " << j;
    }
  }
  EXPECT_EQ(kCan82mCheckSums[0], 80589);  // spot value, by hand from US80M.csv ages 1, 4, ..., 88
}

TEST_F(Shipped, CheckSumsSeeTheFifthDecimalUpToAge90Only) {
  double rates[125];
  ASSERT_EQ(file_->readRateColumn("CAN82M", 0, 0, rates), 0);
  const TableCheckSums sums = tableCheckSums(rates);
  EXPECT_EQ(sums[0], kCan82mCheckSums[0]);
  EXPECT_EQ(sums[1], kCan82mCheckSums[1]);
  EXPECT_EQ(sums[2], kCan82mCheckSums[2]);
  double changed[125];
  std::copy(rates, rates + 125, changed);
  changed[64] += 0.00001;  // age 65, fifth decimal: element 64 = 3 * 21 + 1
  const TableCheckSums after = tableCheckSums(changed);
  EXPECT_EQ(after[0], sums[0]);
  EXPECT_EQ(after[1], sums[1] + 1);
  EXPECT_EQ(after[2], sums[2]);
  std::copy(rates, rates + 125, changed);
  // The last element summed is 3 * 29 + 2 = 89, age 90, so changes from element 90 on must leave
  // the sums equal.
  for (int i = 90; i < 125; ++i) changed[i] = 0.5;  // ages 91 and up
  EXPECT_EQ(tableCheckSums(changed), sums);
}

TEST_F(Shipped, NamedPackets) {
  auto read = [&](const char* name) {
    const PacketRead r = file_->readPacket(name);
    EXPECT_EQ(r.code, 0) << name;
    return r.data;
  };
  const auto types = decodeStringList(read("DECRTYPES"));
  ASSERT_TRUE(types);
  ASSERT_EQ(types->size(), 16u);
  // The table types under the names the table listing gives them.
  for (int i = 0; i < 16; ++i) EXPECT_EQ((*types)[i], tableTypeTitle(i)) << i;
  EXPECT_EQ((*types)[13], "Table of Numbers of Dependants");
  const auto labels = decodeNumberLabels(read("NUMSTO250"));
  ASSERT_TRUE(labels);
  ASSERT_EQ(labels->size(), 250u);
  for (int i = 0; i < 250; ++i) EXPECT_EQ((*labels)[i], std::to_string(i + 1));
  const auto emails = decodeStringPairs(read("E-MAIL"));
  ASSERT_TRUE(emails);
  EXPECT_TRUE(emails->empty());

  const auto countries = decodeNumberedList(read("Countries"), false);
  ASSERT_TRUE(countries);
  EXPECT_EQ(countries->entries.at(0).number, 1);
  EXPECT_EQ(countries->entries.at(0).name, "Canada");
  for (const auto& c : countries->entries) {
    // The packet name is built from the country's number, so country 1 leads to Prov1.
    const auto bytes = read(("Prov" + std::to_string(c.number)).c_str());
    EXPECT_LE(bytes.size(), 1000u) << c.name;  // the configuration dialog's buffer
    const auto prov = decodeNumberedList(bytes, true);
    ASSERT_TRUE(prov) << c.name;
    EXPECT_FALSE(prov->caption.empty());
  }
  // The default legislative environment, country 1 province 8, and Quebec as province 0.
  const auto canada = decodeNumberedList(read("Prov1"), true);
  // Looks up by the stored number, not by position in the list.
  auto name = [&](int n) {
    for (const auto& e : canada->entries)
      if (e.number == n) return e.name;
    // A number that isn't listed gives an empty name, so the check on province 8 fails for a
    // missing entry as well as for a blank one.
    return std::string();
  };
  EXPECT_EQ(name(0), "Quebec");
  EXPECT_FALSE(name(8).empty());
}

}  // namespace
}  // namespace datafile
