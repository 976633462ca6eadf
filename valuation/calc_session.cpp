// The requests of a commuted value dialog and the steps that follow each of them.
#include "calc_session.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "case_steps.h"
#include "input_checks.h"
#include "life_steps.h"
#include "money_text.h"
#include "pensirolib.h"
#include "schedule.h"

namespace orv::valuation {

namespace {

constexpr const char *kUnreadableDate = "Unable to understand input value\nTry hitting F1 if you need help.";
constexpr int kMaxYears = 200;  // longest term the schedule arrays are built for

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

const char *text(const char *s) { return s; }  // an update carrying a text of the case

double yearsOf(const ValuationCase &c, long payments) {
  return c.lPerYear == 0 ? 2.0 * payments : static_cast<double>(payments) / c.lPerYear;
}

}  // namespace

CalcSession::CalcSession(ReplySink &sink, RateSource &rates, const NationalSettings &national)
    : sink_(sink), rates_(rates), national_(national) {}

// ---------------------------------------------------------------- replies

CvResult CalcSession::reject(ControlId id, const char *title, const char *message) {
  ValuationCase &c = *case_;
  const std::size_t room = sizeof c.szReply;
  const std::size_t t = std::min(std::strlen(title), room / 2);
  std::memcpy(c.szReply, title, t);
  c.szReply[t] = '\0';
  copyText(c.szReply + t + 1, room - t - 1, message);
  sink_.error(id, c.szReply);
  return CvResult::Rejected;
}

CvResult CalcSession::rejectWithText(ControlId id, const char *titleFormat, const char *entered,
                                     const char *message) {
  char title[128];
  std::snprintf(title, sizeof title, titleFormat, entered);
  return reject(id, title, message);
}

void CalcSession::tail() {
  SumRefund(*case_, sink_);
  SumTotal(*case_, sink_);
}

void CalcSession::fullChain(bool withMonths) {
  ValuationCase &c = *case_;
  AllocPaymentArrays(c, sink_);
  FillDiscounts(c, sink_);
  FillPayments(c, sink_);
  AllocSurvival(c, sink_);
  FillPrimarySurvival(c, sink_);
  FillJointSurvival(c, sink_);
  if (withMonths) AllocMonths(c, sink_);
  FillDeathMonths(c, sink_);
  SumAnnuity(c, sink_);
  SumDeathBenefit(c, sink_);
  tail();
}

// A life case valued on a table that could not be read gets no value; the dialog is
// told once, on the table's list.
void CalcSession::reportTables() {
  const ValuationCase &c = *case_;
  for (int t = 0; t < 2; ++t) {
    const unsigned sex = t == 0 ? Male : Female;
    const auto uses = [&](unsigned s) { return (s == Male) == (sex == Male); };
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
      rejectWithText(t == 0 ? cvid::MaleTable : cvid::FemaleTable, "TABLE NOT AVAILABLE - %s",
                     t == 0 ? c.szMaleTable : c.szFemaleTable, message);
    }
    tableReported_[t] = missing;
  }
}

// The change date never lies after the stop date of a temporary annuity.
void CalcSession::keepAdjustWithinStop() {
  ValuationCase &c = *case_;
  if (c.usDuration == ForLife || c.dateAdjust <= c.dateStop) return;
  c.dateAdjust = c.dateStop;
  sink_.update(cvid::AdjustDate, static_cast<std::uint32_t>(c.dateAdjust));
}

void CalcSession::reloadTable(bool male) {
  LoadTable(*case_, male ? Male : Female, rates_, sink_);
  tableReported_[male ? 0 : 1] = false;
}

// ---------------------------------------------------------------- opening and closing

void CalcSession::open(const CvDialogData &d, std::uintptr_t hwndDialog) {
  case_ = std::make_unique<ValuationCase>();
  ValuationCase &c = *case_;
  c.hwndDialog = hwndDialog;
  c.hwndMain = d.hwndMain;
  c.fDayFirst = d.fDayFirst;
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
  std::memcpy(c.szCurrency, national_.szCurrency, sizeof c.szCurrency);
  std::memcpy(c.szThousand, national_.szThousand, sizeof c.szThousand);
  std::memcpy(c.szDecimal, national_.szDecimal, sizeof c.szDecimal);
  std::memcpy(c.szDigits, national_.szDigits, sizeof c.szDigits);
  c.fCurrencyFirst = national_.fCurrencyFirst;
  c.fCurrencySpace = national_.fCurrencySpace;
  c.fNoLeadingZero = national_.fNoLeadingZero;

  c.dateToday = d.dateToday;
  c.dateValuation = d.dateValuation;
  c.dateCommence = d.dateCommence;
  c.dateFirstPayment = d.dateFirstPayment;
  c.dateStop = d.dateStop;
  c.dateAdjust = d.dateAdjust;
  c.datePrimaryBirth = d.datePrimaryBirth;
  c.dateJointBirth = d.dateJointBirth;
  c.dateRefundAccrual = d.dateRefundAccrual;
  c.dateBenefitAccrual = d.dateBenefitAccrual;

  c.usPrimarySex = d.usPrimarySex;
  c.usJointSex = d.usJointSex;
  c.usMaleAdjust = d.usMaleAdjust;
  c.usFemaleAdjust = d.usFemaleAdjust;
  c.usMaleAdjustYears = d.usMaleAdjustYears;
  c.usFemaleAdjustYears = d.usFemaleAdjustYears;
  c.usFracMethod = d.usFracMethod;
  c.usCompounding = d.usCompounding;
  c.usType = d.usType;
  c.usJointForm = d.usJointForm;
  c.usTiming = d.usTiming;
  c.usFrequency = d.usFrequency;
  c.usAmountBasis = d.usAmountBasis;
  c.usAdjustKind = d.usAdjustKind;
  c.usAdjustBasis = d.usAdjustBasis;
  c.usGuarantee = d.usGuarantee;
  c.usGuarLevel = d.usGuarLevel;
  c.usPreBenefit = d.usPreBenefit;
  c.usDuration = d.usDuration;
  if (c.usType == TermCertain && c.usDuration == ForLife) c.usDuration = ForPayments;
  c.fReduce = d.fReduce;

  const NationalSettings n = nationalOf(c);
  double rate = 0;
  c.dInterest = readNumber(d.szInterestRate, rate) ? rate : d.dInterest;
  copyText(c.szInterestRate, rateText(c.dInterest).c_str());
  c.dSurvivorFraction = d.dSurvivorPct / 100.0;
  copyText(c.szSurvivorPct, rateText(d.dSurvivorPct, 8).c_str());
  c.dAmountEntered = roundEnteredAmount(d.dAmount, n);
  c.dAdjustEntered = roundPrinted(d.dAdjustAmount, n);
  c.dRefundAmount = roundPrinted(d.dRefundAmount, n);
  c.dRefundRate1 = 1.0 + d.dRefundRate / 100.0;
  copyText(c.szRefundRate, rateText(d.dRefundRate).c_str());
  c.dBenefitAmount = roundPrinted(d.dBenefitAmount, n);
  c.dBenefitMonthFactor = std::pow(1.0 + d.dBenefitRate / 100.0, 1.0 / 12.0);
  copyText(c.szBenefitRate, rateText(d.dBenefitRate).c_str());
  formatCurrencyInto(c.szAmount, sizeof c.szAmount, c.dAmountEntered, n);
  formatCurrencyInto(c.szAdjustAmount, sizeof c.szAdjustAmount, c.dAdjustEntered, n);
  formatCurrencyInto(c.szRefundAmount, sizeof c.szRefundAmount, c.dRefundAmount, n);
  formatCurrencyInto(c.szBenefitAmount, sizeof c.szBenefitAmount, c.dBenefitAmount, n);

  OpeningFilter quiet(sink_);
  ReplySink &out = quiet;
  SetFrequency(c, out);
  SetPaymentCount(c, out);
  SetInterest(c, out);
  SetFirstDiscount(c, out);
  ConvertAmount(c, out);
  ConvertAdjust(c, out);
  // the count of payments, or of years
  long count = 0;
  if (!readWhole(d.szCount, count, 1000000L) || count < 1) count = 1;
  if (c.usDuration == ForYears) count = c.lPerYear == 0 ? count / 2 : count * c.lPerYear;
  if (c.usDuration == UntilStopDate) count = CountPeriods(c.dateCommence, c.dateStop, c.usFrequency);
  c.lCount = static_cast<std::int32_t>(std::max(count, 1L));
  // the guarantee count
  long guaranteed = d.usGuarPeriod;
  if (c.usGuarantee == GuarYears) guaranteed = c.lPerYear == 0 ? guaranteed / 2 : guaranteed * c.lPerYear;
  c.lGuaranteed = static_cast<std::int32_t>(guaranteed);
  ConvertAmount(c, out);
  ConvertAdjust(c, out);
  CountPastPayments(c, out);
  SetPrimaryAges(c, out);
  SetJointAges(c, out);
  LoadTable(c, Male, rates_, out);
  LoadTable(c, Female, rates_, out);
  SetPaymentCount(c, out);
  SetAdjustIndex(c);
  SetInterest(c, out);
  SetFirstDiscount(c, out);
  AllocPaymentArrays(c, out);
  FillDiscounts(c, out);
  FillPayments(c, out);
  if (c.usType != TermCertain) {
    AllocSurvival(c, out);
    FillPrimarySurvival(c, out);
    if (c.usType == JointLife) FillJointSurvival(c, out);
  }
  AllocMonths(c, out);
  FillDeathMonths(c, out);
  SumAnnuity(c, out);
  SumDeathBenefit(c, out);
  SumRefund(c, out);
  SumTotal(c, out);

  open_ = true;  // the dialog is in the slot table from here on
  if (c.usType == TermCertain) {
    AllocSurvival(c, sink_);
    FillPrimarySurvival(c, sink_);
  }
  if (c.usType != JointLife) FillJointSurvival(c, sink_);
  ConvertAmount(c, sink_);
  tableReported_[0] = tableReported_[1] = false;
  reportTables();
}

void CalcSession::close() {
  open_ = false;
  case_.reset();
}

// ---------------------------------------------------------------- choices

CvResult CalcSession::choice(ControlId id, std::uint16_t value) {
  if (!open_) return CvResult::Ignored;
  ValuationCase &c = *case_;
  const auto inRange = [&](unsigned last) { return value <= last; };
  switch (id) {
    case cvid::Type: {
      if (!inRange(2)) return CvResult::Ignored;
      const std::uint16_t previous = c.usType;
      c.usType = value;
      if (previous == TermCertain && value != TermCertain) {
        c.usDuration = ForLife;
      } else if (previous != TermCertain && value == TermCertain && c.usDuration == ForLife) {
        c.usDuration = ForPayments;
        c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);  // follows the count
        sink_.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop));
      }
      // for life, a joint annuity runs to the later of the two end ages, a single one to
      // the primary's: a change between them changes the number of payments too
      SetPaymentCount(c, sink_);
      // the number of payments changed: the first changed payment is found again from its
      // date, not kept where the shorter schedule had cut it off
      SetAdjustIndex(c);
      fullChain(false);
      break;
    }
    case cvid::JointForm:
      if (!inRange(2)) return CvResult::Ignored;
      c.usJointForm = value;
      SumAnnuity(c, sink_);
      tail();
      break;
    case cvid::PrimarySex:
      if (value != Male && value != Female) return CvResult::Ignored;
      c.usPrimarySex = value;
      // the other table may end at another age: the schedule follows it
      SetEndAges(c);
      SetPaymentCount(c, sink_);
      SetAdjustIndex(c);
      fullChain(false);
      break;
    case cvid::JointSex:
      if (value != Male && value != Female) return CvResult::Ignored;
      c.usJointSex = value;
      SetEndAges(c);
      SetPaymentCount(c, sink_);
      SetAdjustIndex(c);
      fullChain(false);
      break;
    case cvid::Duration:
      if (!inRange(3) || (c.usType == TermCertain && value == ForLife)) return CvResult::Ignored;
      if (value == c.usDuration) return CvResult::Unchanged;
      changeDuration(value);
      break;
    case cvid::AmountBasis:
    case cvid::AdjustKind:
    case cvid::AdjustBasis:
      if (!inRange(id == cvid::AdjustKind ? 2 : 1)) return CvResult::Ignored;
      (id == cvid::AmountBasis ? c.usAmountBasis : id == cvid::AdjustKind ? c.usAdjustKind : c.usAdjustBasis) = value;
      ConvertAmount(c, sink_);
      ConvertAdjust(c, sink_);
      FillPayments(c, sink_);
      SumAnnuity(c, sink_);
      tail();
      break;
    case cvid::Timing:
      if (!inRange(2)) return CvResult::Ignored;
      c.usTiming = value;
      SetFirstPayment(c);
      sink_.update(cvid::FirstPayment, static_cast<std::uint32_t>(c.dateFirstPayment));
      SetInterest(c, sink_);
      SetRefundFactors(c, sink_);  // the refund credit depends on the timing
      CountPastPayments(c, sink_);
      SetFirstDiscount(c, sink_);
      FillDiscounts(c, sink_);
      FillDeathMonths(c, sink_);
      SumAnnuity(c, sink_);
      SumDeathBenefit(c, sink_);
      tail();
      break;
    case cvid::Frequency:
      if (!inRange(9)) return CvResult::Ignored;
      if (value == c.usFrequency) return CvResult::Unchanged;
      changeFrequency(value);
      break;
    case cvid::Guarantee:
      if (!inRange(4)) return CvResult::Ignored;
      changeGuaranteeForm(value);
      break;
    case cvid::GuarLevel:
      if (!inRange(1)) return CvResult::Ignored;
      c.usGuarLevel = value;
      SumAnnuity(c, sink_);
      tail();
      break;
    case cvid::PreBenefit:
      if (!inRange(3)) return CvResult::Ignored;
      c.usPreBenefit = value;
      FillDeathMonths(c, sink_);
      SumAnnuity(c, sink_);
      SumDeathBenefit(c, sink_);
      tail();
      break;
    case cvid::MaleAdjust:
    case cvid::FemaleAdjust:
      if (!inRange(2)) return CvResult::Ignored;
      (id == cvid::MaleAdjust ? c.usMaleAdjust : c.usFemaleAdjust) = value;
      reloadTable(id == cvid::MaleAdjust);
      SetPaymentCount(c, sink_);
      fullChain(false);
      break;
    case cvid::FracMethod:
      if (!inRange(2)) return CvResult::Ignored;
      c.usFracMethod = value;
      // survival before the sums for every type, so no sum sees the old method
      FillPrimarySurvival(c, sink_);
      FillJointSurvival(c, sink_);
      FillDeathMonths(c, sink_);
      SumAnnuity(c, sink_);
      SumDeathBenefit(c, sink_);
      tail();
      break;
    case cvid::Compounding:
      if (!inRange(8)) return CvResult::Ignored;
      c.usCompounding = value;
      SetInterest(c, sink_);
      SetFirstDiscount(c, sink_);
      FillDiscounts(c, sink_);
      FillDeathMonths(c, sink_);
      SumAnnuity(c, sink_);
      SumDeathBenefit(c, sink_);
      tail();
      break;
    default:
      return CvResult::Ignored;
  }
  reportTables();
  return CvResult::Accepted;
}

void CalcSession::changeDuration(std::uint16_t value) {
  ValuationCase &c = *case_;
  if (value == ForYears) {
    long count = c.lCount;
    if (c.lPerYear > 0) {
      count = (count + c.lPerYear / 2) / c.lPerYear * c.lPerYear;
      if (count == 0) count = c.lPerYear;
    }
    if (count == 0) count = 1;
    const long years = c.lPerYear == 0 ? 2 * count : count / c.lPerYear;
    c.dateStop = AddPeriods(c.dateCommence, Annually, years);
    sink_.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop));
    c.lCount = static_cast<std::int32_t>(std::max(CountPeriods(c.dateCommence, c.dateStop, c.usFrequency), 1L));
    sink_.update(cvid::Count, static_cast<std::uint32_t>(years));
  } else if (value == UntilStopDate) {
    // The count may have been left in another frequency's periods or from another
    // commencement while the duration was for life: the stop date now shown is where
    // the payments end, so the count follows it.
    const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateStop, true);
    if (s != 0) c.dateStop = s;
    c.lCount = static_cast<std::int32_t>(std::max(CountPeriods(c.dateCommence, c.dateStop, c.usFrequency), 1L));
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    sink_.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop));
    sink_.update(cvid::Count, static_cast<std::uint32_t>(c.lCount));
  } else {
    sink_.update(cvid::Count, static_cast<std::uint32_t>(c.lCount));
    if (value == ForPayments) {  // the stop date follows the count shown
      c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
      sink_.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop));
    }
  }
  c.usDuration = value;
  keepAdjustWithinStop();
  SetPaymentCount(c, sink_);
  SetAdjustIndex(c);
  fullChain(false);
}

void CalcSession::changeFrequency(std::uint16_t value) {
  ValuationCase &c = *case_;
  const long oldYears = static_cast<long>(yearsOf(c, c.lCount));
  const long guarYears = c.usGuarantee == GuarYears ? guaranteeShown(c) : 0;
  c.usFrequency = value;
  SetFrequency(c, sink_);
  const auto sendStop = [&] { sink_.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop)); };
  const auto snapStop = [&] {
    const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateStop, true);
    if (s != 0) {
      c.dateStop = s;
      sendStop();
    }
    c.lCount = static_cast<std::int32_t>(std::max(CountPeriods(c.dateCommence, c.dateStop, c.usFrequency), 1L));
  };
  if (c.usDuration == ForPayments) {
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    sendStop();
  } else if (c.usDuration == UntilStopDate) {
    snapStop();
  } else if (c.usDuration == ForYears) {
    c.dateStop = AddPeriods(c.dateCommence, Annually, oldYears);
    c.lCount = static_cast<std::int32_t>(std::max(CountPeriods(c.dateCommence, c.dateStop, c.usFrequency), 1L));
    snapStop();
    const long newYears = static_cast<long>(yearsOf(c, c.lCount));
    if (newYears != oldYears) sink_.update(cvid::Count, static_cast<std::uint32_t>(newYears));
  }
  SetPaymentCount(c, sink_);
  SetInterest(c, sink_);
  SetFirstDiscount(c, sink_);
  ConvertAmount(c, sink_);
  ConvertAdjust(c, sink_);
  if (c.usFrequency == Daily && c.usTiming == Middle) {  // daily payments have no middle
    c.usTiming = End;
    sink_.update(cvid::Timing, std::uint32_t{End});
    SetRefundFactors(c, sink_);
    SetInterest(c, sink_);
    SetFirstDiscount(c, sink_);
  }
  if (c.usTiming != Beginning) SetFirstPayment(c);
  if (c.usDuration == UntilStopDate) {
    SetPaymentCount(c, sink_);
    if (c.lCount < 1) {
      c.dateStop = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateCommence, true);
      sendStop();
      c.lCount = static_cast<std::int32_t>(std::max(CountPeriods(c.dateCommence, c.dateStop, c.usFrequency), 1L));
      SetPaymentCount(c, sink_);
    }
    sink_.update(cvid::Count, static_cast<std::uint32_t>(c.lCount));
  } else if (c.usDuration == ForPayments) {
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    sendStop();
  } else {
    SetPaymentCount(c, sink_);
  }
  if (c.usGuarantee == GuarYears) {  // a guarantee in years keeps its years
    c.lGuaranteed = static_cast<std::int32_t>(c.lPerYear == 0 ? guarYears / 2 : guarYears * c.lPerYear);
    if (clampGuarantee(c)) sink_.update(cvid::GuarPeriod, static_cast<std::uint32_t>(guaranteeShown(c)));
  }
  const PackedDate a = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateAdjust, true);
  if (a != 0 && a != c.dateAdjust) {
    c.dateAdjust = a;
    sink_.update(cvid::AdjustDate, static_cast<std::uint32_t>(c.dateAdjust));
  }
  keepAdjustWithinStop();
  SetAdjustIndex(c);
  const PackedDate firstValued = c.dateFirstValued;
  CountPastPayments(c, sink_);
  if (c.lPastPayments == 0 && firstValued == 0) sink_.update(cvid::FirstValued, std::uint32_t{0});

  ConvertAmount(c, sink_);
  ConvertAdjust(c, sink_);
  SetInterest(c, sink_);
  SetFirstDiscount(c, sink_);
  fullChain(false);
}

void CalcSession::changeGuaranteeForm(std::uint16_t value) {
  ValuationCase &c = *case_;
  c.usGuarantee = value;
  if (value == GuarYears && c.lPerYear > 0) c.lGuaranteed -= c.lGuaranteed % c.lPerYear;
  sink_.update(cvid::GuarPeriod, static_cast<std::uint32_t>(guaranteeShown(c)));
  SetPaymentCount(c, sink_);
  AllocPaymentArrays(c, sink_);
  FillDiscounts(c, sink_);
  FillPayments(c, sink_);
  SumAnnuity(c, sink_);
  SumDeathBenefit(c, sink_);
  tail();
}

// ---------------------------------------------------------------- field commits

CvResult CalcSession::commit(std::uint32_t request, const char *t) {
  if (!open_) return CvResult::Ignored;
  if (t == nullptr) t = "";
  CvResult r;
  switch (request) {
    case UM_CV_PRIMARY_BIRTH: r = primaryBirth(t); break;
    case UM_CV_JOINT_BIRTH: r = jointBirth(t); break;
    case UM_CV_SURVIVOR_PCT: r = survivorPct(t); break;
    case UM_CV_VALUATION_DATE: r = valuationDate(t); break;
    case UM_CV_COUNT: r = count(t); break;
    case UM_CV_INTEREST: r = interest(t); break;
    case UM_CV_COMMENCE: r = commence(t); break;
    case UM_CV_STOP_DATE: r = stopDate(t); break;
    case UM_CV_ADJUST_DATE: r = adjustDate(t); break;
    case UM_CV_AMOUNT: r = amount(t); break;
    case UM_CV_ADJUST_AMOUNT: r = adjustAmount(t); break;
    case UM_CV_REFUND_AMOUNT_INT: r = refundAmount(t, cvid::RefundAmountInt); break;
    case UM_CV_REFUND_AMOUNT: r = refundAmount(t, cvid::RefundAmount); break;
    case UM_CV_BENEFIT_AMOUNT_INT: r = benefitAmount(t, cvid::BenefitAmountInt); break;
    case UM_CV_BENEFIT_AMOUNT: r = benefitAmount(t, cvid::BenefitAmount); break;
    case UM_CV_REFUND_RATE: r = refundRate(t); break;
    case UM_CV_BENEFIT_RATE: r = benefitRate(t); break;
    case UM_CV_REFUND_ACCRUAL: r = refundAccrual(t); break;
    case UM_CV_BENEFIT_ACCRUAL: r = benefitAccrual(t); break;
    case UM_CV_MALE_ADJ_YEARS: r = adjustYears(t, true); break;
    case UM_CV_FEMALE_ADJ_YEARS: r = adjustYears(t, false); break;
    case UM_CV_MALE_TABLE: r = table(t, true); break;
    case UM_CV_FEMALE_TABLE: r = table(t, false); break;
    case UM_CV_GUAR_PERIOD: r = guaranteePeriod(t); break;
    case UM_CV_PRESENT_VALUE: r = presentValue(t); break;
    case UM_CV_AMOUNT_OTHER: copyText(case_->szAmountOther, t); return CvResult::Accepted;
    case UM_CV_ADJUST_OTHER: copyText(case_->szAdjustOther, t); return CvResult::Accepted;
    default: return CvResult::Ignored;
  }
  if (r == CvResult::Accepted) reportTables();
  return r;
}

CvResult CalcSession::birth(const char *t, bool primary) {
  ValuationCase &c = *case_;
  const ControlId id = primary ? cvid::PrimaryBirth : cvid::JointBirth;
  if (primary && !c.fDayFirst) sink_.beep(800, 100);  // month-first users: a reminder of the order
  char standard[40];
  const PackedDate date = readDate(t, c.fDayFirst != 0, 1900, standard, sizeof standard);
  if (date == 0) return rejectWithText(id, "INVALID DATE - %s", t, kUnreadableDate);
  const double age = static_cast<double>(dhYears(date, c.dateToday));
  if (age < 1)
    return rejectWithText(id, "INVALID DATE - %s", t,
                          primary ? "The annuitant has to be at least 1 year old!"
                                  : "The joint annuitant has to be at least 1 year old!");
  if (age > 120)
    return rejectWithText(id, "INVALID DATE - %s", t,
                          primary ? "The annuitant cannot be more than 120 years old!"
                                  : "The joint annuitant cannot be more than 120 years old!");
  if (primary) {
    c.datePrimaryBirth = date;
    copyText(c.szPrimaryBirth, standard);
    sink_.update(id, text(c.szPrimaryBirth));
    SetPrimaryAges(c, sink_);
  } else {
    c.dateJointBirth = date;
    copyText(c.szJointBirth, standard);
    sink_.update(id, text(c.szJointBirth));
    SetJointAges(c, sink_);
  }
  SetPaymentCount(c, sink_);
  SetAdjustIndex(c);
  fullChain(primary);
  return CvResult::Accepted;
}

CvResult CalcSession::primaryBirth(const char *t) { return birth(t, true); }
CvResult CalcSession::jointBirth(const char *t) { return birth(t, false); }

CvResult CalcSession::survivorPct(const char *t) {
  ValuationCase &c = *case_;
  const ControlId id = cvid::SurvivorPct;
  if (isBlank(t))
    return reject(id, "INVALID VALUE - BLANK", "The percentage continuing to the survivor cannot be left blank!");
  double v = 0;
  if (!readNumber(t, v))
    return rejectWithText(id, "INVALID VALUE - %s", t, "The percentage continuing to the survivor must be a number!");
  if (v < 0)
    return rejectWithText(id, "INVALID VALUE - %s", t, "The percentage continuing to the survivor cannot be negative!");
  if (v > 100)
    return rejectWithText(id, "INVALID VALUE - %s", t,
                          "The percentage continuing to the survivor cannot be MORE THAN 100%!");
  if (v == 100) {
    // all of it continues: the annuity does not reduce; the stored percentage stays
    c.usJointForm = NonReducing;
    sink_.selectItem(cvid::JointForm, 0);
  } else if (v == 0 && c.usJointForm == ReducingOnPrimary) {
    // nothing continues after the primary's death: a single life annuity
    c.usType = SingleLife;
    sink_.selectItem(cvid::Type, 1);
    SetPaymentCount(c, sink_);
    sink_.fixup();
  } else {
    c.dSurvivorFraction = v / 100.0;
    copyText(c.szSurvivorPct, rateText(v, 8).c_str());
  }
  sink_.update(id, text(c.szSurvivorPct));
  fullChain(false);
  return CvResult::Accepted;
}

CvResult CalcSession::valuationDate(const char *t) {
  ValuationCase &c = *case_;
  char standard[40];
  const PackedDate date = readDate(t, c.fDayFirst != 0, 2000, standard, sizeof standard);
  if (date == 0) return rejectWithText(cvid::ValuationDate, "INVALID DATE - %s", t, kUnreadableDate);
  c.dateValuation = date;
  copyText(c.szValuationDate, standard);
  sink_.update(cvid::ValuationDate, text(c.szValuationDate));
  CountPastPayments(c, sink_);
  SetPrimaryAges(c, sink_);
  SetJointAges(c, sink_);
  SetPaymentCount(c, sink_);
  SetAdjustIndex(c);
  SetInterest(c, sink_);
  SetFirstDiscount(c, sink_);
  fullChain(true);
  return CvResult::Accepted;
}

CvResult CalcSession::count(const char *t) {
  ValuationCase &c = *case_;
  const ControlId id = cvid::Count;
  if (isBlank(t)) return reject(id, "INVALID DURATION", "The number of payments field cannot be left blank");
  long n = 0;
  if (!readWhole(t, n, 1000000L))
    return reject(id, "INVALID DURATION", "The number of payments field must be a whole number!");
  if (n == 0) return reject(id, "INVALID DURATION", "The number of payments field must be greater than 0!");
  long payments = n;
  if (c.usDuration == ForYears) payments = c.lPerYear == 0 ? n / 2 : n * c.lPerYear;
  if (payments < 1) payments = 1;
  if (yearsOf(c, payments) > kMaxYears)
    return reject(id, "INVALID DURATION", "The number of payments field cannot cover more than 200 years!");
  c.lCount = static_cast<std::int32_t>(payments);
  sink_.update(id, static_cast<std::uint32_t>(n));
  if (c.usDuration == ForPayments || c.usDuration == ForYears) {
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    sink_.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop));
    if (c.dateStop < c.dateAdjust) {
      c.dateAdjust = c.dateStop;
      sink_.update(cvid::AdjustDate, static_cast<std::uint32_t>(c.dateAdjust));
    }
  }
  SetPaymentCount(c, sink_);
  SetAdjustIndex(c);
  SetInterest(c, sink_);
  SetFirstDiscount(c, sink_);
  fullChain(false);
  return CvResult::Accepted;
}

CvResult CalcSession::interest(const char *t) {
  ValuationCase &c = *case_;
  const ControlId id = cvid::Interest;
  if (std::strcmp(t, c.szInterestRate) == 0) return CvResult::Unchanged;
  if (isBlank(t)) return reject(id, "INVALID INTEREST RATE", "The interest rate assumption cannot be left blank!");
  double v = 0;
  if (!readNumber(t, v) || v < 0 || v > 1000)
    return reject(id, "INVALID INTEREST RATE", "The interest rate assumption must be between 0% and 1000% inclusive!");
  c.dInterest = v;
  copyText(c.szInterestRate, rateText(v).c_str());
  sink_.update(id, text(c.szInterestRate));
  SetInterest(c, sink_);
  SetFirstDiscount(c, sink_);
  FillDiscounts(c, sink_);
  FillDeathMonths(c, sink_);
  SumAnnuity(c, sink_);
  SumDeathBenefit(c, sink_);
  tail();
  return CvResult::Accepted;
}

CvResult CalcSession::commence(const char *t) {
  ValuationCase &c = *case_;
  char standard[40];
  const PackedDate date = readDate(t, c.fDayFirst != 0, 2000, standard, sizeof standard);
  if (date == 0) return rejectWithText(cvid::Commence, "INVALID DATE - %s", t, kUnreadableDate);
  c.dateCommence = date;
  copyText(c.szCommenceDate, standard);
  sink_.update(cvid::Commence, text(c.szCommenceDate));
  const auto sendStop = [&] { sink_.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop)); };
  if (c.usDuration == ForPayments || c.usDuration == ForYears) {
    // the number of payments is what the user gave; the stop date follows it
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    sendStop();
  } else {
    const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateStop, true);
    if (s != 0 && s != c.dateStop) {
      c.dateStop = s;
      sendStop();
      c.lCount = static_cast<std::int32_t>(std::max(CountPeriods(c.dateCommence, c.dateStop, c.usFrequency), 1L));
      SetPaymentCount(c, sink_);
      sink_.update(cvid::Count, static_cast<std::uint32_t>(c.lCount));
      c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
      sendStop();
    } else if (s == 0 && c.usDuration == UntilStopDate) {
      // the stop date is on the new schedule already, but the commencement moved by whole
      // periods: the count of payments up to the same stop date changes with it
      const long n = std::max(CountPeriods(c.dateCommence, c.dateStop, c.usFrequency), 1L);
      if (n != c.lCount) {
        c.lCount = static_cast<std::int32_t>(n);
        sink_.update(cvid::Count, static_cast<std::uint32_t>(c.lCount));
      }
    }
  }
  SetPaymentCount(c, sink_);
  PackedDate a = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateAdjust, true);
  if (a == 0) a = c.dateAdjust;
  if (c.usDuration != ForLife && a > c.dateStop) a = c.dateStop;
  if (a != c.dateAdjust) {
    c.dateAdjust = a;
    sink_.update(cvid::AdjustDate, static_cast<std::uint32_t>(c.dateAdjust));
  }
  SetAdjustIndex(c);  // counted from the new commencement even when the date stays
  c.dPrimaryAgeStart = static_cast<double>(dhYears(c.datePrimaryBirth, c.dateCommence));
  c.dJointAgeStart = static_cast<double>(dhYears(c.dateJointBirth, c.dateCommence));
  SetFirstPayment(c);
  CountPastPayments(c, sink_);
  SetPaymentCount(c, sink_);
  SetFirstDiscount(c, sink_);
  fullChain(true);
  return CvResult::Accepted;
}

CvResult CalcSession::stopDate(const char *t) {
  ValuationCase &c = *case_;
  char standard[40];
  const PackedDate date = readDate(t, c.fDayFirst != 0, 2000, standard, sizeof standard);
  if (date == 0) return rejectWithText(cvid::StopDate, "INVALID DATE - %s", t, kUnreadableDate);
  const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, date, true);
  const PackedDate stop = s != 0 ? s : date;
  long n = std::max(CountPeriods(c.dateCommence, stop, c.usFrequency), 1L);
  if (yearsOf(c, n) > kMaxYears)
    return rejectWithText(cvid::StopDate, "INVALID DATE - %s", t,
                          "The stop date cannot be more than 200 years after the commencement date!");
  c.dateStop = stop;
  sink_.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop));
  if (c.dateStop < c.dateAdjust) {
    c.dateAdjust = c.dateStop;
    sink_.update(cvid::AdjustDate, static_cast<std::uint32_t>(c.dateAdjust));
  }
  c.lCount = static_cast<std::int32_t>(n);
  SetPaymentCount(c, sink_);
  if (c.usDuration == ForYears) {
    if (c.lPerYear > 0) {
      n -= n % c.lPerYear;
      if (n == 0) n = c.lPerYear;
    }
    c.lCount = static_cast<std::int32_t>(n);
    sink_.update(cvid::Count, static_cast<std::uint32_t>(yearsOf(c, n)));
  } else {
    sink_.update(cvid::Count, static_cast<std::uint32_t>(c.lCount));
  }
  c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
  sink_.update(cvid::StopDate, static_cast<std::uint32_t>(c.dateStop));
  keepAdjustWithinStop();
  SetPaymentCount(c, sink_);
  SetAdjustIndex(c);
  fullChain(false);
  return CvResult::Accepted;
}

CvResult CalcSession::adjustDate(const char *t) {
  ValuationCase &c = *case_;
  char standard[40];
  const PackedDate date = readDate(t, c.fDayFirst != 0, 2000, standard, sizeof standard);
  if (date == 0) return rejectWithText(cvid::AdjustDate, "INVALID DATE - %s", t, kUnreadableDate);
  const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, date, true);
  c.dateAdjust = s != 0 ? s : date;
  sink_.update(cvid::AdjustDate, static_cast<std::uint32_t>(c.dateAdjust));
  SetAdjustIndex(c);
  SetPaymentCount(c, sink_);
  fullChain(false);
  return CvResult::Accepted;
}

void CalcSession::amountSteps(bool benefit) {
  ValuationCase &c = *case_;
  ConvertAmount(c, sink_);
  ConvertAdjust(c, sink_);
  FillPayments(c, sink_);
  if (benefit) FillDeathMonths(c, sink_);
  SumAnnuity(c, sink_);
  if (benefit) SumDeathBenefit(c, sink_);
  tail();
}

CvResult CalcSession::amount(const char *t) {
  ValuationCase &c = *case_;
  const auto v = readAmount(t);
  if (!v) return reject(cvid::Amount, "INVALID AMOUNT", "The amount of the benefit cannot be left blank");
  const NationalSettings n = nationalOf(c);
  const double rounded = roundEnteredAmount(*v, n);
  char field[sizeof c.szAmount];
  if (!formatCurrencyInto(field, sizeof field, rounded, n))
    return reject(cvid::Amount, "INVALID AMOUNT", "The amount of the benefit is too large!");
  c.dAmountEntered = rounded;
  copyText(c.szAmount, field);
  sink_.update(cvid::Amount, text(c.szAmount));
  amountSteps(false);
  return CvResult::Accepted;
}

CvResult CalcSession::adjustAmount(const char *t) {
  ValuationCase &c = *case_;
  const auto v = readAmount(t);
  if (!v)
    return rejectWithText(cvid::AdjustAmount, "INVALID AMOUNT  -  %s", t,
                          "The amount of the adjustment cannot be left blank");
  const NationalSettings n = nationalOf(c);
  const double rounded = roundPrinted(*v, n);
  char field[sizeof c.szAdjustAmount];
  if (!formatCurrencyInto(field, sizeof field, rounded, n))
    return rejectWithText(cvid::AdjustAmount, "INVALID AMOUNT  -  %s", t, "The amount of the adjustment is too large!");
  for (const char *p = t; *p != '\0'; ++p)  // every "-" switches between reduction and increase
    if (*p == '-') {
      c.fReduce = c.fReduce ? 0 : 1;
      sink_.update(cvid::ReduceFlag, static_cast<const Bool32 *>(&c.fReduce));
    }
  c.dAdjustEntered = rounded;
  copyText(c.szAdjustAmount, field);
  sink_.update(cvid::AdjustAmount, text(c.szAdjustAmount));
  amountSteps(false);
  return CvResult::Accepted;
}

// A money field of the refund or the death benefit: read, rounded as printed, stored with
// its text, echoed to `echoId`.
CvResult CalcSession::lumpSum(const char *t, ControlId id, const MoneyField &f) {
  ValuationCase &c = *case_;
  const auto v = readAmount(t);
  if (!v) return reject(id, "INVALID AMOUNT!!!", f.blank);
  const NationalSettings n = nationalOf(c);
  const double rounded = roundPrinted(*v, n);
  char field[sizeof c.szRefundAmount];
  static_assert(sizeof c.szRefundAmount == sizeof c.szBenefitAmount);
  if (!formatCurrencyInto(field, sizeof field, rounded, n)) return reject(id, "INVALID AMOUNT!!!", f.tooLarge);
  c.*f.value = rounded;
  copyText(c.*f.text, field);
  sink_.update(f.echoId, text(c.*f.text));
  amountSteps(f.benefit);
  return CvResult::Accepted;
}

CvResult CalcSession::refundAmount(const char *t, ControlId id) {
  static const MoneyField f{&ValuationCase::dRefundAmount, &ValuationCase::szRefundAmount, cvid::RefundAmountInt,
                            false, "The amount of the guarantee cannot be left blank",
                            "The amount of the guarantee is too large!"};
  return lumpSum(t, id, f);
}

CvResult CalcSession::benefitAmount(const char *t, ControlId id) {
  static const MoneyField f{&ValuationCase::dBenefitAmount, &ValuationCase::szBenefitAmount, cvid::BenefitAmountInt,
                            true, "The death benefit amount cannot be left blank",
                            "The death benefit amount is too large!"};
  return lumpSum(t, id, f);
}

CvResult CalcSession::refundRate(const char *t) {
  ValuationCase &c = *case_;
  const ControlId id = cvid::RefundRate;
  if (isBlank(t))
    return reject(id, "INVALID VALUE - BLANK", "The interest rate for Cash Refund accrual cannot be left blank!");
  double v = 0;
  if (!readNumber(t, v))
    return rejectWithText(id, "INVALID VALUE - %s", t, "The interest rate for Cash Refund accrual must be a number!");
  if (v < 0)
    return rejectWithText(id, "INVALID VALUE - %s", t, "The interest rate for Cash Refund accrual cannot be negative!");
  if (v >= 1000)
    return rejectWithText(id, "INVALID VALUE - %s", t,
                          "The interest rate for Cash Refund accrual cannot be more than 999.9999%");
  const double previous = c.dRefundRate1;
  c.dRefundRate1 = 1.0 + v / 100.0;
  copyText(c.szRefundRate, rateText(v).c_str());
  sink_.update(id, text(c.szRefundRate));
  if (c.dRefundRate1 == previous) return CvResult::Unchanged;
  SetRefundFactors(c, sink_);
  SumAnnuity(c, sink_);
  tail();
  return CvResult::Accepted;
}

CvResult CalcSession::benefitRate(const char *t) {
  ValuationCase &c = *case_;
  const ControlId id = cvid::BenefitRate;
  if (isBlank(t)) return reject(id, "INVALID VALUE - BLANK", "The death benefit interest rate cannot be left blank!");
  double v = 0;
  if (!readNumber(t, v))
    return rejectWithText(id, "INVALID VALUE - %s", t, "The death benefit interest rate must be a number!");
  if (v < 0) return rejectWithText(id, "INVALID VALUE - %s", t, "The death benefit interest rate cannot be negative!");
  if (v >= 1000)
    return rejectWithText(id, "INVALID VALUE - %s", t, "The death benefit interest rate cannot be more than 999.9999%");
  const double previous = c.dBenefitMonthFactor;
  c.dBenefitMonthFactor = std::pow(1.0 + v / 100.0, 1.0 / 12.0);
  copyText(c.szBenefitRate, rateText(v).c_str());
  sink_.update(id, text(c.szBenefitRate));
  if (c.dBenefitMonthFactor == previous) return CvResult::Unchanged;
  SetFrequency(c, sink_);
  SetPaymentCount(c, sink_);
  SetInterest(c, sink_);
  SetFirstDiscount(c, sink_);
  ConvertAmount(c, sink_);
  ConvertAdjust(c, sink_);
  fullChain(false);
  return CvResult::Accepted;
}

CvResult CalcSession::accrual(const char *t, bool refund) {
  ValuationCase &c = *case_;
  const ControlId id = refund ? cvid::RefundAccrual : cvid::BenefitAccrual;
  char *stored = refund ? c.szRefundAccrual : c.szBenefitAccrual;
  PackedDate &dateField = refund ? c.dateRefundAccrual : c.dateBenefitAccrual;
  if (std::strcmp(t, stored) == 0) return CvResult::Unchanged;
  char standard[40];
  const PackedDate date = readDate(t, c.fDayFirst != 0, 2000, standard, sizeof standard);
  if (date == 0) return rejectWithText(id, "INVALID DATE - %s", t, kUnreadableDate);
  if (static_cast<double>(dhYears(date, c.dateToday)) > 50)
    return rejectWithText(id, "INVALID DATE - %s", t,
                          refund ? "The cash refund accrual date cannot be more than 50 years in the past!"
                                 : "The death benefit accrual date cannot be more than 50 years in the past!");
  if (static_cast<double>(dhYears(c.dateToday, date)) > 20)
    return rejectWithText(id, "INVALID DATE - %s", t,
                          refund ? "The cash refund accrual date cannot be more than 20 years in the future!"
                                 : "The death benefit accrual date cannot be more than 20 years in the future!");
  const PackedDate previous = dateField;
  dateField = date;
  copyText(stored, sizeof c.szRefundAccrual, standard);
  sink_.update(id, text(stored));
  if (date == previous) return CvResult::Unchanged;
  if (refund) {
    SumAnnuity(c, sink_);
  } else {
    FillDeathMonths(c, sink_);
    SumDeathBenefit(c, sink_);
  }
  tail();
  return CvResult::Accepted;
}

CvResult CalcSession::refundAccrual(const char *t) { return accrual(t, true); }
CvResult CalcSession::benefitAccrual(const char *t) { return accrual(t, false); }

CvResult CalcSession::adjustYears(const char *t, bool male) {
  ValuationCase &c = *case_;
  const ControlId id = male ? cvid::MaleAdjustYears : cvid::FemaleAdjustYears;
  if (isBlank(t))
    return reject(id, "INVALID AGE ADJUSTMENT",
                  "The number of years of age adjustment in the table cannot be left blank!");
  long n = 0;
  if (!readWhole(t, n))
    return reject(id, "INVALID AGE ADJUSTMENT",
                  "The number of years of age adjustment in the table must be a whole number!");
  if (n > 99)
    return reject(id, "INVALID AGE ADJUSTMENT",
                  "The number of years of age adjustment in the table cannot be more than 99!");
  char *field = male ? c.szMaleAdjustYears : c.szFemaleAdjustYears;
  std::snprintf(field, sizeof c.szMaleAdjustYears, "%u", static_cast<unsigned>(n));
  if (n == 0) {  // no years: no adjustment
    (male ? c.usMaleAdjust : c.usFemaleAdjust) = NoAgeAdjust;
    (male ? c.usMaleAdjustYears : c.usFemaleAdjustYears) = 1;
  } else {
    (male ? c.usMaleAdjustYears : c.usFemaleAdjustYears) = static_cast<std::uint16_t>(n);
  }
  sink_.update(id, text(field));
  reloadTable(male);
  SetPaymentCount(c, sink_);
  fullChain(false);
  return CvResult::Accepted;
}

CvResult CalcSession::table(const char *key, bool male) {
  ValuationCase &c = *case_;
  char *field = male ? c.szMaleTable : c.szFemaleTable;
  if (isBlank(key) || std::strlen(key) >= sizeof c.szMaleTable) {
    char message[160];
    std::snprintf(message, sizeof message, "There is no mortality table with the key \"%.40s\".", key);
    return rejectWithText(male ? cvid::MaleTable : cvid::FemaleTable, "TABLE NOT AVAILABLE - %s", key, message);
  }
  copyText(field, sizeof c.szMaleTable, key);
  reloadTable(male);
  SetPaymentCount(c, sink_);
  fullChain(false);
  return CvResult::Accepted;
}

CvResult CalcSession::guaranteePeriod(const char *t) {
  ValuationCase &c = *case_;
  const ControlId id = cvid::GuarPeriod;
  if (isBlank(t)) return reject(id, "INVALID GUARANTEE PERIOD", "The guarantee period cannot be left blank");
  long n = 0;
  if (!readWhole(t, n, 1000000L) || n == 0)
    return reject(id, "INVALID GUARANTEE PERIOD", "The guarantee period must be greater than 0!");
  if (c.usGuarantee == GuarYears && c.lPerYear == 0 && n % 2 != 0)
    return reject(id, "INVALID GUARANTEE PERIOD",
                  "The guarantee period for a pension paid bi-annually must be an even number of years!");
  long g = n;
  if (c.usGuarantee == GuarYears) g = c.lPerYear == 0 ? n / 2 : n * c.lPerYear;
  c.lGuaranteed = static_cast<std::int32_t>(std::min<long>(g, 100000000L));
  clampGuarantee(c);
  sink_.update(id, static_cast<std::uint32_t>(guaranteeShown(c)));
  SetPaymentCount(c, sink_);
  AllocPaymentArrays(c, sink_);
  FillDiscounts(c, sink_);
  FillPayments(c, sink_);
  SumAnnuity(c, sink_);
  tail();
  return CvResult::Accepted;
}

}  // namespace orv::valuation
