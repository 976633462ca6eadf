// The stores of the list choices. Each stores the choice and runs what must come before
// its row's chain; the type, the duration kind and the frequency also move the schedule.
#include <algorithm>

#include "case_steps.h"
#include "field_edit.h"
#include "life_steps.h"
#include "pensiro/calc_messages.h"
#include "schedule.h"

namespace orv::valuation {

namespace {

std::int32_t periodsTo(const ValuationCase &c, PackedDate d) {
  return static_cast<std::int32_t>(std::max(CountPeriods(c.dateCommence, d, c.usFrequency), 1L));
}

CvResult storeSex(FieldEdit &e, Sex &field, std::uint16_t value) {
  field = static_cast<Sex>(value);
  // the other table may end at another age: the schedule follows it
  SetEndAges(e.c);
  SetPaymentCount(e.c, e.out);
  SetAdjustIndex(e.c);
  return CvResult::Accepted;
}

CvResult storeAgeAdjust(FieldEdit &e, bool male, std::uint16_t value) {
  (male ? e.c.usMaleAdjust : e.c.usFemaleAdjust) = static_cast<AgeAdjust>(value);
  e.reloadTable(male);
  SetPaymentCount(e.c, e.out);
  return CvResult::Accepted;
}

// the list position as the choice's own type
template <class Choice>
CvResult store(Choice &field, std::uint16_t value) {
  field = static_cast<Choice>(value);
  return CvResult::Accepted;
}

}  // namespace

CvResult chooseType(FieldEdit &e, std::uint16_t value) {
  ValuationCase &c = e.c;
  const std::uint16_t previous = c.usType;
  c.usType = static_cast<AnnuityType>(value);
  if (previous == TermCertain && value != TermCertain) {
    c.usDuration = ForLife;
  } else if (previous != TermCertain && value == TermCertain && c.usDuration == ForLife) {
    c.usDuration = ForPayments;
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);  // follows the count
    e.sendStop();
  }
  // for life, a joint annuity runs to the later of the two end ages, a single one to
  // the primary's: a change between them changes the number of payments too
  SetPaymentCount(c, e.out);
  // the number of payments changed: the first changed payment is found again from its
  // date, not kept where the shorter schedule had cut it off
  SetAdjustIndex(c);
  return CvResult::Accepted;
}

CvResult chooseJointForm(FieldEdit &e, std::uint16_t value) { return store(e.c.usJointForm, value); }
CvResult choosePrimarySex(FieldEdit &e, std::uint16_t value) { return storeSex(e, e.c.usPrimarySex, value); }
CvResult chooseJointSex(FieldEdit &e, std::uint16_t value) { return storeSex(e, e.c.usJointSex, value); }
CvResult chooseAmountBasis(FieldEdit &e, std::uint16_t value) { return store(e.c.usAmountBasis, value); }
CvResult chooseAdjustKind(FieldEdit &e, std::uint16_t value) { return store(e.c.usAdjustKind, value); }
CvResult chooseAdjustBasis(FieldEdit &e, std::uint16_t value) { return store(e.c.usAdjustBasis, value); }
CvResult chooseGuarLevel(FieldEdit &e, std::uint16_t value) { return store(e.c.usGuarLevel, value); }
CvResult choosePreBenefit(FieldEdit &e, std::uint16_t value) { return store(e.c.usPreBenefit, value); }
CvResult chooseCompounding(FieldEdit &e, std::uint16_t value) { return store(e.c.usCompounding, value); }
CvResult chooseMaleAdjust(FieldEdit &e, std::uint16_t value) { return storeAgeAdjust(e, true, value); }
CvResult chooseFemaleAdjust(FieldEdit &e, std::uint16_t value) { return storeAgeAdjust(e, false, value); }

CvResult chooseFracMethod(FieldEdit &e, std::uint16_t value) {
  e.c.usFracMethod = static_cast<FracMethod>(value);
  // survival before the sums for every type, so no sum sees the old method
  FillPrimarySurvival(e.c, e.out);
  FillJointSurvival(e.c, e.out);
  return CvResult::Accepted;
}

CvResult chooseTiming(FieldEdit &e, std::uint16_t value) {
  ValuationCase &c = e.c;
  c.usTiming = static_cast<PaymentTiming>(value);
  SetFirstPayment(c);
  e.out.update(cvid::FirstPayment, static_cast<std::uint32_t>(c.dateFirstPayment));
  SetInterest(c, e.out);
  SetRefundFactors(c, e.out);  // the refund credit depends on the timing
  CountPastPayments(c, e.out);
  SetFirstDiscount(c, e.out);
  return CvResult::Accepted;
}

CvResult chooseGuarantee(FieldEdit &e, std::uint16_t value) {
  ValuationCase &c = e.c;
  c.usGuarantee = static_cast<GuaranteeForm>(value);
  if (value == GuarYears && c.lPerYear > 0) c.lGuaranteed -= c.lGuaranteed % c.lPerYear;
  e.out.update(cvid::GuarPeriod, static_cast<std::uint32_t>(guaranteeShown(c)));
  SetPaymentCount(c, e.out);
  return CvResult::Accepted;
}

CvResult chooseDuration(FieldEdit &e, std::uint16_t value) {
  ValuationCase &c = e.c;
  if (c.usType == TermCertain && value == ForLife) return CvResult::Ignored;
  if (value == c.usDuration) return CvResult::Unchanged;
  if (value == ForYears) {
    long count = c.lCount;
    if (c.lPerYear > 0) {
      count = (count + c.lPerYear / 2) / c.lPerYear * c.lPerYear;
      if (count == 0) count = c.lPerYear;
    }
    if (count == 0) count = 1;
    const long years = c.lPerYear == 0 ? 2 * count : count / c.lPerYear;
    c.dateStop = AddPeriods(c.dateCommence, Annually, years);
    e.sendStop();
    c.lCount = periodsTo(c, c.dateStop);
    e.sendCount(years);
  } else if (value == UntilStopDate) {
    // The count may have been left in another frequency's periods or from another
    // commencement while the duration was for life: the stop date now shown is where
    // the payments end, so the count follows it.
    const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateStop, true);
    if (s != 0) c.dateStop = s;
    c.lCount = periodsTo(c, c.dateStop);
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    e.sendStop();
    e.sendCount(c.lCount);
  } else {
    e.sendCount(c.lCount);
    if (value == ForPayments) {  // the stop date follows the count shown
      c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
      e.sendStop();
    }
  }
  c.usDuration = static_cast<DurationKind>(value);
  e.keepAdjustWithinStop();
  SetPaymentCount(c, e.out);
  SetAdjustIndex(c);
  return CvResult::Accepted;
}

CvResult chooseFrequency(FieldEdit &e, std::uint16_t value) {
  ValuationCase &c = e.c;
  if (value == c.usFrequency) return CvResult::Unchanged;
  const long oldYears = static_cast<long>(yearsOf(c, c.lCount));
  const long guarYears = c.usGuarantee == GuarYears ? guaranteeShown(c) : 0;
  c.usFrequency = static_cast<Frequency>(value);
  SetFrequency(c, e.out);
  const auto snapStop = [&] {
    const PackedDate s = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateStop, true);
    if (s != 0) {
      c.dateStop = s;
      e.sendStop();
    }
    c.lCount = periodsTo(c, c.dateStop);
  };
  if (c.usDuration == ForPayments) {
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    e.sendStop();
  } else if (c.usDuration == UntilStopDate) {
    snapStop();
  } else if (c.usDuration == ForYears) {
    c.dateStop = AddPeriods(c.dateCommence, Annually, oldYears);
    c.lCount = periodsTo(c, c.dateStop);
    snapStop();
    const long newYears = static_cast<long>(yearsOf(c, c.lCount));
    if (newYears != oldYears) e.sendCount(newYears);
  }
  SetPaymentCount(c, e.out);
  SetInterest(c, e.out);
  SetFirstDiscount(c, e.out);
  ConvertAmount(c, e.out);
  ConvertAdjust(c, e.out);
  if (c.usFrequency == Daily && c.usTiming == Middle) {  // daily payments have no middle
    c.usTiming = End;
    e.out.update(cvid::Timing, std::uint32_t{End});
    SetRefundFactors(c, e.out);
    SetInterest(c, e.out);
    SetFirstDiscount(c, e.out);
  }
  if (c.usTiming != Beginning) SetFirstPayment(c);
  if (c.usDuration == UntilStopDate) {
    SetPaymentCount(c, e.out);
    if (c.lCount < 1) {
      c.dateStop = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateCommence, true);
      e.sendStop();
      c.lCount = periodsTo(c, c.dateStop);
      SetPaymentCount(c, e.out);
    }
    e.sendCount(c.lCount);
  } else if (c.usDuration == ForPayments) {
    c.dateStop = AddPeriods(c.dateCommence, c.usFrequency, c.lCount);
    e.sendStop();
  } else {
    SetPaymentCount(c, e.out);
  }
  if (c.usGuarantee == GuarYears) {  // a guarantee in years keeps its years
    c.lGuaranteed = static_cast<std::int32_t>(c.lPerYear == 0 ? guarYears / 2 : guarYears * c.lPerYear);
    if (clampGuarantee(c)) e.out.update(cvid::GuarPeriod, static_cast<std::uint32_t>(guaranteeShown(c)));
  }
  const PackedDate a = SnapToSchedule(c.dateCommence, c.usFrequency, c.dateAdjust, true);
  if (a != 0 && a != c.dateAdjust) {
    c.dateAdjust = a;
    e.sendAdjust();
  }
  e.keepAdjustWithinStop();
  SetAdjustIndex(c);
  const PackedDate firstValued = c.dateFirstValued;
  CountPastPayments(c, e.out);
  if (c.lPastPayments == 0 && firstValued == 0) e.out.update(cvid::FirstValued, std::uint32_t{0});

  ConvertAmount(c, e.out);
  ConvertAdjust(c, e.out);
  SetInterest(c, e.out);
  SetFirstDiscount(c, e.out);
  return CvResult::Accepted;
}

}  // namespace orv::valuation
