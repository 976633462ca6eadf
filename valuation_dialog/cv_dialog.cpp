/*
 * Runs the commuted value dialog from loading to closing, and passes messages between its window,
 * the Calc Manager and the help window. loadCvDialog hands a context to CvDialogProc, whose
 * InitDialog message builds a CvDialogData record in the shared pool and a CvDialogState on the
 * heap. Both hang on the window, where record and state find them for later messages. Once the
 * fields are filled, the record's address is posted to the Calc Manager, and its answers come back
 * as User messages. Closing tells the Calc Manager first and then frees both blocks.
 */
#include "valuation_dialog/cv_dialog.h"

#include <cstring>
#include <vector>

#include "cv_start_values.h"
#include "datafile/file_records.h"
#include "pensiro/main_window_messages.h"
#include "pensiro/packet_messages.h"
#include "pensirolib.h"
#include "platform/control.h"
#include "platform/message_queue.h"
#include "platform/dialog.h"
#include "platform/font_info.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/services/beep.h"
#include "platform/services/user_profile.h"
#include "platform/window_input.h"
#include "valuation_dialog/cv_dialog_state.h"
#include "valuation_dialog/cv_templates.h"
#include "valuation_dialog/entry_filters.h"

namespace orv::cvdialog {

using namespace platform;
namespace val = orv::valuation;

namespace {

// The state's place among the window's words; the record is kept at 0.
constexpr int kStateWord = 1;
constexpr std::uint16_t kCloseCommand = 1105;

// Gives null when there is no pool, so callers have to test the result. The guard holds the mutex
// until allocate has returned.
void* poolTake(const CvDialogContext& c, std::size_t size) {
  if (!c.pool) return nullptr;
  if (c.poolMutex) {
    MutexGuard guard(*c.poolMutex);
    return c.pool->allocate(size);
  }
  return c.pool->allocate(size);
}

// The size must be the one given to poolTake. A null block is ignored, which lets a dialog close
// that never got a key block.
void poolGive(const CvDialogContext& c, void* block, std::size_t size) {
  if (!c.pool || !block) return;
  if (c.poolMutex) {
    MutexGuard guard(*c.poolMutex);
    c.pool->free(block, size);
    return;
  }
  c.pool->free(block, size);
}

// CvDialogProc answers command 998 with help, and 1 and 2 by closing.
AcceleratorTable dialogAccelerators() { return dialogKeyTable(998, 1, 2); }

struct Filter {
  std::uint16_t id;
  WindowProc proc;
  std::uint16_t limit;  // 0: the default
};

// One row per control that gets an input filter. Rows whose control is not in the loaded template
// are skipped, so the one list serves all modes.
const Filter kFilters[] = {
    {401, EnterAsTabFilter, 0}, {402, EnterAsTabFilter, 0}, {403, DecimalFilter, 7},
    {404, EnterAsTabFilter, 0}, {405, EnterAsTabFilter, 18}, {406, EnterAsTabFilter, 0},
    {407, EnterAsTabFilter, 18}, {433, EnterAsTabFilter, 0}, {434, EnterAsTabFilter, 0},
    {435, DigitsFilter, 2}, {436, EnterAsTabFilter, 0}, {437, EnterAsTabFilter, 0},
    {438, DigitsFilter, 2}, {439, EnterAsTabFilter, 0}, {440, DecimalFilter, 8},
    {441, EnterAsTabFilter, 0}, {408, EnterAsTabFilter, 18}, {409, EnterAsTabFilter, 0},
    {410, EnterAsTabFilter, 18}, {411, DigitsFilter, 0}, {412, DecimalFilter, 0},
    {413, EnterAsTabFilter, 0}, {415, EnterAsTabFilter, 0}, {414, EnterAsTabFilter, 0},
    {416, EnterAsTabFilter, 0}, {417, SignedDecimalFilter, 0}, {418, EnterAsTabFilter, 0},
    {419, EnterAsTabFilter, 18}, {420, EnterAsTabFilter, 0}, {424, DigitsFilter, 0},
    {421, EnterAsTabFilter, 0}, {422, DecimalFilter, 0}, {423, DecimalFilter, 0},
    {426, DecimalFilter, 7}, {425, EnterAsTabFilter, 0}, {427, EnterAsTabFilter, 0},
    {431, DecimalFilter, 0}, {428, EnterAsTabFilter, 0}, {429, DecimalFilter, 7},
    {430, EnterAsTabFilter, 18}, {432, EnterAsTabFilter, 18}, {442, DecimalFilter, 18},
};

// The tables of the mortality lists, with their keys kept in the key block.
void fillTables(WindowHandle d, CvDialogData& r, CvDialogState& s) {
  Filling guard(s);
  const WindowHandle pm = s.ctx.hwndPacketManager;
  if (!pm) return;
  const auto count = static_cast<std::size_t>(sendMessage(pm, msg::User, UC_COUNT_TABLES, 0));
  if (count == 0) return;
  r.usKeyBlockSize = 9;
  // Each key gets a slot of 9 bytes: 5 tables take 45.
  r.pKeyBlock = poolTake(s.ctx, count * 9);
  // Kept because closeDialog has to give the block back with the same size.
  s.keyBlockSize = count * 9;
  std::vector<datafile::TableHeader> headers(count + 8);  // room for tables added meanwhile
  // The count in the reply is capped at the buffer's length, so the loop below cannot run past the
  // headers.
  const auto listed = std::min<std::size_t>(static_cast<std::size_t>(
      sendMessage(pm, msg::User, UC_LIST_TABLES, mpFromPtr(headers.data()))), headers.size());
  if (!r.pKeyBlock) return;
  auto* keys = static_cast<char*>(r.pKeyBlock);
  std::size_t used = 0;
  // The block has room for the first count only; testing used keeps tables added since then from
  // writing beyond it.
  for (std::size_t i = 0; i < listed && used < count; ++i) {
    const datafile::TableHeader& h = headers[i];
    if (h.isFree() || (h.type() != 1 && h.type() != 5)) continue;
    const std::string key(h.key());
    if (key != "CAN82M" && key != "CAN82F") continue;
    char* copy = keys + used++ * 9;
    std::memcpy(copy, h.szKey, 9);
    const std::string item = std::string(h.title()) + " ";
    // Both lists get both tables. The items point into the key block, so it has to live as long as
    // the lists are read.
    for (std::uint16_t list : {433, 436}) {
      const MResult at = sendDialogItemMessage(d, list, msg::ListInsertItem, kListSortAscending, mpFromPtr(item.c_str()));
      // The handle is set right after the insertion, while the returned position still holds: the
      // lists are sorted, and a later item can push this one down.
      sendDialogItemMessage(d, list, msg::ListSetItemHandle, static_cast<MParam>(at), mpFromPtr(copy));
    }
  }
  // Selection waits until both lists are complete, since sorted insertion moves positions. The
  // item is found by its key, not by its title, and its final position is noted in the record.
  for (std::uint16_t list : {433, 436}) {
    const MResult n = sendDialogItemMessage(d, list, msg::ListQueryItemCount);
    for (MResult i = 0; i < n; ++i) {
      const char* key = mpToPtr<const char>(sendDialogItemMessage(d, list, msg::ListQueryItemHandle, static_cast<MParam>(i)));
      if (!key || std::strcmp(key, list == 433 ? r.szMaleTable : r.szFemaleTable) != 0) continue;
      sendDialogItemMessage(d, list, msg::ListSelectItem, static_cast<MParam>(i), 1);
      (list == 433 ? r.usMaleTablePos : r.usFemaleTablePos) = static_cast<std::uint16_t>(i);
    }
  }
}

void writeStartValues(WindowHandle d, CvDialogData& r, CvDialogState& s) {
  Filling guard(s);
  // The refund amount goes to two controls, 422 and 423, and so does the benefit amount, 431 and
  // 428.
  const struct { std::uint16_t id; const char* text; } texts[] = {
      {403, r.szSurvivorPct},   {405, r.szPrimaryBirth},   {407, r.szJointBirth},     {435, r.szMaleAdjustYears},
      {438, r.szFemaleAdjustYears}, {440, r.szInterestRate}, {408, r.szCommenceDate}, {410, r.szStopDate},
      {411, r.szCount},         {412, r.szAmount},         {417, r.szAdjustAmount},   {419, r.szAdjustDate},
      {424, r.szGuarPeriod},    {422, r.szRefundAmount},   {423, r.szRefundAmount},   {426, r.szRefundRate},
      {425, r.szRefundAccrual}, {431, r.szBenefitAmount},  {428, r.szBenefitAmount},  {429, r.szBenefitRate},
      {430, r.szBenefitAccrual}, {432, r.szValuationDate}, {442, r.szPresentValue}};
  for (const auto& t : texts) setDialogItemText(d, t.id, t.text);
  auto select = [&](std::uint16_t id, int pos) { sendDialogItemMessage(d, id, msg::ListSelectItem, static_cast<MParam>(pos), 1); };
  select(401, r.usType);
  select(402, r.usJointForm);
  // Sex counts from 1 while list positions count from 0: Male, 1, selects position 0.
  select(404, r.usPrimarySex - 1);
  select(406, r.usJointSex - 1);
  select(434, r.usMaleAdjust);
  select(437, r.usFemaleAdjust);
  select(439, r.usFracMethod);
  select(441, r.usCompounding);
  select(413, r.usAmountBasis);
  select(418, r.usAdjustBasis);
  select(415, r.usFrequency);
  select(416, r.usAdjustKind);
  select(420, r.usGuarantee);
  select(427, r.usPreBenefit);
  setGuaranteeLevelItem(d, r, s);
}

// The whole screen, in the dialog units a dialog's rectangle is kept in.
void fillScreen(WindowHandle d) {
  const ScreenSize screen = screenSize();
  FontMetrics f;
  windowFontMetrics(d, f);
  // A dialog unit is a quarter of the average character width across and an eighth of the line
  // height down. A screen 640 pixels wide with characters of 8 gives 640 × 4 / 8 = 320. Without
  // usable metrics the pixel size is taken as it is.
  const int across = f.averageCharWidth > 0 ? screen.cx * 4 / f.averageCharWidth : screen.cx;
  const int down = f.lineHeight > 0 ? screen.cy * 8 / f.lineHeight : screen.cy;
  setWindowRect(d, {0, 0, across, down});
}

// Returns false only when the pool has no room for the record. Nothing hangs on the window then,
// which is how loadCvDialog notices the failure.
bool initDialog(WindowHandle d, const CvDialogContext& ctx) {
  const ScreenSize screen = screenSize();
  fillScreen(d);
  auto* r = static_cast<CvDialogData*>(poolTake(ctx, sizeof(CvDialogData)));
  if (!r) return false;
  auto* s = new CvDialogState{};
  s->ctx = ctx;
  setWindowPtr(d, 0, r);
  setWindowPtr(d, kStateWord, s);
  if (ctx.userProfile) {
    const Profile* p = ctx.userProfile;
    s->national = val::nationalFromProfile([p](std::string_view key) { return p->queryString(kNationalApp, key); });
  }
  s->switchEntry = addSwitchEntry(d, cvTitle(ctx.mode));
  bool dayFirst = false;
  if (ctx.profile) {
    // Only the first character counts: D or d puts the day first, and a missing entry leaves the
    // day second.
    char pref = 0;
    if (ctx.profile->queryData("ORVELL", "DatePref", &pref, 1)) dayFirst = pref == 'D' || pref == 'd';
  }
  const std::uint32_t today = ctx.today ? ctx.today : static_cast<std::uint32_t>(hexday(0));
  *r = val::cvStartValues(ctx.mode, today, dayFirst, s->national);
  r->hwndMain = ctx.hwndMain;
  r->hwndCalcManager = ctx.hwndCalcManager;
  r->hwndPacketManager = ctx.hwndPacketManager;
  r->hwndHelp = ctx.hwndHelp;
  r->pPool = ctx.pool;
  r->hmtxPool = reinterpret_cast<std::uintptr_t>(ctx.poolMutex);
  r->fSmallScreen = screen.cx <= 699;
  s->wide = ctx.wideTemplate;
  setAcceleratorTable(d, dialogAccelerators());
  std::size_t n = 0;
  // Keeps the first 87 child windows at most.
  for (WindowHandle c : childrenOf(d))
    if (n < 87) r->ahwndControls[n++] = c;
  for (const Filter& f : kFilters) {
    const WindowHandle c = dialogItem(d, f.id);
    if (!c) continue;
    ControlKind kind;
    // Only entry fields take a limit; other kinds of control with a limit in the table get just
    // the filter.
    if (f.limit && controlKindOf(c, kind) && kind == ControlKind::EntryField)
      sendMessage(c, msg::EntrySetTextLimit, f.limit);
    installFilter(c, f.proc);
  }
  fillLists(d, *r, *s);
  fillTables(d, *r, *s);
  writeStartValues(d, *r, *s);
  applyTexts(d, *r, *s);
  applyVisibility(d, *r, *s);
  // Posted when the record is complete, so loading does not wait for the answer. The message
  // carries the record's own address, which must stay valid until closeDialog has sent
  // UC_CV_CLOSE.
  if (ctx.hwndCalcManager) postMessage(ctx.hwndCalcManager, UM_CV_OPEN, d, mpFromPtr(r));
  setWindowText(d, cvTitle(ctx.mode));
  if (ctx.mode == 0) {
    setDialogItemText(d, 316, "in");
    show(d, 317, false);
  }
  // The focus starts on the interest rate in mode 0, the primary's sex in mode 1, the joint form
  // in mode 2 and the annuity type otherwise.
  const std::uint16_t first = ctx.mode == 0 ? 440 : ctx.mode == 1 ? 404 : ctx.mode == 2 ? 402 : 401;
  setFocus(dialogItem(d, first));
  return true;
}

// A second call finds no record and returns at once.
void closeDialog(WindowHandle d) {
  CvDialogData* r = record(d);
  CvDialogState* s = state(d);
  if (!r || !s) return;
  // The case goes before the record it was opened from.
  if (s->ctx.hwndCalcManager) sendMessage(s->ctx.hwndCalcManager, msg::User, UC_CV_CLOSE, d);
  removeSwitchEntry(s->switchEntry);
  setAcceleratorTable(d, {});
  // A copy, because the pool and the main window are still needed after the state is deleted.
  const CvDialogContext ctx = s->ctx;
  poolGive(ctx, r->pKeyBlock, s->keyBlockSize);
  poolGive(ctx, r, sizeof(CvDialogData));
  // With both words cleared, messages that still arrive, such as those during dismissal, go to the
  // default procedure instead of reading freed memory.
  setWindowWord(d, 0, 0);
  setWindowWord(d, kStateWord, 0);
  delete s;
  if (ctx.hwndMain) {  // a window 0 would be this thread's own queue
    postMessage(ctx.hwndMain, msg::User, UC_CV_CLOSE, d);
    postMessage(ctx.hwndMain, msg::User, UC_DESTROY_WINDOW, d);
  }
  dismissDialog(d, kDidOk);
}

const char* minimizedTitle(std::uint16_t type) {
  return type == 0 ? "Term Certain\nAnnuity Value" : type == 2 ? "Joint Life\nAnnuity Value" : "Single Life\nAnnuity Value";
}

// While fMinimizing is set, AdjustWindowPos does nothing. Without it, the state change below would
// arrive there with minimized still false and send Minimize again.
void minimize(WindowHandle d, CvDialogData& r, CvDialogState& s) {
  r.fMinimizing = 1;
  if (s.ctx.hwndMain) setFocus(s.ctx.hwndMain);
  showWindow(d, false);
  // The minimized dialog becomes a child of the main window; restore hands it back to the desktop.
  if (s.ctx.hwndMain) setParent(d, s.ctx.hwndMain);
  setWindowText(d, minimizedTitle(r.usType));
  setWindowState(d, WindowState::Minimized);
  show(d, 331, false);
  showWindow(d, true);
  s.minimized = true;
  r.fMinimizing = 0;
}

// Undoes minimize under the same flag. The size is computed afresh from the screen, so a former
// position is not kept.
void restore(WindowHandle d, CvDialogData& r, CvDialogState& s) {
  r.fMinimizing = 1;
  showWindow(d, false);
  setParent(d, kDesktop);
  setWindowText(d, cvTitle(r.usMode));
  setWindowState(d, WindowState::Normal);
  fillScreen(d);
  show(d, 331, true);
  showWindow(d, true);
  s.minimized = false;
  r.fMinimizing = 0;
}

}  // namespace

// Null before InitDialog has stored the record and again after closeDialog, so callers have to
// test it.
CvDialogData* record(WindowHandle d) { return windowPtr<CvDialogData>(d, 0); }
CvDialogState* state(WindowHandle d) { return windowPtr<CvDialogState>(d, kStateWord); }

const CvDialogData* cvDialogData(WindowHandle dialog) { return record(dialog); }

WindowHandle loadCvDialog(const CvDialogContext& ctx, std::uint16_t templateId) {
  // The caller's context stays unchanged; mode and width come from the template. The local copy is
  // enough, since initDialog copies it into the state before loadDialog returns.
  CvDialogContext c = ctx;
  c.mode = cvTemplateMode(templateId);
  c.wideTemplate = cvTemplateWide(templateId);
  const WindowHandle d = loadDialog(kDesktop, kDesktop, CvDialogProc, cvTemplate(templateId), &c);
  // A window without a record is one whose initDialog failed. It is destroyed here, and the caller
  // gets 0.
  if (d && !record(d)) {
    destroyWindow(d);
    return 0;
  }
  return d;
}

MResult CvDialogProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    auto* ctx = mpToPtr<const CvDialogContext>(mp2);
    if (ctx) initDialog(d, *ctx);
    return 1;  // the focus is set
  }
  CvDialogData* r = record(d);
  CvDialogState* s = state(d);
  // Covers messages that come before InitDialog and after closing.
  if (!r || !s) return defaultDialogProc(d, m, mp1, mp2);
  switch (m) {
    case msg::Control:
      if (highWord(mp1) == notify::Select) onSelect(d, lowWord(mp1));
      return 0;
    case msg::FocusChange:
      onFocusChange(d, static_cast<WindowHandle>(mp1));
      return defaultDialogProc(d, m, mp1, mp2);
    case msg::Command:
      switch (lowWord(mp1)) {
        case 1: case 2: case kCloseCommand: closeDialog(d); return 0;
        case 736:
          if (s->ctx.hwndCalcManager) postMessage(s->ctx.hwndCalcManager, UM_CV_PRINT, d, 0);
          return 0;
        case 998: {
          // Help depends on the control that has the focus; with no panel for it, or no help
          // window, the dialog beeps.
          const std::uint16_t panel = cvHelpPanel(d, windowId(focusWindow()));
          if (panel && s->ctx.hwndHelp) postMessage(s->ctx.hwndHelp, hm::DisplayHelp, panel, 0);
          else platform::beep(500, 50);
          return 0;
        }
        default: return 0;
      }
    case msg::SysCommand:
      switch (lowWord(mp1)) {
        // Closing from the system menu is posted as command 2, so it takes the same path as the
        // dialog's own buttons.
        case sc::Close: postMessage(d, msg::Command, 2, cmdsrc::Other); return 0;
        case sc::Minimize: minimize(d, *r, *s); return 0;
        case sc::Restore: restore(d, *r, *s); return 0;
        default: return defaultDialogProc(d, m, mp1, mp2);
      }
    // Turns state changes that did not come through SysCommand into the same minimize and restore
    // steps. Comparing with s->minimized lets only real changes through.
    case msg::AdjustWindowPos: {
      const auto* pos = mpToPtr<const WindowPos>(mp1);
      if (!pos || r->fMinimizing) return 0;
      if (pos->state == WindowState::Minimized && !s->minimized) {
        sendMessage(d, msg::SysCommand, sc::Minimize, 0);
      } else if (pos->state == WindowState::Normal && s->minimized) {
        showWindow(d, false);
        // Hidden at once but restored by a posted message, so the position change under way can
        // finish first.
        postMessage(d, msg::SysCommand, sc::Restore, 0);
      }
      return 0;
    }
    case msg::Activate:
      // mp1 is 0 when the dialog loses activation, and the help window is then given no active
      // window.
      if (s->ctx.hwndHelp) postMessage(s->ctx.hwndHelp, hm::SetActiveWindow, mp1 ? d : 0, 0);
      return 0;
    case msg::User:
      // The low word of mp1 tells an error from an update, and the high word is passed on with
      // mp2. Other User messages are ignored.
      if (lowWord(mp1) == UC_CV_ERROR) onError(d, highWord(mp1), mpToPtr<const char>(mp2));
      else if (lowWord(mp1) == UC_CV_UPDATE) onUpdate(d, highWord(mp1), mp2);
      return 0;
    case UM_CV_FIXUP: onFixup(d); return 0;
    default: return defaultDialogProc(d, m, mp1, mp2);
  }
}

}  // namespace orv::cvdialog
