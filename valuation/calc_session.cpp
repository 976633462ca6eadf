// Opening and closing a case, and each request served by its row of the field table.
#include "calc_session.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "case_chains.h"
#include "field_edit.h"
#include "input_checks.h"
#include "money_text.h"

namespace orv::valuation {

namespace {

// While a case opens the dialog is not yet in the slot table: it shows its own values
// and gets only the direct writes and errors.
class OpeningFilter final : public ReplySink {
 public:
  explicit OpeningFilter(ReplySink &to) : to_(to) {}
  void error(ControlId id, const char *reply) override { to_.error(id, reply); }
  void update(ControlId, CvUpdateValue) override {}
  void fixup() override {}
  void setControlText(ControlId id, const char *text) override { to_.setControlText(id, text); }
  void selectItem(ControlId, std::uint16_t) override {}
  void beep(unsigned hertz, unsigned milliseconds) override { to_.beep(hertz, milliseconds); }

 private:
  ReplySink &to_;
};

// The settings the case takes from the dialog's record as they stand, field for field.
template <class T>
struct Same {
  // Pointers to members let one loop copy a whole table; both sides share the type T, so no
  // conversion takes place.
  T CvDialogData::*from;
  T ValuationCase::*to;
};
constexpr Same<std::uint32_t> kDates[] = {
    {&CvDialogData::dateToday, &ValuationCase::dateToday},
    {&CvDialogData::dateValuation, &ValuationCase::dateValuation},
    {&CvDialogData::dateCommence, &ValuationCase::dateCommence},
    {&CvDialogData::dateFirstPayment, &ValuationCase::dateFirstPayment},
    {&CvDialogData::dateStop, &ValuationCase::dateStop},
    {&CvDialogData::dateAdjust, &ValuationCase::dateAdjust},
    {&CvDialogData::datePrimaryBirth, &ValuationCase::datePrimaryBirth},
    {&CvDialogData::dateJointBirth, &ValuationCase::dateJointBirth},
    {&CvDialogData::dateRefundAccrual, &ValuationCase::dateRefundAccrual},
    {&CvDialogData::dateBenefitAccrual, &ValuationCase::dateBenefitAccrual},
};
// each list position into its choice's own type
template <class To>
struct Choice {
  std::uint16_t CvDialogData::*from;
  To ValuationCase::*to;
};
constexpr std::tuple kChoices{
    Choice{&CvDialogData::usPrimarySex, &ValuationCase::usPrimarySex},
    Choice{&CvDialogData::usJointSex, &ValuationCase::usJointSex},
    Choice{&CvDialogData::usMaleAdjust, &ValuationCase::usMaleAdjust},
    Choice{&CvDialogData::usFemaleAdjust, &ValuationCase::usFemaleAdjust},
    Choice{&CvDialogData::usMaleAdjustYears, &ValuationCase::usMaleAdjustYears},
    Choice{&CvDialogData::usFemaleAdjustYears, &ValuationCase::usFemaleAdjustYears},
    Choice{&CvDialogData::usFracMethod, &ValuationCase::usFracMethod},
    Choice{&CvDialogData::usCompounding, &ValuationCase::usCompounding},
    Choice{&CvDialogData::usType, &ValuationCase::usType},
    Choice{&CvDialogData::usJointForm, &ValuationCase::usJointForm},
    Choice{&CvDialogData::usTiming, &ValuationCase::usTiming},
    Choice{&CvDialogData::usFrequency, &ValuationCase::usFrequency},
    Choice{&CvDialogData::usAmountBasis, &ValuationCase::usAmountBasis},
    Choice{&CvDialogData::usAdjustKind, &ValuationCase::usAdjustKind},
    Choice{&CvDialogData::usAdjustBasis, &ValuationCase::usAdjustBasis},
    Choice{&CvDialogData::usGuarantee, &ValuationCase::usGuarantee},
    Choice{&CvDialogData::usGuarLevel, &ValuationCase::usGuarLevel},
    Choice{&CvDialogData::usPreBenefit, &ValuationCase::usPreBenefit},
    Choice{&CvDialogData::usDuration, &ValuationCase::usDuration},
};
void copyInputs(ValuationCase &c, const CvDialogData &d) {
  for (const auto &f : kDates) c.*f.to = d.*f.from;
  std::apply([&](const auto &...f) { ((c.*f.to = static_cast<std::remove_reference_t<decltype(c.*f.to)>>(d.*f.from)), ...); },
             kChoices);
  copyText(c.szMaleTable, d.szMaleTable);
  copyText(c.szFemaleTable, d.szFemaleTable);
  copyText(c.szValuationDate, d.szValuationDate);
  copyText(c.szCommenceDate, d.szCommenceDate);
  copyText(c.szPrimaryBirth, d.szPrimaryBirth);
  copyText(c.szJointBirth, d.szJointBirth);
  copyText(c.szMaleAdjustYears, d.szMaleAdjustYears);
  copyText(c.szFemaleAdjustYears, d.szFemaleAdjustYears);
  copyText(c.szRefundAccrual, d.szRefundAccrual);
  copyText(c.szBenefitAccrual, d.szBenefitAccrual);
  c.hwndMain = d.hwndMain;
  c.fDayFirst = d.fDayFirst;
  c.fReduce = d.fReduce;
  // A term certain does not depend on a life, so a for-life duration is replaced by a count of
  // payments before any step reads it.
  if (c.usType == TermCertain && c.usDuration == ForLife) c.usDuration = ForPayments;
}

// Each copy takes the size of the case's array, so the source arrays must be at least that long.
void copyNational(ValuationCase &c, const NationalSettings &n) {
  std::memcpy(c.szCurrency, n.szCurrency, sizeof c.szCurrency);
  std::memcpy(c.szThousand, n.szThousand, sizeof c.szThousand);
  std::memcpy(c.szDecimal, n.szDecimal, sizeof c.szDecimal);
  std::memcpy(c.szDigits, n.szDigits, sizeof c.szDigits);
  c.fCurrencyFirst = n.fCurrencyFirst;
  c.fCurrencySpace = n.fCurrencySpace;
  c.fNoLeadingZero = n.fNoLeadingZero;
}

// The values the case keeps from the record's numbers, with their texts.
void deriveInputs(ValuationCase &c, const CvDialogData &d) {
  // Read back from the case, so copyNational must have run before this.
  const NationalSettings n = nationalOf(c);
  double rate = 0;
  // The typed text wins; the record's number is used only when the text does not read as a number.
  c.dInterest = readNumber(d.szInterestRate, rate) ? rate : d.dInterest;
  copyText(c.szInterestRate, rateText(c.dInterest).c_str());
  // Kept as a fraction, so 50 becomes 0.5, while the text below is made from the 50.
  c.dSurvivorFraction = d.dSurvivorPct / 100.0;
  copyText(c.szSurvivorPct, rateText(d.dSurvivorPct, 8).c_str());
  c.dAmountEntered = roundEnteredAmount(d.dAmount, n);
  c.dAdjustEntered = roundPrinted(d.dAdjustAmount, n);
  c.dRefundAmount = roundPrinted(d.dRefundAmount, n);
  // Kept as a growth factor: a rate of 5 becomes 1.05.
  c.dRefundRate1 = 1.0 + d.dRefundRate / 100.0;
  copyText(c.szRefundRate, rateText(d.dRefundRate).c_str());
  c.dBenefitAmount = roundPrinted(d.dBenefitAmount, n);
  // The yearly rate becomes a monthly factor by taking the twelfth root: 12 percent gives about
  // 1.0095, and twelve such months multiply back to 1.12.
  c.dBenefitMonthFactor = std::pow(1.0 + d.dBenefitRate / 100.0, 1.0 / 12.0);
  copyText(c.szBenefitRate, rateText(d.dBenefitRate).c_str());
  // Formatted from the rounded values, so each text shows the amount the case calculates with.
  formatCurrencyInto(c.szAmount, sizeof c.szAmount, c.dAmountEntered, n);
  formatCurrencyInto(c.szAdjustAmount, sizeof c.szAdjustAmount, c.dAdjustEntered, n);
  formatCurrencyInto(c.szRefundAmount, sizeof c.szRefundAmount, c.dRefundAmount, n);
  formatCurrencyInto(c.szBenefitAmount, sizeof c.szBenefitAmount, c.dBenefitAmount, n);
}

}  // namespace

CalcSession::CalcSession(ReplySink &sink, RateSource &rates, const NationalSettings &national)
    : sink_(sink), rates_(rates), national_(national) {}

// Builds a new case in an order that matters: inputs and national settings come first, since the
// derived numbers and texts need both, then the counts, then the opening chain. On a session not
// yet open, open_ is set only after the chain, so a choice or commit arriving during the
// computation is ignored.
void CalcSession::open(const CvDialogData &d, std::uintptr_t hwndDialog) {
  case_ = std::make_unique<ValuationCase>();
  ValuationCase &c = *case_;
  c.hwndDialog = hwndDialog;
  copyInputs(c, d);
  copyNational(c, national_);
  deriveInputs(c, d);
  OpeningCounts counts;
  // Text that does not read as a whole number, or a count below 1, falls back to 1, so a typed 0
  // is valued as 1.
  if (!readWhole(d.szCount, counts.count, 1000000L) || counts.count < 1) counts.count = 1;
  counts.guaranteePeriod = d.usGuarPeriod;
  OpeningFilter quiet(sink_);
  // Both sinks lead to the same dialog: the filtered one serves the computation, the plain one the
  // replies sent after it.
  RunOpeningChain(c, counts, rates_, quiet, sink_);
  open_ = true;
  // Cleared so that a table reported in an earlier opening is reported again; this report goes
  // through the unfiltered sink.
  tableReported_[0] = tableReported_[1] = false;
  reportTables();
}

void CalcSession::close() {
  // Clearing open_ along with the case keeps choice and commit from dereferencing a null case_.
  // valuationCase has no such test and must not be called after this.
  open_ = false;
  case_.reset();
}

CvResult CalcSession::choice(ControlId id, std::uint16_t value) {
  // The open test comes first, so a closed session looks up no row and never touches case_.
  const CvField *f = open_ ? choiceOfControl(id) : nullptr;
  if (f == nullptr) return CvResult::Ignored;
  FieldEdit e{*case_, sink_, rates_, tableReported_};
  const CvResult r = chooseField(*f, e, value);
  // A refused or unchanged choice leaves the case as it was, so the tables it needs are the same
  // and the check is skipped.
  if (r == CvResult::Accepted) reportTables();
  return r;
}

CvResult CalcSession::commit(std::uint32_t request, const char *text) {
  const CvField *f = open_ ? fieldOfRequest(request) : nullptr;
  if (f == nullptr) return CvResult::Ignored;
  FieldEdit e{*case_, sink_, rates_, tableReported_};
  // A null text counts as an empty one.
  const CvResult r = commitField(*f, e, text == nullptr ? "" : text);
  // Rows flagged kNoTableReport skip the check even when accepted.
  if (r == CvResult::Accepted && !(f->flags & kNoTableReport)) reportTables();
  return r;
}

// A life case valued on a table that could not be read gets no value; the dialog is
// told once, on the table's list.
void CalcSession::reportTables() {
  ValuationCase &c = *case_;
  for (int t = 0; t < 2; ++t) {
    const Sex sex = t == 0 ? Male : Female;
    // Compares only against Male, so every other Sex value counts as female.
    const auto uses = [&](Sex s) { return (s == Male) == (sex == Male); };
    // The primary life counts for each type but term certain, the joint life only for JointLife: a
    // single male life needs just the male table.
    const bool needed = (c.usType != TermCertain && uses(c.usPrimarySex)) ||
                        (c.usType == JointLife && uses(c.usJointSex));
    const int result = t == 0 ? c.lMaleTableResult : c.lFemaleTableResult;
    const bool missing = needed && result != RatesOk;
    if (missing && !tableReported_[t]) {
      char message[160];
      std::snprintf(message, sizeof message,
                    "The mortality table could not be read from the data file (reason %d).\n"
                    "Life annuities cannot be valued on it.",
                    result);
      FieldEdit e{c, sink_, rates_, tableReported_};
      e.reject(t == 0 ? cvid::MaleTable : cvid::FemaleTable, "TABLE NOT AVAILABLE - %s",
               t == 0 ? c.szMaleTable : c.szFemaleTable, message);
    }
    // Follows the current state: once the table is read or no longer needed the flag clears, so a
    // later failure is told again.
    tableReported_[t] = missing;
  }
}

}  // namespace orv::valuation
