/*
 * Turns what the user does in the dialog into record changes and requests to the Calc Manager.
 * onFocusChange takes an entry field the user leaves, looks it up in kCommits, stores its text and
 * posts the matching request. onSelect takes a list position, translates it into the record's
 * value, posts it and, where other controls depend on it, redraws texts and visibility. Type and
 * frequency have handlers of their own because they can also rebuild other lists. Both entry
 * points share the record and the state and do nothing when either is gone.
 */
#include <cstring>

#include "pensiro/calc_messages.h"
#include "platform/control.h"
#include "platform/message_queue.h"
#include "platform/dialog.h"
#include "schedule.h"
#include "valuation_dialog/cv_dialog_state.h"

namespace orv::cvdialog {

using namespace platform;
namespace val = orv::valuation;

namespace {

// Ties an entry field to the request that reports it and to its text in the record. The slot is a
// plain function pointer, which the captureless lambdas made by SLOT convert to.
struct CommitField {
  std::uint16_t id;
  std::uint32_t request;
  char* (*slot)(CvDialogData&);
};

#define SLOT(field) [](CvDialogData& r) -> char* { return r.field; }
// Two pairs of fields share a slot: 423 and 422 write szRefundAmount, 428 and 431 write
// szBenefitAmount. The request tells the Calc Manager which of the two was left, so the rows of a
// pair must keep different requests.
const CommitField kCommits[] = {
    {405, UM_CV_PRIMARY_BIRTH, SLOT(szPrimaryBirth)},     {407, UM_CV_JOINT_BIRTH, SLOT(szJointBirth)},
    {403, UM_CV_SURVIVOR_PCT, SLOT(szSurvivorPct)},       {432, UM_CV_VALUATION_DATE, SLOT(szValuationDate)},
    {411, UM_CV_COUNT, SLOT(szCount)},                    {440, UM_CV_INTEREST, SLOT(szInterestRate)},
    {408, UM_CV_COMMENCE, SLOT(szCommenceDate)},          {410, UM_CV_STOP_DATE, SLOT(szStopDate)},
    {419, UM_CV_ADJUST_DATE, SLOT(szAdjustDate)},         {412, UM_CV_AMOUNT, SLOT(szAmount)},
    {435, UM_CV_MALE_ADJ_YEARS, SLOT(szMaleAdjustYears)}, {438, UM_CV_FEMALE_ADJ_YEARS, SLOT(szFemaleAdjustYears)},
    {417, UM_CV_ADJUST_AMOUNT, SLOT(szAdjustAmount)},     {424, UM_CV_GUAR_PERIOD, SLOT(szGuarPeriod)},
    {423, UM_CV_REFUND_AMOUNT_INT, SLOT(szRefundAmount)}, {422, UM_CV_REFUND_AMOUNT, SLOT(szRefundAmount)},
    {428, UM_CV_BENEFIT_AMOUNT_INT, SLOT(szBenefitAmount)}, {431, UM_CV_BENEFIT_AMOUNT, SLOT(szBenefitAmount)},
    {426, UM_CV_REFUND_RATE, SLOT(szRefundRate)},         {429, UM_CV_BENEFIT_RATE, SLOT(szBenefitRate)},
    {425, UM_CV_REFUND_ACCRUAL, SLOT(szRefundAccrual)},   {430, UM_CV_BENEFIT_ACCRUAL, SLOT(szBenefitAccrual)},
    {442, UM_CV_PRESENT_VALUE, SLOT(szPresentValue)},
};
#undef SLOT

const CommitField* commitOf(std::uint16_t id) {
  for (const CommitField& c : kCommits)
    if (c.id == id) return &c;
  return nullptr;
}

void post(WindowHandle d, const CvDialogState& s, std::uint32_t request, MParam mp2) {
  // Without a Calc Manager window the report is dropped; the value still stays in the record.
  if (s.ctx.hwndCalcManager) postMessage(s.ctx.hwndCalcManager, request, d, mp2);
}

void postChoice(WindowHandle d, const CvDialogState& s, std::uint16_t id, std::uint16_t value) {
  post(d, s, UM_CV_CHOICE, makeParam(id, value));
}

int position(WindowHandle d, std::uint16_t id) {
  const MResult r = sendDialogItemMessage(d, id, msg::ListQuerySelection, kListFirst);
  // No selection becomes -1, which onSelect ignores, so the record keeps its last value.
  return r == kListNone ? -1 : static_cast<int>(r);
}

void recomputeFirstPayment(CvDialogData& r) {
  r.dateFirstPayment = val::PaymentDate(r.dateCommence, val::Frequency{r.usFrequency}, val::PaymentTiming{r.usTiming});
}

void onType(WindowHandle d, CvDialogData& r, CvDialogState& s, std::uint16_t value) {
  // Posted before the comparison, so picking the same type again is still reported although
  // nothing is rebuilt.
  postChoice(d, s, 401, value);
  if (value == r.usType) return;
  const std::uint16_t old = r.usType;
  r.usType = value;
  // For type 0 onSelect stores the list position plus one, so duration 0 has no line there.
  // Leaving type 0 starts again at 0; entering it with 0 gives 2, which is position 1.
  if (old == 0) {
    r.usDuration = 0;
  } else if (value == 0) {
    if (r.usDuration == 0) r.usDuration = 2;
    if (r.usFrequency != 0 && r.usTiming == 1) r.usTiming = 2;
  }
  if (old == 0 || value == 0) {
    // The refills come after usType, usDuration and usTiming have been corrected, so they work
    // from values that fit the new type.
    fillDurationList(d, r, s);
    fillTimingList(d, r, s);
  }
  {
    Filling guard(s);
    const char* item1 = value == 2 ? "Payments will be made to the Joint Annuitant "
                                   : "Guaranteed Payments, if any, will be made ";
    sendDialogItemMessage(d, 427, msg::ListSetItemText, 1, mpFromPtr(item1));
  }
  applyTexts(d, r, s);
  applyVisibility(d, r, s);
}

void onFrequency(WindowHandle d, CvDialogData& r, CvDialogState& s, std::uint16_t value) {
  if (value == r.usFrequency) return;
  const std::uint16_t old = r.usFrequency;
  r.usFrequency = value;
  // True when the frequency crosses zero: 0 to 3 or 3 to 0 refills the timing list, 1 to 3 does
  // not. Timing 1 becomes 2 on the way to 0, since a two-line timing list can yield just 0 and 2
  // (see onSelect).
  if (r.usType != 0 && (value == 0) != (old == 0)) {
    if (value == 0 && r.usTiming == 1) r.usTiming = 2;
    fillTimingList(d, r, s);
    setDialogItemText(d, 316, s.twoItemTiming ? "in" : "at the");
    show(d, 317, !s.twoItemTiming);
  }
  postChoice(d, s, 415, value);
  // Must follow the new usFrequency and a corrected usTiming, because the date is worked out from
  // both.
  recomputeFirstPayment(r);
  if (r.usType != 0 && value != 0) {
    setFrequencyText(d, r, true);
    show(d, 317, true);
  }
}

}  // namespace

std::uint32_t commitRequest(std::uint16_t id) {
  const CommitField* c = commitOf(id);
  return c ? c->request : 0;
}

void onFocusChange(WindowHandle d, WindowHandle losing) {
  CvDialogData* r = record(d);
  CvDialogState* s = state(d);
  // onError sets fSuppressCommit while it moves the focus itself; without this test that move
  // would report the field being left.
  if (!r || !s || !losing || r->fSuppressCommit || parentOf(losing) != d) return;
  const CommitField* c = commitOf(windowId(losing));
  if (!c) return;
  // The slot behind a row must have at least this many bytes, since memset clears the full limit
  // before the text is read.
  const std::size_t limit = c->id == 442 ? 32 : 20;
  char* slot = c->slot(*r);
  std::memset(slot, 0, limit);
  queryWindowText(losing, slot, limit);
  // The Calc Manager reads the text when it serves the request, perhaps after a later
  // commit has refilled the slot: it gets a copy that nothing rewrites.
  const std::string& copy = s->commitTexts.emplace_back(slot);
  // The request carries a bare pointer, so commitTexts must not move its strings when it grows: a
  // short std::string may keep its characters inside the object.
  post(d, *s, c->request, mpFromPtr(copy.c_str()));
}

void onSelect(WindowHandle d, std::uint16_t id) {
  CvDialogData* r = record(d);
  CvDialogState* s = state(d);
  // While filling is set, selection changes come from the code and not from the user, and must not
  // be reported as choices.
  if (!r || !s || s->filling) return;
  const int pos = position(d, id);
  if (pos < 0) return;
  const auto p = static_cast<std::uint16_t>(pos);
  switch (id) {
    case 401: onType(d, *r, *s, p); return;
    case 402:
      r->usJointForm = p;
      postChoice(d, *s, id, p);
      applyVisibility(d, *r, *s);
      return;
    // The record and the request count from 1 here: position 0 is stored and sent as 1.
    case 404: r->usPrimarySex = p + 1; postChoice(d, *s, id, p + 1); return;
    case 406: r->usJointSex = p + 1; postChoice(d, *s, id, p + 1); return;
    case 409: {
      // Position 0 means duration 1 for type 0, but duration 0 for the other types.
      const std::uint16_t value = r->usType == 0 ? p + 1 : p;
      if (value == r->usDuration) return;
      r->usDuration = value;
      postChoice(d, *s, id, value);
      applyTexts(d, *r, *s);
      applyVisibility(d, *r, *s);
      return;
    }
    case 414: {
      // With two lines, position 1 stands for timing 2; with the full list the position is the
      // value. onUpdate makes the reverse step for 414.
      const std::uint16_t value = s->twoItemTiming && p == 1 ? 2 : p;
      if (value == r->usTiming) return;
      r->usTiming = value;
      recomputeFirstPayment(*r);
      postChoice(d, *s, id, value);
      return;
    }
    case 415: onFrequency(d, *r, *s, p); return;
    case 416:
      if (p == r->usAdjustKind) return;
      r->usAdjustKind = p;
      postChoice(d, *s, id, p);
      applyTexts(d, *r, *s);
      applyVisibility(d, *r, *s);
      return;
    case 420:
      r->usGuarantee = p;
      postChoice(d, *s, id, p);
      applyTexts(d, *r, *s);
      applyVisibility(d, *r, *s);
      return;
    case 427:
      r->usPreBenefit = p;
      postChoice(d, *s, id, p);
      applyVisibility(d, *r, *s);
      return;
    case 433: case 436: {
      // The item handle is a pointer to the table key. Nine bytes are copied, so the key must have
      // that many, and the same pointer is posted, so it must still be valid when the request is
      // served.
      const char* key = mpToPtr<const char>(sendDialogItemMessage(d, id, msg::ListQueryItemHandle, p));
      if (!key) return;
      std::memcpy(id == 433 ? r->szMaleTable : r->szFemaleTable, key, 9);
      if (id == 433) r->usMaleTablePos = p; else r->usFemaleTablePos = p;
      post(d, *s, id == 433 ? UM_CV_MALE_TABLE : UM_CV_FEMALE_TABLE, mpFromPtr(key));
      return;
    }
    case 434: case 437: {
      std::uint16_t& kind = id == 434 ? r->usMaleAdjust : r->usFemaleAdjust;
      if (p == kind) return;
      kind = p;
      postChoice(d, *s, id, p);
      applyVisibility(d, *r, *s);
      return;
    }
    case 441:
      if (p == r->usCompounding) return;
      r->usCompounding = p;
      postChoice(d, *s, id, p);
      return;
    case 413: r->usAmountBasis = p; postChoice(d, *s, id, p); return;
    case 418: r->usAdjustBasis = p; postChoice(d, *s, id, p); return;
    case 421: r->usGuarLevel = p; postChoice(d, *s, id, p); return;
    case 439: r->usFracMethod = p; postChoice(d, *s, id, p); return;
    default: return;
  }
}

}  // namespace orv::cvdialog
