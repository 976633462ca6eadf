/*
 * Drives a calculation session as the dialog would, turning text settings into list choices and
 * field commits. The session answers through callbacks: errors are stored under the setting being
 * applied, and list selections are queued, then fed back as choices once the session call has
 * returned. The constructor opens the case, apply() runs once per setting in the given order, and
 * finish() comes last. Settings depend on earlier ones, because lists and requests are picked from
 * the case as it stands.
 */
#include "tool_case.h"

#include <cmath>
#include <cstring>

#include "cv_start_values.h"
#include "choice_lists.h"
#include "pensiro/calc_messages.h"
#include "user_text.h"

namespace pensiro_value {

using namespace orv::valuation;

namespace {

// Swaps each line end character for one space, so the length stays the same and the text stays on
// one line.
std::string oneLine(std::string s) {
  for (char &ch : s)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return s;
}

// The engine puts the text as entered at the end of some titles ("INVALID DATE - %s"):
// quoted there, a ": " or a line end inside it can no longer pass for the line's own.
std::string titleWithText(const std::string &title, const std::string &entered) {
  // With "13/45" entered, the title INVALID DATE - 13/45 becomes INVALID DATE - "13/45". The title
  // must be longer than the entry, so one that is nothing but the entered text is not split.
  if (!entered.empty() && title.size() > entered.size() && title.ends_with(entered))
    return escaped(title.substr(0, title.size() - entered.size())) + quoted(entered);
  return escaped(oneLine(title));
}

}  // namespace

std::string ToolCase::unknownSetting(const std::string &name) {
  std::string nearest;
  for (const std::string &n : closestSettings(name)) nearest += (nearest.empty() ? "" : ", ") + n;
  return "unknown setting " + quoted(name) + " (nearest: " + nearest + "; --settings lists them all)";
}

// The session receives this object as its sink, and opening waits for the constructor body, when
// the members that error() and selectItem() write to exist.
ToolCase::ToolCase(RateSource &rates, const CaseOptions &options)
    : options_(options), session_(*this, rates, options.national) {
  if (options.start) {
    session_.open(*options.start, 1);
  } else {
    const CvDialogData d = cvStartValues(options.mode, options.today, options.dayFirst, options.national);
    session_.open(d, 1);
  }
  // Cleared before the queued selections are followed, so an error they raise counts as a refusal
  // and not as an opening error.
  opening_ = false;
  followSelections();
}

void ToolCase::error(ControlId, const char *reply) {
  // The reply holds two strings back to back: the title, its NUL, then the message, which starts
  // at title.size() + 1.
  const std::string title = reply;
  EntryError e{current_, titleWithText(title, currentValue_), escaped(oneLine(reply + title.size() + 1))};
  if (!opening_) refused_ = true;
  (opening_ ? openErrors_ : errors_).push_back(std::move(e));
}

void ToolCase::selectItem(ControlId id, std::uint16_t index) { selections_.emplace_back(id, index); }

// The engine selects list items in the dialog; the dialog reports them as choices.
void ToolCase::followSelections() {
  // A choice may queue further selections, so the loop runs until the queue is empty. The entry is
  // copied and erased first, since choose() can grow the vector.
  while (!selections_.empty()) {
    const auto [id, index] = selections_.front();
    selections_.erase(selections_.begin());
    choose(id, index, false);
  }
}

bool ToolCase::usage(std::string message) {
  usage_ = std::move(message);
  refused_ = true;
  return false;
}

void ToolCase::choose(ControlId id, std::uint16_t value, bool onlyWhenChanged) {
  const ValuationCase &c = session_.valuationCase();
  if (onlyWhenChanged && currentOf(id, c) == value) return;
  // Copied before the choice, because c refers to the live case and shows the new type afterwards.
  const AnnuityType previousType = c.usType;
  session_.choice(id, value);
  // Entering term certain, the dialog offers only Advance and Arrears: Middle becomes End.
  if (id == cvid::Type && value == TermCertain && previousType != TermCertain && c.usTiming == Middle)
    session_.choice(cvid::Timing, End);
}

void ToolCase::commit(std::uint32_t request, const std::string &text) {
  // Comparing counts tells whether the session already explained the rejection. Only a present
  // value rejected in silence gets the message below.
  const std::size_t before = errors_.size();
  const CvResult r = session_.commit(request, text.c_str());
  if (r == CvResult::Rejected && errors_.size() == before && request == UM_CV_PRESENT_VALUE) {
    errors_.push_back({current_, "INVALID PRESENT VALUE", "No amount gives this present value for this case"});
    refused_ = true;
  }
}

bool ToolCase::applyChoice(const Setting &setting, const std::string &value) {
  const ControlId id = setting.control;
  const ValuationCase &c = session_.valuationCase();
  const std::string name(setting.name);
  if (setting.form == ValueForm::TableKey) {
    if (value.empty() || value.size() > setting.limit) return usage(name + ": not a table key: " + quoted(value));
    session_.commit(id == cvid::MaleTable ? UM_CV_MALE_TABLE : UM_CV_FEMALE_TABLE, value.c_str());
    return true;
  }
  // The list is fetched for the case as it stands, and the text must match an entry exactly, case
  // included.
  for (const auto &[text, v] : listOf(id, c)) {
    if (text != value) continue;
    const bool onlyWhenChanged = id == cvid::Timing || id == cvid::AdjustKind || id == cvid::MaleAdjust ||
                                 id == cvid::FemaleAdjust || id == cvid::Compounding;
    choose(id, v, onlyWhenChanged);
    return true;
  }
  std::string known;
  for (const auto &[text, v] : listOf(id, c)) known += (known.empty() ? "" : ", ") + quoted(text);
  return usage(name + ": " + quoted(value) + " is not in the list (" + known + ")");
}

bool ToolCase::apply(const std::string &setting, const std::string &value) {
  // Set before the checks, so that errors called back by the session carry this setting's name and
  // text.
  current_ = setting;
  currentValue_ = value;
  const Setting *s = findSetting(setting);
  if (s == nullptr) return usage(unknownSetting(setting));
  // Typed values reach the session as C strings, so a NUL would silently cut the rest off.
  if (value.find('\0') != std::string::npos) return usage(setting + ": a NUL byte in the value");
  bool ok = true;
  if (s->form == ValueForm::Choice || s->form == ValueForm::TableKey) {
    ok = applyChoice(*s, value);
  } else {
    if (value.size() > s->limit)
      return usage(setting + ": longer than the field's " + std::to_string(s->limit) + " characters");
    std::uint32_t request = s->request;
    const ValuationCase &c = session_.valuationCase();
    // An amount with interest goes out under its own request. The form is read from the case now,
    // so guarantee has to be set before refund-amount, and pre-benefit before benefit-amount.
    if (request == UM_CV_REFUND_AMOUNT && c.usGuarantee == CashRefundInterest) request = UM_CV_REFUND_AMOUNT_INT;
    if (request == UM_CV_BENEFIT_AMOUNT && c.usPreBenefit == PreWithInterest) request = UM_CV_BENEFIT_AMOUNT_INT;
    commit(request, value);
  }
  followSelections();
  // True says only that the entry was well formed; a refusal by the session shows in errors() and
  // anyRefused().
  return ok;
}

void ToolCase::finish() {
  current_ = "valuation";
  currentValue_.clear();
  const ValuationCase &c = session_.valuationCase();
  // A finite present value means that the opening errors did not matter, so they are never copied
  // to the result.
  if (std::isfinite(c.dPVTotal)) return;
  for (const EntryError &e : openErrors_) errors_.push_back(e);
  if (!options_.sourceProblem.empty())
    errors_.push_back({"valuation", "NO DATA FILE", options_.sourceProblem});
  // The general message appears only when neither an opening error nor a data file problem gives a
  // reason.
  if (openErrors_.empty() && options_.sourceProblem.empty())
    errors_.push_back({"valuation", "PRESENT VALUE NOT AVAILABLE", "The case could not be valued"});
}

}  // namespace pensiro_value
