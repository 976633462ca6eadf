// One ladder for every field: read the text by the row's kind, refuse it with the row's
// titles and messages, store it, then run the row's chain.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "case_chains.h"
#include "case_steps.h"
#include "field_edit.h"
#include "input_checks.h"
#include "life_steps.h"
#include "money_text.h"
#include "pensiro/calc_messages.h"
#include "pensirolib.h"

namespace orv::valuation {

namespace {

constexpr PackedDate kLastCalendarDate = makeDate(5000, 12, 31);  // the calendar knows no later day

// Swallows the replies of a trial store, so that the dialog hears only of the real one.
class NullSink final : public ReplySink {
 public:
  void error(ControlId, const char *) override {}
  void update(ControlId, CvUpdateValue) override {}
  void fixup() override {}
  void setControlText(ControlId, const char *) override {}
  void selectItem(ControlId, std::uint16_t) override {}
  void beep(unsigned, unsigned) override {}
};

// The case without its arrays, for trying a store: the arrays are moved out and back.
ValuationCase scalarsOf(ValuationCase &c) {
  // Moving the arrays out first makes the copy cheap, and the copy's arrays stay empty. An array
  // left out of this list would simply be copied along.
  std::vector<double> *arrays[] = {&c.pdDiscount, &c.pdPayment,     &c.pdDeathMonth,  &c.pdVMonths,
                                   &c.pdBenefitMonth, &c.pdRefund, &c.pdSurvPrimary, &c.pdSurvJoint};
  std::vector<double> kept[std::size(arrays)];
  for (std::size_t i = 0; i < std::size(arrays); ++i) kept[i] = std::move(*arrays[i]);
  ValuationCase copy = c;
  for (std::size_t i = 0; i < std::size(arrays); ++i) *arrays[i] = std::move(kept[i]);
  return copy;
}

// Every date the schedule shows or pays on lies within the calendar.
bool withinCalendar(const ValuationCase &c) {
  // A stop date counts only for a term certain or a limited duration; for a lifelong annuity it
  // may lie beyond the calendar without refusal.
  const bool temporary = c.usType == TermCertain || c.usDuration != ForLife;
  // The last payment has index lPayments - 1: 60 payments ask for index 59, and a count of 0 or
  // less asks for index 0.
  return c.dateFirstPayment <= kLastCalendarDate && c.dateFirstValued <= kLastCalendarDate &&
         c.dateAdjust <= kLastCalendarDate && (!temporary || c.dateStop <= kLastCalendarDate) &&
         PaymentOf(c, std::max(c.lPayments, 1) - 1) <= kLastCalendarDate;
}

// The store tried on a copy first when the schedule could leave the calendar.
CvResult storeWithinCalendar(const CvField &f, FieldEdit &e, const FieldValue &v) {
  // The trial gets its own case, sink and table flags, so a refused date leaves the real case as
  // it was. Only the rate source is shared.
  ValuationCase trial = scalarsOf(e.c);
  NullSink quiet;
  bool reported[2] = {e.tableReported[0], e.tableReported[1]};
  FieldEdit t{trial, quiet, e.rates, reported};
  if (f.store(t, v) == CvResult::Accepted && !withinCalendar(trial))
    return e.reject(f.control, f.title, v.text, f.unreadable);
  // Also reached when the trial itself was not accepted: the store then runs again on the real
  // case, so that its own error reply goes to the real sink.
  return f.store(e, v);
}

// The row's checks; false when refused (the reply is made).
bool read(const CvField &f, FieldEdit &e, FieldValue &v, CvResult &refused) {
  // Fills only the members of v that belong to the row's kind; `refused` is set only when the
  // result is false.
  const char *t = v.text;
  const auto refuse = [&](const char *title, const char *message) {
    refused = e.reject(f.control, title, t, message);
    return false;
  };
  // Gives the message for a value out of range, or nullptr. Both limits are allowed unless
  // kHighExcluded is set: with high = 100, a value of 100 passes without the flag and is too high
  // with it.
  const auto outside = [&](double x) -> const char * {
    if (x < f.low) return f.tooLow;
    if (x > f.high || ((f.flags & kHighExcluded) && x >= f.high)) return f.tooHigh;
    return nullptr;
  };
  switch (f.kind) {
    case FieldKind::Date: {
      v.date = readDate(t, e.c.fDayFirst != 0, f.pivot, v.standard, sizeof v.standard);
      if (v.date == 0) return refuse(f.title, f.unreadable);
      if (f.low == -kNoLimit && f.high == kNoLimit) return true;
      // The limits of a date row are in years from the entered date to today, not dates.
      const double years = static_cast<double>(dhYears(v.date, e.c.dateToday));
      if (const char *m = outside(years)) return refuse(f.title, m);
      return true;
    }
    case FieldKind::Rate:
    case FieldKind::Percentage:
      if (isBlank(t)) return refuse(f.blankTitle ? f.blankTitle : f.title, f.blank);
      if (!readNumber(t, v.number)) return refuse(f.title, f.unreadable);
      if (const char *m = outside(v.number)) return refuse(f.title, m);
      return true;
    case FieldKind::Count:
      if (isBlank(t)) return refuse(f.title, f.blank);
      // A number above f.cap still reads, as cap + 1, so it is the range check that refuses it,
      // with the too-high message, provided f.high is not above the cap.
      if (!readWhole(t, v.whole, f.cap)) return refuse(f.title, f.unreadable);
      if (const char *m = outside(static_cast<double>(v.whole))) return refuse(f.title, m);
      return true;
    case FieldKind::Money: {
      const auto amount = readAmount(t);
      if (!amount) return refuse(f.title, f.blank);
      const NationalSettings n = nationalOf(e.c);
      // The amount is rounded before it is formatted, so the stored number and its text agree.
      v.number = (f.flags & kEnteredRounding) ? roundEnteredAmount(*amount, n) : roundPrinted(*amount, n);
      // An amount whose text does not fit szAmount counts as too high. v.standard must be at least
      // as long as szAmount.
      if (!formatCurrencyInto(v.standard, sizeof e.c.szAmount, v.number, n)) return refuse(f.title, f.tooHigh);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

// `title` is used as a format and may take no argument but the one "%s". The reply is built in the
// case's szReply, so the next refusal overwrites it.
CvResult FieldEdit::reject(ControlId id, const char *title, const char *entered, const char *message) {
  char shown[128];
  std::snprintf(shown, sizeof shown, title, entered);
  const std::size_t room = sizeof c.szReply;
  // The title gets at most half of the buffer, which leaves room for the message. A title of 20
  // characters puts the NUL at 20 and the message at 21.
  const std::size_t n = std::min(std::strlen(shown), room / 2);
  std::memcpy(c.szReply, shown, n);
  c.szReply[n] = '\0';
  copyText(c.szReply + n + 1, room - n - 1, message);
  out.error(id, c.szReply);
  return CvResult::Rejected;
}

void FieldEdit::reloadTable(bool male) {
  LoadTable(c, male ? Male : Female, rates, out);
  tableReported[male ? 0 : 1] = false;
}

void FieldEdit::keepAdjustWithinStop() {
  // Equal dates are allowed, and an update is sent only when the change date really moves.
  if (c.usDuration == ForLife || c.dateAdjust <= c.dateStop) return;
  c.dateAdjust = c.dateStop;
  sendAdjust();
}

void FieldEdit::sendStop() { out.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop)); }
void FieldEdit::sendAdjust() { out.update(cvid::AdjustDate, static_cast<std::uint32_t>(c.dateAdjust)); }
void FieldEdit::sendCount(long n) { out.update(cvid::Count, static_cast<std::uint32_t>(n)); }

// A payments-per-year value of 0 stands for one payment every two years: 3 payments make 6 years,
// while 60 payments at 12 a year make 5.
double yearsOf(const ValuationCase &c, long payments) {
  return c.lPerYear == 0 ? 2.0 * payments : static_cast<double>(payments) / c.lPerYear;
}

CvResult commitField(const CvField &f, FieldEdit &e, const char *text) {
  // The comparison is exact, so the same value typed with an extra blank is read and stored again.
  if (f.unchanged != nullptr && std::strcmp(text, e.c.*f.unchanged) == 0) return CvResult::Unchanged;
  if ((f.flags & kBeepMonthFirst) && !e.c.fDayFirst) e.out.beep(800, 100);  // a reminder of the order
  FieldValue v;
  v.text = text;
  CvResult r = CvResult::Rejected;
  // With kOwnChecks the store receives only the raw text; the other members of v keep their
  // defaults.
  if (!(f.flags & kOwnChecks) && !read(f, e, v, r)) return r;
  r = (f.flags & kWithinCalendar) ? storeWithinCalendar(f, e, v) : f.store(e, v);
  // The chain runs only after an accepted store, so a refused entry recalculates nothing.
  if (r == CvResult::Accepted) RunChain(f.chain, e.c, e.out);
  return r;
}

CvResult chooseField(const CvField &f, FieldEdit &e, std::uint16_t value) {
  // A row with first = 1 and three items takes 1 to 3. Other values are dropped without an error
  // reply, before the store can see them.
  if (value < f.first || value >= f.first + f.items.size()) return CvResult::Ignored;
  const CvResult r = f.choose(e, value);
  if (r == CvResult::Accepted) RunChain(f.chain, e.c, e.out);
  return r;
}

}  // namespace orv::valuation
