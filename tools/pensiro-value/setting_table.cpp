/*
 * Joins a fixed list of names and meanings with the engine's field table into the settings the
 * tool accepts. The joined table is built on first use and then shared by the exact lookup and by
 * the search for similar names. Its order is that of the list here, while controls, requests and
 * lengths come from the field table. A separate function turns a value's form into the words shown
 * to the user.
 */
#include "setting_table.h"

#include <algorithm>

#include <optional>
#include <string>

#include "cv_fields.h"

namespace pensiro_value {

using V = ValueForm;
using orv::valuation::CvField;
using orv::valuation::FieldKind;
using orv::valuation::fieldNamed;

namespace {

// What the tool adds to a field of the case: its place in the dialog's order, its meaning,
// and where the typed form says more than the field's kind.
struct Presentation {
  // The views point at string literals, so the settings built from them stay valid for the whole
  // run.
  std::string_view name;
  std::string_view meaning;
  // Empty leaves the form to the field's kind. It is filled for the two years settings and for
  // change-amount, whose written form needs its own explanation.
  std::optional<ValueForm> form;
};

// Supplies the form for entries that name none of their own. Text leaves the switch by break and
// shares the return after it, which also covers a kind outside the cases.
ValueForm formOfKind(FieldKind kind) {
  switch (kind) {
    case FieldKind::Choice: return V::Choice;
    case FieldKind::TableKey: return V::TableKey;
    case FieldKind::Date: return V::Date;
    case FieldKind::Rate: return V::Rate;
    case FieldKind::Percentage: return V::Percentage;
    case FieldKind::Money: return V::Money;
    case FieldKind::Count: return V::Count;
    case FieldKind::Text: break;
  }
  return V::Money;  // the present value is the one text field a user types
}

}  // namespace

// The case's field table says what each setting is (its control, its request, its length,
// its kind); this table only orders and explains them.
const std::vector<Setting> &settingTable() {
  // The order matters beyond display: closestSettings() keeps it among names that are equally
  // near. A name must match the field table's spelling, or its row is dropped when the table is
  // built.
  static const Presentation shown[] = {
      {"type", "kind of annuity", std::nullopt},
      {"joint-form", "how a joint life annuity reduces", std::nullopt},
      {"survivor-pct", "percentage continuing to the survivor", std::nullopt},
      {"sex", "annuitant's sex", std::nullopt},
      {"birth", "annuitant's date of birth", std::nullopt},
      {"joint-sex", "joint annuitant's sex", std::nullopt},
      {"joint-birth", "joint annuitant's date of birth", std::nullopt},
      {"male-table", "male mortality table", std::nullopt},
      {"male-adjust", "adjustment of the male table", std::nullopt},
      {"male-years", "years of the male table's adjustment", V::Years},
      {"female-table", "female mortality table", std::nullopt},
      {"female-adjust", "adjustment of the female table", std::nullopt},
      {"female-years", "years of the female table's adjustment", V::Years},
      {"interpolation", "interpolation at fractional ages", std::nullopt},
      {"interest", "interest assumption", std::nullopt},
      {"compounding", "how often the interest compounds", std::nullopt},
      {"commence", "date the pension begins", std::nullopt},
      {"duration", "how long the payments continue (no For Life for a term certain annuity)", std::nullopt},
      {"stop-date", "stop date (duration Until Stop Date)", std::nullopt},
      {"count", "number of payments or years", std::nullopt},
      {"amount", "amount of each payment or year", std::nullopt},
      {"basis", "whether the amount is per payment or per year", std::nullopt},
      {"frequency", "how often payments are made", std::nullopt},
      {"timing", "when in the period a payment falls (Advance or Arrears for a term certain or a daily annuity, "
       "Beginning, Middle or End otherwise)", std::nullopt},
      {"change", "whether payments change from a date", std::nullopt},
      {"change-amount", "amount of the change", V::SignedMoney},
      {"change-basis", "whether the change is per payment or per year", std::nullopt},
      {"change-date", "date the change begins", std::nullopt},
      {"guarantee", "guarantee form", std::nullopt},
      {"guarantee-period", "guaranteed payments or years", std::nullopt},
      {"guarantee-level", "share of the pension guaranteed", std::nullopt},
      {"refund-amount", "cash refund amount", std::nullopt},
      {"refund-rate", "interest on the cash refund", std::nullopt},
      {"refund-accrual", "cash refund interest accrues from", std::nullopt},
      {"pre-benefit", "benefit on death before the pension begins (Payments will be made to the Joint Annuitant: joint life "
       "only, Guaranteed Payments, if any, will be made: the others)", std::nullopt},
      {"benefit-amount", "death benefit amount", std::nullopt},
      {"benefit-rate", "interest on the death benefit", std::nullopt},
      {"benefit-accrual", "death benefit interest accrues from", std::nullopt},
      {"valuation-date", "date of the valuation", std::nullopt},
      {"present-value", "present value: solves the amount", std::nullopt},
  };
  // Built once, by the initializer of a static local, so the pointers that findSetting() returns
  // into it stay valid. The lambda needs no capture because the list above is static too.
  static const std::vector<Setting> table = [] {
    std::vector<Setting> t;
    for (const Presentation &p : shown) {
      // fieldNamed takes a C string, which a string_view cannot promise, hence the temporary
      // std::string.
      const CvField *f = fieldNamed(std::string(p.name).c_str());
      if (!f) continue;  // the field table decides what can be set
      t.push_back(Setting{p.name, p.form.value_or(formOfKind(f->kind)), f->control, f->request, f->length,
                          p.meaning});
    }
    return t;
  }();
  return table;
}

// Matches the whole name exactly, case included. Null means unknown, and callers must test for it.
const Setting *findSetting(std::string_view name) {
  for (const Setting &s : settingTable())
    if (s.name == name) return &s;
  return nullptr;
}

namespace {

// Counts the fewest insertions, deletions and substitutions that turn one name into the other,
// keeping a single row of the usual distance table. After i letters of a, row[j] is the distance
// to the first j letters of b. For "sx" and "sex" the row goes from 0 1 2 3 to 1 0 1 2 and then 2
// 1 1 1, so the distance is 1.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value at j - 1, which a substitution needs and which the update of
    // row[j - 1] has already overwritten.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> closestSettings(std::string_view name) {
  // A very long name costs nothing: only its first 64 letters are compared.
  name = name.substr(0, 64);
  std::vector<std::pair<std::size_t, std::string_view>> ranked;
  for (const Setting &s : settingTable()) ranked.emplace_back(editDistance(name, s.name), s.name);
  // A stable sort keeps the table's order among equal distances, so the suggestions do not vary
  // between runs.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (const auto &[distance, known] : ranked) {
    // Names more than one edit worse than the best are left out. With distances 1, 2, 2 and 3 the
    // first three are returned; with 1, 3 and 4 only the first.
    if (out.size() == 3 || distance > ranked.front().first + 1) break;
    out.emplace_back(known);
  }
  return out;
}

std::string_view formText(ValueForm form) {
  switch (form) {
    case V::Choice: return "one of the list texts";
    case V::TableKey: return "a table key of the data file, at most 8 characters (CAN82M, CAN82F)";
    case V::Date: return "a date as typed in the dialog (1/15/1959, 15 January 1959, 1959-01-15)";
    case V::Rate: return "a rate in percent (7.5)";
    case V::Percentage: return "a percentage, 0 to 100 (75)";
    case V::Money: return "an amount of money (1,200.00 or $1200)";
    case V::SignedMoney: return "an amount of money, \"-\" before it for a reduction (-250)";
    case V::Count: return "a whole number (60)";
    case V::Years: return "a whole number of years, 0 for none (3)";
  }
  // Reached only by a value that is not one of the enumerators.
  return "";
}

}  // namespace pensiro_value
