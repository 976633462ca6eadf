/*
 * Brings the commuted value record onto the screen: fills the drop-down lists, words the labels
 * and decides which controls show. The list fillers come first, because filling the timing list
 * sets twoItemTiming, which applyTexts and applyVisibility then read. Those two only read the
 * record and state, so they can run again after a change to either. Item positions double as
 * record values for choices such as type, guarantee form and frequency, so the order of the item
 * texts matters.
 */
#include <cstdio>

#include "pensirolib.h"
#include "platform/control.h"
#include "platform/message_queue.h"
#include "platform/dialog.h"
#include "valuation_dialog/cv_dialog_state.h"

namespace orv::cvdialog {

using namespace platform;

namespace {

// Deleting first lets a list be filled again without doubled items. No guard is taken here, so
// callers hold a Filling guard around the call.
void fill(WindowHandle d, std::uint16_t id, std::initializer_list<const char*> items) {
  const WindowHandle list = dialogItem(d, id);
  sendMessage(list, msg::ListDeleteAll);
  for (const char* t : items) insertItem(list, t);
}

// f is a position in list 415, from 0 for daily to 9 for bi-annually; a higher value gives an
// empty text. With period set, semi-annually (7) becomes "of the period" while quarterly (6) stays
// "of the quarter".
const char* frequencyWords(unsigned f, bool period) {
  static const char* const words[] = {"", "of the week", "of every other week", "of the half month", "of the month",
                                      "of every other month", "of the quarter", "of the half year", "of the year",
                                      "of every other year"};
  if (f > 9) return "";
  if (period && (f == 2 || f == 3 || f == 5 || f == 7 || f == 9)) return "of the period";
  return words[f];
}

}  // namespace

void show(WindowHandle d, std::uint16_t id, bool visible) { showWindow(dialogItem(d, id), visible); }

// The message is sent while filling is above zero, so a handler reached during the send can tell
// this selection from a user's choice.
void selectQuietly(WindowHandle d, CvDialogState& s, std::uint16_t id, int index) {
  Filling guard(s);
  sendDialogItemMessage(d, id, msg::ListSelectItem, static_cast<MParam>(index), 1);
}

// Strictly earlier: when both dates are the same day the result is false and controls 343 and 344
// stay hidden.
bool firstPaymentBeforeValuation(const CvDialogData& r) { return r.dateFirstPayment < r.dateValuation; }

void fillDurationList(WindowHandle d, CvDialogData& r, CvDialogState& s) {
  Filling guard(s);
  const bool small = r.fSmallScreen != 0;
  const WindowHandle list = dialogItem(d, 409);
  sendMessage(list, msg::ListDeleteAll);
  if (r.usType != 0) insertItem(list, "For Life ");
  insertItem(list, "Until Stop Date ");
  insertItem(list, small ? "For # of payments " : "For a number of payments ");
  insertItem(list, small ? "For # of years " : "For a number of years ");
  // Without "For Life" each item sits one place higher: usDuration 3, a number of years, is
  // position 3 for a pension but 2 for a term certain annuity. A usDuration of 0 would give -1
  // there, so it is clamped to the first item.
  const int pos = r.usType != 0 ? r.usDuration : r.usDuration - 1;
  sendMessage(list, msg::ListSelectItem, static_cast<MParam>(pos < 0 ? 0 : pos), 1);
}

void fillTimingList(WindowHandle d, CvDialogData& r, CvDialogState& s) {
  Filling guard(s);
  // Daily payments and term certain annuities offer no middle of a period. The answer is kept in
  // the state because label 316 is worded and label 317 hidden by it.
  s.twoItemTiming = r.usType == 0 || r.usFrequency == 0;
  if (s.twoItemTiming) {
    fill(d, 414, {"Advance ", "Arrears "});
    // "Middle" (1) has no item in the short list, so the record itself is changed to 2 before the
    // selection. After that 0 selects "Advance " and 2 selects position 1, "Arrears ".
    if (r.usTiming == 1) r.usTiming = 2;
    sendDialogItemMessage(d, 414, msg::ListSelectItem, r.usTiming == 2 ? 1 : 0, 1);
  } else {
    fill(d, 414, {"Beginning ", "Middle ", "End "});
    sendDialogItemMessage(d, 414, msg::ListSelectItem, r.usTiming, 1);
  }
}

// Item 0, the 100% choice, stays, and the loop removes whatever follows it, so repeated calls do
// not pile up percentages. A szSurvivorPct of "60" gives a second item starting "60% of the
// initial pension". The selection is set again from usGuarLevel, since the selected item may be
// the one just deleted.
void setGuaranteeLevelItem(WindowHandle d, const CvDialogData& r, CvDialogState& s) {
  Filling guard(s);
  const WindowHandle list = dialogItem(d, 421);
  while (itemCount(list) > 1) sendMessage(list, msg::ListDeleteItem, 1);
  char item[96];
  std::snprintf(item, sizeof item, "%s%% of the initial pension is guaranteed ", r.szSurvivorPct);
  insertItem(list, item);
  sendMessage(list, msg::ListSelectItem, r.usGuarLevel, 1);
}

void fillLists(WindowHandle d, CvDialogData& r, CvDialogState& s) {
  // The two fillers called at the end take guards of their own. Because filling is a counter it
  // goes 1, 2, 1, and the outer guard still holds after they return.
  Filling guard(s);
  const bool small = r.fSmallScreen != 0;
  fill(d, 401, {"Term Certain ", "Single Life ", "Joint Life "});
  fill(d, 402, {"Non Reducing ", "Reducing on Primary's Death ", "Reducing on First Death "});
  fill(d, 404, {"Male ", "Female "});
  fill(d, 406, {"Male ", "Female "});
  fill(d, 413, {"Payment ", "Year "});
  fill(d, 418, {"Payment ", "Year "});
  fill(d, 415, {"Daily ", "Weekly ", "Bi-Weekly ", "Semi-Monthly ", "Monthly ", "Bi-Monthly ", "Quarterly ",
                "Semi-Annually ", "Annually ", "Bi-Annually "});
  fill(d, 416, {"No ", "by an amount ", "to an amount "});
  fill(d, 420, {"No Guarantee ", "Guaranteed for a number of payments ", "Guaranteed for a number of years ",
                "Modified Cash Refund without interest ", "Modified Cash Refund with interest "});
  fill(d, 421, {"100% of the initial pension is guaranteed "});
  // The second item is worded by the type at the time of filling, so the list must be filled again
  // for the wording to follow a switch to or from a joint pension.
  fill(d, 427, {"No Benefits will be paid ",
                r.usType == 2 ? "Payments will be made to the Joint Annuitant "
                              : "Guaranteed Payments, if any, will be made ",
                "A flat, lump sum, Death Benefit will be paid ", "An amount with interest will be paid "});
  const char* unadjusted = small ? "Unadjusted " : "Without Adjustment ";
  fill(d, 434, {unadjusted, "Set Back ", "Set Forward "});
  fill(d, 437, {unadjusted, "Set Back ", "Set Forward "});
  fill(d, 439, {"Uniform Distribution of Deaths ", "Constant Force of Mortality ", "Balducci's Hypothethis "});
  fill(d, 441, {"Daily ", "Weekly ", "Bi-Weekly ", "Semi-Monthly ", "Monthly ", "Bi-Monthly ", "Quarterly ",
                "Semi-Annually ", "Annually "});
  fillDurationList(d, r, s);
  fillTimingList(d, r, s);
}

void setFrequencyText(WindowHandle d, const CvDialogData& r, bool periodWords) {
  // The period wording needs both the caller's request and usTiming 1, "Middle "; otherwise the
  // exact frequency is named.
  setDialogItemText(d, 317, frequencyWords(r.usFrequency, periodWords && r.usTiming == 1));
}

void setReduceTexts(WindowHandle d, const CvDialogData& r, bool fromEngine) {
  const bool small = r.fSmallScreen != 0;
  const char* label = r.fReduce ? "Payments Reduce:" : (small ? "Payments Grow:" : "Payments Increase:");
  // A change by an amount (kind 1) has the direction given by fReduce. A change to an amount may
  // go either way, so it keeps the neutral label unless the caller passes fromEngine.
  setDialogItemText(d, 318, fromEngine || r.usAdjustKind == 1 ? label : "Payments Change:");
  const bool term = r.usType == 0;
  const char* note = r.fReduce ? (term ? "Note! Reduction has no effect because annuity has stopped"
                                       : "Note! Reduction has no effect because pension has stopped")
                               : (term ? "Note!  Increase has no effect because annuity has stopped"
                                       : "Note!  Increase has no effect because pension has stopped");
  setDialogItemText(d, 345, note);
}

void applyTexts(WindowHandle d, const CvDialogData& r, const CvDialogState& s) {
  const unsigned T = r.usType, G = r.usGuarantee, K = r.usDuration;
  if (T != 0)
    setDialogItemText(d, 301, r.usMode == 2 ? "Reduction Type:" : "Pension Type:");
  else
    setDialogItemText(d, 301, "Annuity Type:");
  setDialogItemText(d, 310, T != 0 ? "Pension Begins:" : "Annuity Begins:");
  const bool wide = s.wide;
  setDialogItemText(d, 331, T != 0 ? (wide ? "Actuarial Value of Benefit as at:" : "Actuarial Value as at:")
                                   : (wide ? "Present Value of Annuity as at:" : "Present Value as at:"));
  setDialogItemText(d, 316, s.twoItemTiming ? "in" : "at the");
  setDialogItemText(d, 328, G == 2 ? "years" : "payments");
  setDialogItemText(d, 312, K == 1 ? "of" : ":");
  setDialogItemText(d, 333, K == 3 ? "years" : "payments");
  setDialogItemText(d, 340, r.dInterest != 0 ? (wide ? "% per annum" : "%") : "%");
  // The comparison is on the text as stored: exactly "1" gives the singular, while "1.0" gives the
  // plural.
  setDialogItemText(d, 335, std::string(r.szMaleAdjustYears) == "1" ? "year" : (wide ? "years" : "yrs"));
  setDialogItemText(d, 337, std::string(r.szFemaleAdjustYears) == "1" ? "year" : (wide ? "years" : "yrs"));
  setFrequencyText(d, r, false);
  setReduceTexts(d, r, false);
  sendDialogItemMessage(d, 442, msg::EntrySetReadOnly, r.usAdjustKind != 0 ? 1 : 0);
}

// Some entry fields share one place in the template: 410 with 411, 422 with 423, 431 with 428. The
// conditions for each pair exclude one another, and a changed condition must keep it so or two
// fields would overlap.
void applyVisibility(WindowHandle d, const CvDialogData& r, const CvDialogState& s) {
  const unsigned T = r.usType, R = r.usJointForm, G = r.usGuarantee, D = r.usPreBenefit, K = r.usDuration,
                 X = r.usAdjustKind;
  const bool life = T != 0, joint = T == 2;
  show(d, 401, r.usMode == 999);
  show(d, 301, r.usMode == 999 || r.usMode == 2);
  for (std::uint16_t id : {304, 404, 305, 405, 306, 501}) show(d, id, life);
  for (std::uint16_t id : {334, 433, 434, 336, 436, 437, 338, 439}) show(d, id, life);
  show(d, 435, life && r.usMaleAdjust != 0);
  show(d, 335, life && r.usMaleAdjust != 0);
  show(d, 438, life && r.usFemaleAdjust != 0);
  show(d, 337, life && r.usFemaleAdjust != 0);
  for (std::uint16_t id : {402, 307, 406, 308, 407, 309, 502}) show(d, id, joint);
  for (std::uint16_t id : {302, 403, 303}) show(d, id, joint && R != 0);
  show(d, 322, life);
  show(d, 420, life);
  for (std::uint16_t id : {327, 424, 328}) show(d, id, life && (G == 1 || G == 2));
  show(d, 421, joint && R != 0 && (G == 1 || G == 2));
  show(d, 329, life && G == 3);
  show(d, 422, life && G == 3);
  for (std::uint16_t id : {423, 347, 426, 348, 346, 425}) show(d, id, life && G == 4);
  // Benefits before commencement matter only if the valuation comes strictly earlier; on the
  // commencement date itself the whole group is hidden.
  const bool before = life && r.dateValuation < r.dateCommence;
  show(d, 323, before);
  show(d, 427, before);
  show(d, 330, before && D == 2);
  show(d, 431, before && D == 2);
  for (std::uint16_t id : {428, 324, 429, 325, 326, 430}) show(d, id, before && D == 3);
  show(d, 312, K != 0);
  show(d, 410, K == 1);
  show(d, 411, K == 2 || K == 3);
  show(d, 333, K == 2 || K == 3);
  for (std::uint16_t id : {319, 417, 320, 418, 321, 419}) show(d, id, X != 0);
  // The note needs an end other than death (K not 0) and a change dated on or after the stop date.
  // A change on the stop date itself already counts as too late.
  show(d, 345, X != 0 && K != 0 && !(r.dateAdjust < r.dateStop));
  show(d, 317, !s.twoItemTiming);
  show(d, 341, r.dInterest != 0);
  show(d, 441, r.dInterest != 0);
  // Compounding 8 is "Annually ", where the effective rate equals the stated one, so there is
  // nothing to add. Otherwise the text waits until effectiveRateSent is set.
  show(d, 342, r.dInterest != 0 && r.usCompounding != 8 && s.effectiveRateSent);
  show(d, 343, firstPaymentBeforeValuation(r));
  show(d, 344, firstPaymentBeforeValuation(r));
  show(d, 349, s.amountOther != 0);
  show(d, 350, X != 0 && s.adjustOther != 0);
}

}  // namespace orv::cvdialog
