/*
 * Checks that the settings table agrees with itself, with the field table of the valuation case
 * and with the choice lists. Lookup by name, the texts of a choice and the suggestions for a
 * mistyped name are tested against the same table.
 */
#include <gtest/gtest.h>

#include <set>

#include "choice_lists.h"
#include "cv_fields.h"
#include "pensiro/calc_messages.h"
#include "setting_table.h"
#include "tool_case.h"

namespace pensiro_value {
namespace {

TEST(SettingTable, NamesAreUniqueAndEveryChoiceHasTexts) {
  std::set<std::string_view> names;
  for (const Setting &s : settingTable()) {
    EXPECT_TRUE(names.insert(s.name).second) << s.name;
    // Comparing addresses requires findSetting to return the table's own row, and not an equal one
    // from elsewhere.
    EXPECT_EQ(findSetting(s.name), &s);
    if (s.form == ValueForm::Choice) {
      EXPECT_FALSE(everyText(s.control).empty()) << s.name;
    } else if (s.form != ValueForm::TableKey) {
      // A setting that is neither a choice nor a table key must carry a request number; zero means
      // that it has none.
      EXPECT_NE(s.request, 0u) << s.name;
    }
    EXPECT_FALSE(formText(s.form).empty());
  }
  EXPECT_EQ(findSetting("colour"), nullptr);
}

// Every field a user can set is a setting, and each setting is the field of that name.
TEST(SettingTable, IsTheCasesFieldTable) {
  std::set<std::string_view> fields;
  for (const orv::valuation::CvField &f : orv::valuation::cvFields()) {
    if (f.flags & orv::valuation::kDialogOnly) continue;
    fields.insert(f.name);
    const Setting *s = findSetting(f.name);
    ASSERT_NE(s, nullptr) << f.name;
    EXPECT_EQ(s->control, f.control) << f.name;
    EXPECT_EQ(s->request, f.request) << f.name;
    EXPECT_EQ(s->limit, f.length) << f.name;
  }
  // The loop proves that each field has a setting. Equal counts, with setting names unique, then
  // rule out a setting without a field.
  EXPECT_EQ(fields.size(), settingTable().size());
}

TEST(SettingTable, EveryTextListsEachVariantOnce) {
  using V = std::vector<std::string>;
  EXPECT_EQ(everyText(cvid::Timing), (V{"Beginning", "Advance", "Middle", "End", "Arrears"}));
  // The percentage that varies appears as a named placeholder, so this text is listed once and not
  // once per number.
  EXPECT_EQ(everyText(cvid::GuarLevel),
            (V{"100% of the initial pension is guaranteed", "<survivor-pct>% of the initial pension is guaranteed"}));
  EXPECT_EQ(everyText(cvid::PreBenefit).size(), 5u) << "both texts of item 1";
}

TEST(SettingTable, UnknownNamesGetTheNearestKnownOnes) {
  // The cases cover a missing letter, a wrong capital, an underscore for a hyphen and an extra
  // letter; each must give exactly one suggestion.
  struct Case { const char *typed; std::vector<std::string> nearest; } cases[] = {
      {"frequncy", {"frequency"}},
      {"Birth", {"birth"}},
      {"joint_birth", {"joint-birth"}},
      {"interst", {"interest"}},
      {"guarantee-periods", {"guarantee-period"}},
  };
  for (const Case &c : cases) EXPECT_EQ(closestSettings(c.typed), c.nearest) << c.typed;
  EXPECT_LE(closestSettings(std::string(100000, 'x')).size(), 3u) << "a long name is cheap and bounded";
  // The message quotes the typed name and puts the suggestion from closestSettings after it.
  EXPECT_EQ(ToolCase::unknownSetting("frequncy"),
            "unknown setting \"frequncy\" (nearest: frequency; --settings lists them all)");
}

}  // namespace
}  // namespace pensiro_value
