#include "setting_table.h"

#include <algorithm>

#include "pensiro/calc_messages.h"

namespace pensiro_value {

using V = ValueForm;

const std::vector<Setting> &settingTable() {
  namespace id = ::cvid;
  static const std::vector<Setting> table = {
      {"type", V::Choice, id::Type, 0, 20, "kind of annuity"},
      {"joint-form", V::Choice, id::JointForm, 0, 20, "how a joint life annuity reduces"},
      {"survivor-pct", V::Percentage, id::SurvivorPct, UM_CV_SURVIVOR_PCT, 20, "percentage continuing to the survivor"},
      {"sex", V::Choice, id::PrimarySex, 0, 20, "annuitant's sex"},
      {"birth", V::Date, id::PrimaryBirth, UM_CV_PRIMARY_BIRTH, 20, "annuitant's date of birth"},
      {"joint-sex", V::Choice, id::JointSex, 0, 20, "joint annuitant's sex"},
      {"joint-birth", V::Date, id::JointBirth, UM_CV_JOINT_BIRTH, 20, "joint annuitant's date of birth"},
      {"male-table", V::TableKey, id::MaleTable, 0, 8, "male mortality table"},
      {"male-adjust", V::Choice, id::MaleAdjust, 0, 20, "adjustment of the male table"},
      {"male-years", V::Years, id::MaleAdjustYears, UM_CV_MALE_ADJ_YEARS, 20, "years of the male table's adjustment"},
      {"female-table", V::TableKey, id::FemaleTable, 0, 8, "female mortality table"},
      {"female-adjust", V::Choice, id::FemaleAdjust, 0, 20, "adjustment of the female table"},
      {"female-years", V::Years, id::FemaleAdjustYears, UM_CV_FEMALE_ADJ_YEARS, 20,
       "years of the female table's adjustment"},
      {"interpolation", V::Choice, id::FracMethod, 0, 20, "interpolation at fractional ages"},
      {"interest", V::Rate, id::Interest, UM_CV_INTEREST, 20, "interest assumption"},
      {"compounding", V::Choice, id::Compounding, 0, 20, "how often the interest compounds"},
      {"commence", V::Date, id::Commence, UM_CV_COMMENCE, 20, "date the pension begins"},
      {"duration", V::Choice, id::Duration, 0, 20,
       "how long the payments continue (no For Life for a term certain annuity)"},
      {"stop-date", V::Date, id::StopDate, UM_CV_STOP_DATE, 20, "stop date (duration Until Stop Date)"},
      {"count", V::Count, id::Count, UM_CV_COUNT, 20, "number of payments or years"},
      {"amount", V::Money, id::Amount, UM_CV_AMOUNT, 20, "amount of each payment or year"},
      {"basis", V::Choice, id::AmountBasis, 0, 20, "whether the amount is per payment or per year"},
      {"frequency", V::Choice, id::Frequency, 0, 20, "how often payments are made"},
      {"timing", V::Choice, id::Timing, 0, 20,
       "when in the period a payment falls (Advance or Arrears for a term certain or a daily annuity, "
       "Beginning, Middle or End otherwise)"},
      {"change", V::Choice, id::AdjustKind, 0, 20, "whether payments change from a date"},
      {"change-amount", V::SignedMoney, id::AdjustAmount, UM_CV_ADJUST_AMOUNT, 20, "amount of the change"},
      {"change-basis", V::Choice, id::AdjustBasis, 0, 20, "whether the change is per payment or per year"},
      {"change-date", V::Date, id::AdjustDate, UM_CV_ADJUST_DATE, 20, "date the change begins"},
      {"guarantee", V::Choice, id::Guarantee, 0, 20, "guarantee form"},
      {"guarantee-period", V::Count, id::GuarPeriod, UM_CV_GUAR_PERIOD, 20, "guaranteed payments or years"},
      {"guarantee-level", V::Choice, id::GuarLevel, 0, 20, "share of the pension guaranteed"},
      {"refund-amount", V::Money, id::RefundAmount, UM_CV_REFUND_AMOUNT, 20, "cash refund amount"},
      {"refund-rate", V::Rate, id::RefundRate, UM_CV_REFUND_RATE, 20, "interest on the cash refund"},
      {"refund-accrual", V::Date, id::RefundAccrual, UM_CV_REFUND_ACCRUAL, 20, "cash refund interest accrues from"},
      {"pre-benefit", V::Choice, id::PreBenefit, 0, 20,
       "benefit on death before the pension begins (Payments will be made to the Joint Annuitant: joint life "
       "only, Guaranteed Payments, if any, will be made: the others)"},
      {"benefit-amount", V::Money, id::BenefitAmount, UM_CV_BENEFIT_AMOUNT, 20, "death benefit amount"},
      {"benefit-rate", V::Rate, id::BenefitRate, UM_CV_BENEFIT_RATE, 20, "interest on the death benefit"},
      {"benefit-accrual", V::Date, id::BenefitAccrual, UM_CV_BENEFIT_ACCRUAL, 20, "death benefit interest accrues from"},
      {"valuation-date", V::Date, id::ValuationDate, UM_CV_VALUATION_DATE, 20, "date of the valuation"},
      {"present-value", V::Money, id::PresentValue, UM_CV_PRESENT_VALUE, 32, "present value: solves the amount"},
  };
  return table;
}

const Setting *findSetting(std::string_view name) {
  for (const Setting &s : settingTable())
    if (s.name == name) return &s;
  return nullptr;
}

namespace {

std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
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
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (const auto &[distance, known] : ranked) {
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
  return "";
}

}  // namespace pensiro_value
