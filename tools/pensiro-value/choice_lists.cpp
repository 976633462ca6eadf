/*
 * Holds the texts and stored numbers of the dialog's choice lists. listOf builds the list for one
 * case, since some items depend on annuity type, payment frequency or survivor percentage.
 * everyText calls it for a set of sample cases and merges the results, and currentOf reads the
 * stored number back from a case for some of the controls.
 */
#include "choice_lists.h"

#include <algorithm>
#include <cstring>

#include "pensiro/calc_messages.h"

namespace pensiro_value {

using namespace orv::valuation;

namespace {

// Gives each text the next number from first on: {"Male", "Female"} with first 1 becomes Male 1,
// Female 2. The order of the texts is therefore part of the stored data; inserting one in the
// middle renumbers those after it.
ListItems numbered(std::initializer_list<const char *> texts, std::uint16_t first = 0) {
  ListItems items;
  for (const char *t : texts) items.emplace_back(t, first++);
  return items;
}

}  // namespace

ListItems listOf(ControlId id, const ValuationCase &c) {
  const bool termCertain = c.usType == TermCertain;
  switch (id) {
    case cvid::Type: return numbered({"Term Certain", "Single Life", "Joint Life"});
    case cvid::JointForm: return numbered({"Non Reducing", "Reducing on Primary's Death", "Reducing on First Death"});
    case cvid::PrimarySex:
    case cvid::JointSex: return numbered({"Male", "Female"}, 1);
    // Values are written out because they are not positions: without "For Life" the list still
    // starts at 1. The last two items are short forms that share values 2 and 3 with the long
    // ones.
    case cvid::Duration: {
      ListItems items = termCertain ? ListItems{} : ListItems{{"For Life", 0}};
      items.insert(items.end(), {{"Until Stop Date", 1}, {"For a number of payments", 2}, {"For a number of years", 3},
                                 {"For # of payments", 2}, {"For # of years", 3}});
      return items;
    }
    case cvid::AmountBasis:
    case cvid::AdjustBasis: return numbered({"Payment", "Year"});
    case cvid::Timing:
      if (termCertain || c.usFrequency == Daily) return {{"Advance", Beginning}, {"Arrears", End}};
      return numbered({"Beginning", "Middle", "End"});
    case cvid::Frequency:
      return numbered({"Daily", "Weekly", "Bi-Weekly", "Semi-Monthly", "Monthly", "Bi-Monthly", "Quarterly",
                       "Semi-Annually", "Annually", "Bi-Annually"});
    case cvid::AdjustKind: return numbered({"No", "by an amount", "to an amount"});
    case cvid::Guarantee:
      return numbered({"No Guarantee", "Guaranteed for a number of payments", "Guaranteed for a number of years",
                       "Modified Cash Refund without interest", "Modified Cash Refund with interest"});
    case cvid::GuarLevel:
      return {{"100% of the initial pension is guaranteed", 0},
              {std::string(c.szSurvivorPct) + "% of the initial pension is guaranteed", 1}};
    // The wording of value 1 depends on the annuity type, its number does not.
    case cvid::PreBenefit:
      return {{"No Benefits will be paid", 0},
              {c.usType == JointLife ? "Payments will be made to the Joint Annuitant"
                                     : "Guaranteed Payments, if any, will be made",
               1},
              {"A flat, lump sum, Death Benefit will be paid", 2},
              {"An amount with interest will be paid", 3}};
    case cvid::MaleAdjust:
    case cvid::FemaleAdjust: return {{"Without Adjustment", 0}, {"Unadjusted", 0}, {"Set Back", 1}, {"Set Forward", 2}};
    case cvid::FracMethod:
      return numbered({"Uniform Distribution of Deaths", "Constant Force of Mortality", "Balducci's Hypothethis"});
    case cvid::Compounding:
      return numbered({"Daily", "Weekly", "Bi-Weekly", "Semi-Monthly", "Monthly", "Bi-Monthly", "Quarterly",
                       "Semi-Annually", "Annually"});
    default: return {};
  }
}

// Walks three types by two frequencies, the two fields listOf branches on; a new condition there
// needs a matching case here. Duplicates are dropped by text, not value, so short forms survive.
// For PreBenefit, the joint life wording of value 1 is found after value 3, and the sort moves it
// up behind the single life wording.
std::vector<std::string> everyText(ControlId id) {
  std::vector<std::pair<std::uint16_t, std::string>> seen;
  ValuationCase c;
  std::strcpy(c.szSurvivorPct, "<survivor-pct>");
  for (AnnuityType type : {SingleLife, JointLife, TermCertain})
    for (Frequency frequency : {Monthly, Daily}) {
      c.usType = type;
      c.usFrequency = frequency;
      for (auto &[text, value] : listOf(id, c))
        if (std::none_of(seen.begin(), seen.end(), [&](const auto &s) { return s.second == text; }))
          seen.emplace_back(value, text);
    }
  // By value, so that a variant stands beside the item it replaces.
  std::stable_sort(seen.begin(), seen.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<std::string> texts;
  for (auto &[value, text] : seen) texts.push_back(std::move(text));
  return texts;
}

// 0xFFFF cannot be mistaken for a numbered item, as those run from 0 to 9 at most.
std::uint16_t currentOf(ControlId id, const ValuationCase &c) {
  switch (id) {
    case cvid::Duration: return c.usDuration;
    case cvid::Timing: return c.usTiming;
    case cvid::Frequency: return c.usFrequency;
    case cvid::AdjustKind: return c.usAdjustKind;
    case cvid::MaleAdjust: return c.usMaleAdjust;
    case cvid::FemaleAdjust: return c.usFemaleAdjust;
    case cvid::Compounding: return c.usCompounding;
    default: return 0xFFFF;
  }
}

}  // namespace pensiro_value
