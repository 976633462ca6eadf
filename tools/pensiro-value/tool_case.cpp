#include "tool_case.h"

#include <cmath>
#include <cstring>
#include <map>

#include "cv_start_values.h"
#include "pensiro/calc_messages.h"

namespace pensiro_value {

using namespace orv::valuation;

namespace {

struct Field {
  std::uint32_t request;
  std::size_t limit;  // the dialog reads at most this many characters
};

const std::map<std::string, Field> &fields() {
  static const std::map<std::string, Field> f = {
      {"birth", {UM_CV_PRIMARY_BIRTH, 20}},     {"joint-birth", {UM_CV_JOINT_BIRTH, 20}},
      {"survivor-pct", {UM_CV_SURVIVOR_PCT, 20}}, {"valuation-date", {UM_CV_VALUATION_DATE, 20}},
      {"count", {UM_CV_COUNT, 20}},             {"interest", {UM_CV_INTEREST, 20}},
      {"commence", {UM_CV_COMMENCE, 20}},       {"stop-date", {UM_CV_STOP_DATE, 20}},
      {"change-date", {UM_CV_ADJUST_DATE, 20}}, {"amount", {UM_CV_AMOUNT, 20}},
      {"male-years", {UM_CV_MALE_ADJ_YEARS, 20}}, {"female-years", {UM_CV_FEMALE_ADJ_YEARS, 20}},
      {"change-amount", {UM_CV_ADJUST_AMOUNT, 20}}, {"guarantee-period", {UM_CV_GUAR_PERIOD, 20}},
      {"refund-amount", {UM_CV_REFUND_AMOUNT, 20}}, {"refund-rate", {UM_CV_REFUND_RATE, 20}},
      {"refund-accrual", {UM_CV_REFUND_ACCRUAL, 20}}, {"benefit-amount", {UM_CV_BENEFIT_AMOUNT, 20}},
      {"benefit-rate", {UM_CV_BENEFIT_RATE, 20}}, {"benefit-accrual", {UM_CV_BENEFIT_ACCRUAL, 20}},
      {"present-value", {UM_CV_PRESENT_VALUE, 32}},
  };
  return f;
}

const std::map<std::string, ControlId> &choiceKeys() {
  static const std::map<std::string, ControlId> c = {
      {"type", cvid::Type},           {"joint-form", cvid::JointForm},     {"sex", cvid::PrimarySex},
      {"joint-sex", cvid::JointSex},  {"duration", cvid::Duration},        {"basis", cvid::AmountBasis},
      {"timing", cvid::Timing},       {"frequency", cvid::Frequency},      {"change", cvid::AdjustKind},
      {"change-basis", cvid::AdjustBasis}, {"guarantee", cvid::Guarantee}, {"guarantee-level", cvid::GuarLevel},
      {"pre-benefit", cvid::PreBenefit}, {"male-adjust", cvid::MaleAdjust}, {"female-adjust", cvid::FemaleAdjust},
      {"interpolation", cvid::FracMethod}, {"compounding", cvid::Compounding},
      {"male-table", cvid::MaleTable},  {"female-table", cvid::FemaleTable},
  };
  return c;
}

// A list's items without their trailing blank, each with the value it stands for.
using Items = std::vector<std::pair<std::string, std::uint16_t>>;

Items numbered(std::initializer_list<const char *> texts, std::uint16_t first = 0) {
  Items items;
  for (const char *t : texts) items.emplace_back(t, first++);
  return items;
}

Items listOf(ControlId id, const ValuationCase &c) {
  const bool termCertain = c.usType == TermCertain;
  switch (id) {
    case cvid::Type: return numbered({"Term Certain", "Single Life", "Joint Life"});
    case cvid::JointForm: return numbered({"Non Reducing", "Reducing on Primary's Death", "Reducing on First Death"});
    case cvid::PrimarySex:
    case cvid::JointSex: return numbered({"Male", "Female"}, 1);
    case cvid::Duration: {
      Items items = termCertain ? Items{} : Items{{"For Life", 0}};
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

std::string oneLine(std::string s) {
  for (char &ch : s)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return s;
}

}  // namespace

const std::vector<std::string> &ToolCase::settingNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto &[k, v] : choiceKeys()) n.push_back(k);
    for (const auto &[k, v] : fields()) n.push_back(k);
    return n;
  }();
  return names;
}

ToolCase::ToolCase(RateSource &rates, const CaseOptions &options)
    : options_(options), session_(*this, rates, options.national) {
  const CvDialogData d = cvStartValues(options.mode, options.today, options.dayFirst, options.national);
  session_.open(d, 1);
  opening_ = false;
  followSelections();
}

void ToolCase::error(ControlId, const char *reply) {
  const std::string title = reply;
  EntryError e{current_, oneLine(title), oneLine(reply + title.size() + 1)};
  (opening_ ? openErrors_ : errors_).push_back(std::move(e));
}

void ToolCase::selectItem(ControlId id, std::uint16_t index) { selections_.emplace_back(id, index); }

// The engine selects list items in the dialog; the dialog reports them as choices.
void ToolCase::followSelections() {
  while (!selections_.empty()) {
    const auto [id, index] = selections_.front();
    selections_.erase(selections_.begin());
    choose(id, index, false);
  }
}

bool ToolCase::usage(std::string message) {
  usage_ = std::move(message);
  return false;
}

void ToolCase::choose(ControlId id, std::uint16_t value, bool onlyWhenChanged) {
  const ValuationCase &c = session_.valuationCase();
  if (onlyWhenChanged && currentOf(id, c) == value) return;
  const std::uint16_t previousType = c.usType;
  session_.choice(id, value);
  // Entering term certain, the dialog offers only Advance and Arrears: Middle becomes End.
  if (id == cvid::Type && value == TermCertain && previousType != TermCertain && c.usTiming == Middle)
    session_.choice(cvid::Timing, End);
}

void ToolCase::commit(std::uint32_t request, const std::string &text) {
  const std::size_t before = errors_.size();
  const CvResult r = session_.commit(request, text.c_str());
  if (r == CvResult::Rejected && errors_.size() == before && request == UM_CV_PRESENT_VALUE)
    errors_.push_back({current_, "INVALID PRESENT VALUE", "No amount gives this present value for this case"});
}

bool ToolCase::applyChoice(const std::string &setting, const std::string &value) {
  const ControlId id = choiceKeys().at(setting);
  const ValuationCase &c = session_.valuationCase();
  if (id == cvid::MaleTable || id == cvid::FemaleTable) {
    if (value.empty() || value.size() > 8) return usage(setting + ": not a table key: \"" + value + "\"");
    session_.commit(id == cvid::MaleTable ? UM_CV_MALE_TABLE : UM_CV_FEMALE_TABLE, value.c_str());
    return true;
  }
  for (const auto &[text, v] : listOf(id, c)) {
    if (text != value) continue;
    const bool onlyWhenChanged = id == cvid::Timing || id == cvid::AdjustKind || id == cvid::MaleAdjust ||
                                 id == cvid::FemaleAdjust || id == cvid::Compounding;
    choose(id, v, onlyWhenChanged);
    return true;
  }
  std::string known;
  for (const auto &[text, v] : listOf(id, c)) known += (known.empty() ? "\"" : ", \"") + text + "\"";
  return usage(setting + ": \"" + value + "\" is not in the list (" + known + ")");
}

bool ToolCase::apply(const std::string &setting, const std::string &value) {
  current_ = setting;
  bool ok = true;
  if (choiceKeys().count(setting) != 0) {
    ok = applyChoice(setting, value);
  } else if (auto f = fields().find(setting); f != fields().end()) {
    if (value.size() > f->second.limit)
      return usage(setting + ": longer than the field's " + std::to_string(f->second.limit) + " characters");
    std::uint32_t request = f->second.request;
    const ValuationCase &c = session_.valuationCase();
    if (request == UM_CV_REFUND_AMOUNT && c.usGuarantee == CashRefundInterest) request = UM_CV_REFUND_AMOUNT_INT;
    if (request == UM_CV_BENEFIT_AMOUNT && c.usPreBenefit == PreWithInterest) request = UM_CV_BENEFIT_AMOUNT_INT;
    commit(request, value);
  } else {
    return usage("unknown setting \"" + setting + "\"");
  }
  followSelections();
  return ok;
}

void ToolCase::finish() {
  current_ = "valuation";
  const ValuationCase &c = session_.valuationCase();
  if (std::isfinite(c.dPVTotal)) return;
  for (const EntryError &e : openErrors_) errors_.push_back(e);
  if (!options_.sourceProblem.empty())
    errors_.push_back({"valuation", "NO DATA FILE", options_.sourceProblem});
  if (openErrors_.empty() && options_.sourceProblem.empty())
    errors_.push_back({"valuation", "PRESENT VALUE NOT AVAILABLE", "The case could not be valued"});
}

}  // namespace pensiro_value
