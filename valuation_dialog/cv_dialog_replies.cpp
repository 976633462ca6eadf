/*
 * Shows what the Calc Manager sends back. onUpdate uses the control id to decide how the parameter
 * is read, then brings the record, the control's text and the visibility of dependent controls
 * into line. Helpers above it handle replies that touch several controls, such as the interest
 * rate, the adjustment years and the amount on the other basis. onError shows a message and
 * returns the focus to the field concerned, while onFixup just informs the user. otherBasisAmount
 * builds the money text that is both displayed and sent back to the Calc Manager.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "money_text.h"
#include "pensirolib.h"
#include "schedule.h"
#include "platform/control.h"
#include "platform/message_queue.h"
#include "platform/dialog.h"
#include "platform/services/beep.h"
#include "valuation_dialog/cv_dialog_state.h"

namespace orv::cvdialog {

using namespace platform;
namespace val = orv::valuation;

namespace {

// The entry fields that get the focus back after an error. Of the fields with a commit request,
// 442 alone is absent, so an error on it leaves the focus where it is.
constexpr std::uint16_t kFocusBack[] = {403, 405, 407, 408, 410, 411, 412, 417, 419, 422, 423,
                                        424, 425, 426, 428, 429, 430, 431, 432, 435, 438, 440};

// Copies text into a field slot, cut to fit; false when the slot already held it.
void copyInto(char* slot, std::size_t size, const char* text) {
  // Cuts to size - 1 characters so there is room for the terminator; size must therefore be at
  // least 1.
  const std::size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(slot, text, n);
  slot[n] = '\0';
}

// Compares just the N - 1 characters that fit, so a long text that was cut when stored still
// counts as unchanged. With a slot of 20 that is the first 19. Callers use the result to avoid
// rewriting a control that already shows the text.
template <std::size_t N>
bool store(char (&slot)[N], const char* text) {
  if (std::strncmp(slot, text, N - 1) == 0) return false;
  copyInto(slot, N, text);
  return true;
}

// Digits and points only, as a number.
double digitsAndPoints(const char* text) {
  // Drops currency signs and group commas, so "$1,234.50" becomes 1234.5; a text without digits
  // gives 0.
  std::string kept;
  for (const char* p = text; *p; ++p)
    if ((*p >= '0' && *p <= '9') || *p == '.') kept += *p;
  return std::atof(kept.c_str());
}

std::string dateText(std::uint32_t date) {
  char buf[64] = {};
  strdath(date, buf);
  return buf;
}

std::uint32_t parseDate(const CvDialogData& r, const char* text) {
  // decodat works on a local copy, cut to 31 characters, so the reply's own text is left alone.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s", text);
  return decodat(buf, r.fDayFirst, 2000);
}

void firstPaymentMoved(WindowHandle d, CvDialogData& r, std::uint32_t newFirst) {
  // firstPaymentBeforeValuation looks at the record, so it has to be asked once before and once
  // after the new date is stored. 343 and 344 are touched just when the answer flips.
  const bool wasBefore = firstPaymentBeforeValuation(r);
  r.dateFirstPayment = newFirst;
  const bool isBefore = firstPaymentBeforeValuation(r);
  if (wasBefore != isBefore) {
    show(d, 343, isBefore);
    show(d, 344, isBefore);
  }
}

void showNote(WindowHandle d, const CvDialogData& r) {
  // An adjustment on the stop date itself also brings up the note, as the test is "not before".
  show(d, 345, r.usAdjustKind != 0 && r.usDuration != 0 && !(r.dateAdjust < r.dateStop));
}

// The other-basis text beside the amount (349) or change amount (350).
void otherBasis(WindowHandle d, CvDialogData& r, CvDialogState& s, std::uint16_t id, const double* value) {
  const bool adjust = id == 350;
  const double v = value ? *value : 0;
  (adjust ? s.adjustOther : s.amountOther) = v;
  // A null pointer and a zero amount are treated alike: the text is hidden and nothing is sent.
  if (v == 0 || (adjust && r.usAdjustKind == 0)) {
    show(d, id, false);
    return;
  }
  // The label names the opposite of the basis entered: basis 1 gives "per payment", the others
  // "per year".
  const bool yearly = (adjust ? r.usAdjustBasis : r.usAmountBasis) == 1;
  const std::string amount = otherBasisAmount(v, yearly, s.national);
  // The engine keeps the text for the printed report before the dialog goes on.
  if (s.ctx.hwndCalcManager)
    sendMessage(s.ctx.hwndCalcManager, adjust ? UM_CV_ADJUST_OTHER : UM_CV_AMOUNT_OTHER, d, mpFromPtr(amount.c_str()));
  setDialogItemText(d, id, amount + (yearly ? " per payment" : " per year"));
  show(d, id, true);
}

void interest(WindowHandle d, CvDialogData& r, CvDialogState& s, const char* text) {
  store(r.szInterestRate, text);
  setDialogItemText(d, 440, text);
  const double rate = std::atof(text);
  // Kept before dInterest is overwritten, so that a change from zero to a real rate can be
  // recognized below.
  const double previous = r.dInterest;
  if (rate == 0) {
    setDialogItemText(d, 340, "%");
    // The focus goes to 408 before 441 is hidden, so it cannot stay on a list that is no longer
    // visible. When a rate returns and the focus is still on 408, it moves on to 441.
    if (focusWindow() != dialogItem(d, 408)) setFocus(dialogItem(d, 408));
    for (std::uint16_t id : {341, 441, 342}) show(d, id, false);
  } else {
    setDialogItemText(d, 340, s.wide ? "% per annum" : "%");
    show(d, 341, true);
    show(d, 441, true);
    if (previous == 0 && focusWindow() == dialogItem(d, 408)) setFocus(dialogItem(d, 441));
    // 342 needs a text already received as well as a rate, and is left out for compounding 8;
    // onUpdate applies the same conditions.
    show(d, 342, r.usCompounding != 8 && s.effectiveRateSent);
  }
  r.dInterest = rate;
}

void adjustYears(WindowHandle d, CvDialogData& r, CvDialogState& s, std::uint16_t id, const char* text) {
  const bool male = id == 435;
  char* slot = male ? r.szMaleAdjustYears : r.szFemaleAdjustYears;
  const std::uint16_t unit = male ? 335 : 337;
  // Zero years means no adjustment: the choice goes back to 0, the field and its unit are hidden,
  // and both are reset to "1" and "year" for the next time they appear.
  if (std::strcmp(text, "0") == 0) {
    (male ? r.usMaleAdjust : r.usFemaleAdjust) = 0;
    selectQuietly(d, s, male ? 434 : 437, 0);
    show(d, id, false);
    show(d, unit, false);
    copyInto(slot, 20, "1");
    setDialogItemText(d, id, "1");
    setDialogItemText(d, unit, "year");
    return;
  }
  copyInto(slot, 20, text);
  setDialogItemText(d, id, text);
  setDialogItemText(d, unit, std::strcmp(text, "1") == 0 ? "year" : (s.wide ? "years" : "yrs"));
}

}  // namespace

std::string otherBasisAmount(double value, bool perYearEntered, const val::NationalSettings& n) {
  if (!perYearEntered) return val::FormatCurrency(value, n);
  // Per payment: exact cents as a money text, anything finer with up to 8 decimals.
  if (std::fmod(std::fabs(value) * 100, 1.0) > 0.000001) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-30.8f", value);
    // "10.12500000" plus padding shrinks to "10.125". The format always writes a point, so the
    // stripping stops there and zeros of the whole part survive.
    std::string t(buf);
    while (!t.empty() && (t.back() == ' ' || t.back() == '0')) t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    // Group the whole part with "," and place the symbol as a money text does.
    const std::size_t point = t.find('.');
    const std::string frac = point == std::string::npos ? "" : t.substr(point);
    // The whole part is formatted with zero decimals on a copy of the settings, so the caller's
    // settings keep their own digits.
    const std::string whole = val::FormatCurrency(std::trunc(value), [&] {
      val::NationalSettings z = n;
      std::snprintf(z.szDigits, sizeof z.szDigits, "0");
      return z;
    }());
    // Put the decimals right after the last digit of the whole part.
    const std::size_t last = whole.find_last_of("0123456789");
    if (last == std::string::npos) return t;
    // The decimals go between the last digit and whatever follows it: "$10" and ".125" give
    // "$10.125", and a symbol placed after the number stays behind the decimals.
    std::size_t rest = last + 1;
    if (rest < whole.size() && whole[rest] == '.') ++rest;  // a money text without decimals may keep its point
    return whole.substr(0, last + 1) + frac + whole.substr(rest);
  }
  return val::FormatCurrency(value, n);
}

void onError(WindowHandle d, std::uint16_t id, const char* reply) {
  CvDialogData* r = record(d);
  CvDialogState* s = state(d);
  if (!r || !s) return;
  const std::string title = reply ? reply : "";
  // The reply holds two texts back to back, title then message, each with its own terminator; the
  // message starts one past the title's end.
  const std::string text = reply ? reply + title.size() + 1 : "";
  if (s->ctx.errorBox) s->ctx.errorBox(d, title, text);
  // Moving the focus makes another field lose it, and onFocusChange would report that field as a
  // user entry; the flag stops this for the length of the move.
  r->fSuppressCommit = 1;
  for (std::uint16_t f : kFocusBack)
    if (f == id) setFocus(dialogItem(d, id));
  r->fSuppressCommit = 0;
}

void onFixup(WindowHandle d) {
  CvDialogState* s = state(d);
  if (!s) return;
  // The beep sounds even when no infoBox was supplied. The record is not changed here.
  platform::beep(1000, 100);
  if (s->ctx.infoBox)
    s->ctx.infoBox(d, "Automatic Data Fix-up!",
                   "A Joint Life Annuity reducing on the Primary Annuitant's death with 0% continuing to the "
                   "survivor is really a Single Life Annuity to the Primary Annuitant");
}

void onUpdate(WindowHandle d, std::uint16_t id, MParam mp2) {
  CvDialogData* r = record(d);
  CvDialogState* s = state(d);
  if (!r || !s) return;
  // Both readings of mp2 are prepared, but just one fits a given id: text is a real pointer only
  // for ids that carry a text, and must not be followed for dates or counts.
  const char* text = mpToPtr<const char>(mp2);
  const auto date = static_cast<std::uint32_t>(mp2);
  switch (id) {
    case 318:
      if (!mp2) return;
      r->fReduce = *mpToPtr<const std::int32_t>(mp2);
      setReduceTexts(d, *r, true);
      return;
    case 342:
      // Remembered so that interest can show 342 again after a zero rate; a null text clears the
      // flag and hides it.
      s->effectiveRateSent = text != nullptr;
      if (text) setDialogItemText(d, 342, text);
      show(d, 342, text != nullptr && r->dInterest != 0 && r->usCompounding != 8);
      return;
    case 349: case 350: otherBasis(d, *r, *s, id, mpToPtr<const double>(mp2)); return;
    case 403:
      if (!text) return;
      store(r->szSurvivorPct, text);
      r->dSurvivorPct = std::atof(text);
      setDialogItemText(d, 403, text);
      setGuaranteeLevelItem(d, *r, *s);
      return;
    case 405: case 407:
      if (text && store(id == 405 ? r->szPrimaryBirth : r->szJointBirth, text)) setDialogItemText(d, id, text);
      return;
    case 408: {
      if (!text) return;
      store(r->szCommenceDate, text);
      setDialogItemText(d, 408, text);
      r->dateCommence = parseDate(*r, text);
      // dateCommence is stored first because the first payment is derived from it; going through
      // firstPaymentMoved also updates 343 and 344.
      firstPaymentMoved(d, *r, val::PaymentDate(r->dateCommence, val::Frequency{r->usFrequency},
                                                val::PaymentTiming{r->usTiming}));
      applyVisibility(d, *r, *s);
      return;
    }
    case 410: {
      r->dateStop = date;
      const std::string t = dateText(date);
      if (store(r->szStopDate, t.c_str())) setDialogItemText(d, 410, t);
      if (r->usAdjustKind != 0) show(d, 345, !(r->dateAdjust < r->dateStop));
      return;
    }
    case 411: case 424: {
      char buf[24];
      std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(mp2));
      // Both ids bring a plain number in mp2, but the guarantee period is also kept as a number,
      // the count just as text.
      if (id == 411) store(r->szCount, buf); else { store(r->szGuarPeriod, buf); r->usGuarPeriod = static_cast<std::uint16_t>(mp2); }
      setDialogItemText(d, id, buf);
      return;
    }
    case 412:
      if (text && store(r->szAmount, text)) {
        setDialogItemText(d, 412, text);
        r->dAmount = digitsAndPoints(text);
      }
      return;
    case 414:
      r->usTiming = lowWord(mp2);
      selectQuietly(d, *s, 414, s->twoItemTiming ? (r->usTiming == 2 ? 1 : 0) : r->usTiming);
      return;
    case 417:
      if (text && store(r->szAdjustAmount, text)) setDialogItemText(d, 417, text);
      return;
    case 419: {
      r->dateAdjust = date;
      const std::string t = dateText(date);
      if (store(r->szAdjustDate, t.c_str())) setDialogItemText(d, 419, t);
      showNote(d, *r);
      return;
    }
    case 423: case 428:
      if (text && store(id == 423 ? r->szRefundAmount : r->szBenefitAmount, text)) {
        setDialogItemText(d, id, text);
        // 422 and 431 are second fields for the same stored amounts, so they must show the new
        // text too.
        setDialogItemText(d, id == 423 ? 422 : 431, text);
        (id == 423 ? r->dRefundAmount : r->dBenefitAmount) = digitsAndPoints(text);
      }
      return;
    case 425: case 430:
      if (text && store(id == 425 ? r->szRefundAccrual : r->szBenefitAccrual, text)) {
        (id == 425 ? r->dateRefundAccrual : r->dateBenefitAccrual) = parseDate(*r, text);
        setDialogItemText(d, id, text);
      }
      return;
    case 426: case 429:
      if (!text) return;
      store(id == 426 ? r->szRefundRate : r->szBenefitRate, text);
      (id == 426 ? r->dRefundRate : r->dBenefitRate) = std::atof(text);
      setDialogItemText(d, id, text);
      return;
    case 432:
      if (!text) return;
      store(r->szValuationDate, text);
      r->dateValuation = parseDate(*r, text);
      setDialogItemText(d, 432, text);
      applyVisibility(d, *r, *s);
      return;
    case 435: case 438:
      if (text) adjustYears(d, *r, *s, id, text);
      return;
    case 440:
      if (text) interest(d, *r, *s, text);
      return;
    case 443: firstPaymentMoved(d, *r, date); return;
    case 444: {
      // Date 0 means there is nothing to show: the old text stays in 344, but both controls are
      // hidden.
      if (date != 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, r->fSmallScreen ? "from %s" : "with payment of %s", dateText(date).c_str());
        setDialogItemText(d, 344, buf);
      }
      show(d, 343, date != 0);
      show(d, 344, date != 0);
      return;
    }
    default: return;
  }
}

}  // namespace orv::cvdialog
