// The rules behind what the table dialogs show: list lines and their keys, rate texts, the
// column rule and the checks on OK.
#include <gtest/gtest.h>

#include <optional>

#include "decrements/rate_text.h"
#include "decrements/table_checks.h"
#include "decrements/table_layout.h"
#include "decrements/table_list_lines.h"

namespace decrements {
namespace {

// Checks the plain functions under the table dialogs, without a window or a running program: list
// lines and the keys read back from them, the key list sent for printing, rate texts, column
// layout and the checks on OK. The texts tie these together, since checkTable reads its rates from
// the same form that rateText produces. Most tests run a table of cases, and each failure message
// names the case.
TEST(TableListLines, KeyIsReadBackWhateverItsLength) {
  const std::string eight = tableListLine("SALARY07", "Salary scale");
  EXPECT_EQ(eight, "     SALARY07      Salary scale");
  EXPECT_EQ(keyOfListLine(eight), "SALARY07");
  const std::string shorter = tableListLine("UP94M", "UP-94");
  EXPECT_EQ(shorter, "     UP94M         UP-94");
  EXPECT_EQ(keyOfListLine(shorter), "UP94M");
  // The key may end the line without padding or title. A line shorter than the five leading blanks
  // has no key and gives an empty text.
  EXPECT_EQ(keyOfListLine("     A"), "A");
  EXPECT_EQ(keyOfListLine("abc"), "");
}

TEST(TableListLines, KeyListEndsWithAnEmptyString) {
  std::string list;
  appendToKeyList(list, "UP94M");
  appendToKeyList(list, "CAN82F");
  endKeyList(list);
  // The length is given because the text contains nulls: 5 + 1 for the first key, 6 + 1 for the
  // second and 1 for the closing empty string make 14.
  EXPECT_EQ(list, std::string("UP94M\0CAN82F\0\0", 14));
}

TEST(RateText, FormatsAsTheFieldsShowIt) {
  // The texts fit eight decimals without a leading zero, cut to nine characters, then up to two
  // trailing zeros dropped: 12.5 goes from 12.50000000 to 12.500000 to 12.5000.
  const struct {
    double rate;
    const char* text;
  } cases[] = {
      {0.0125, ".012500"}, {1.0, "1.00000"}, {12.5, "12.5000"}, {0.000000001, ".000000"},
      {0.0, ".000000"},    {0.5, ".500000"}, {0.123456789, ".12345679"},  // no trailing zero to drop
      {0.1, ".100000"},         // two zeros dropped at most
      {123.25, "123.250"},      // cut to nine characters first
  };
  for (const auto& c : cases) EXPECT_EQ(rateText(c.rate), c.text) << c.rate;
}

TEST(TableLayout, ColumnsByNumberOfAges) {
  // Ages left over go one each to the first columns: 101 in six columns is 16 each with 5 over, so
  // five columns have 17 and the last 16.
  const struct {
    int ages;
    std::vector<int> heights;
  } cases[] = {
      {1, {1}}, {6, {6}}, {7, {4, 3}}, {20, {10, 10}}, {21, {7, 7, 7}}, {40, {14, 13, 13}},
      {70, {18, 18, 17, 17}}, {100, {20, 20, 20, 20, 20}}, {101, {17, 17, 17, 17, 17, 16}},
      {120, {20, 20, 20, 20, 20, 20}},
  };
  for (const auto& c : cases) EXPECT_EQ(columnHeights(c.ages), c.heights) << c.ages;
}

TEST(TableLayout, AgesRunDownEachColumnAndButtonsShareTheBottomRow) {
  const TableLayout t = layoutTable(7, 600, 400, 14);
  ASSERT_EQ(t.fields.size(), 7u);
  // Positions count from 0 here, so 0 to 3 are the first column and 4 starts the second.
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(t.fields[k].x, t.fields[0].x);
    EXPECT_GT(t.fields[k].y, t.fields[k - 1].y);
  }
  EXPECT_GT(t.fields[4].x, t.fields[3].x) << "the fifth age starts the second column";
  EXPECT_EQ(t.fields[4].y, t.fields[0].y);
  for (const auto& f : t.fields) {
    EXPECT_LT(f.y + f.cy, t.separator.y);
    EXPECT_LE(f.x + f.cx, 600);
  }
  // The left margin is the measure for the other gaps. Rounding may shift a gap between buttons by
  // 1, and what is left over gathers at the right edge, hence the 4 there.
  const int gap = t.buttons[0].x;
  for (int b = 1; b < 4; ++b) {
    EXPECT_EQ(t.buttons[b].cx, t.buttons[0].cx);
    EXPECT_EQ(t.buttons[b].y, t.buttons[0].y);
    EXPECT_NEAR(t.buttons[b].x - (t.buttons[b - 1].x + t.buttons[b - 1].cx), gap, 1);
  }
  EXPECT_NEAR(600 - (t.buttons[3].x + t.buttons[3].cx), gap, 4);
  EXPECT_EQ(t.buttons[0].y + t.buttons[0].cy, 400 - 7) << "half a button height above the bottom";
}

TEST(TableChecks, FailuresComeInOrderAtTheirAge) {
  // Positions count from 0 at the lowest age, and no position means that the table passes.
  const struct {
    int type;
    std::vector<std::string> texts;
    std::optional<std::size_t> position;
    const char* text;
  } cases[] = {
      {1, {".5", "", "2"}, 1, kUndefinedText},         // undefined before any range check
      {2, {".5", "1.00000", ".7"}, 2, kStaysOneText},  // 0.5, 1, 0.7
      {1, {".1", "-.1"}, 1, kRangeText},
      {4, {".1", "1.5"}, 1, kRangeText},
      {1, {".1", ".2", ".9"}, std::nullopt, nullptr},  // the highest age below 1, no earlier 1
      {1, {"1.00000", "1.00000"}, std::nullopt, nullptr},
      {7, {"1.00000", "1.5", "2.25"}, std::nullopt, nullptr},  // a salary scale above 1
      {13, {"-3", "40"}, std::nullopt, nullptr},
      {8, {"", "1"}, 0, kUndefinedText},  // defined entries are checked for every type
  };
  for (const auto& c : cases) {
    std::vector<double> rates;
    const auto f = checkTable(c.type, c.texts, rates);
    // Must stop the test on a mismatch, as the expected position is read below whenever a failure
    // was found.
    ASSERT_EQ(f.has_value(), c.position.has_value()) << c.type << " " << c.texts.size();
    if (f) {
      EXPECT_EQ(f->position, *c.position);
      EXPECT_STREQ(f->text, c.text);
    }
  }
  std::vector<double> rates;
  EXPECT_FALSE(checkTable(1, {".000000", ".012500"}, rates));
  EXPECT_EQ(rates, (std::vector<double>{0.0, 0.0125})) << "read back from the texts";
}

}  // namespace
}  // namespace decrements
