/*
 * Shows the months of the connect log in a modeless dialog and redraws their times whenever
 * another rounding is chosen. openConnectDialog loads the window; during InitDialog a pool record
 * is made, tied to the window and used by the later handlers. The Disk Manager is then asked for
 * the totals and sends them back month by month, and the record keeps a copy, so a new rounding
 * needs no second reading of the log. Closing saves the option, frees the record and leaves the
 * hidden window to the main window.
 */
#include "news/connect_dialog.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "news/connect_data.h"
#include "news/dialog_controls.h"
#include "news/disk_messages.h"
#include "pensiro/main_window_messages.h"
#include "pensiro/print_messages.h"
#include "platform/font_info.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/window_input.h"
#include "platform/window_list.h"

namespace news {

using namespace platform;

namespace {

constexpr char kApp[] = "ORVELL";
constexpr char kKey[] = "Internet";
constexpr std::uint16_t kFirstOption = 719, kLastOption = 722;

// Null before initialise has stored the record and again once close has freed it, so handlers test
// it before use.
CONNECTDATA* recordOf(WindowHandle d) { return windowPtr<CONNECTDATA>(d, 0); }

// Rebuilds the list from the stored months, so the log isn't read again; the old rows go first or
// they would stay above the new ones.
void showRows(WindowHandle d, const CONNECTDATA& r) {
  const WindowHandle list = dialogItem(d, kConnectList);
  sendMessage(list, msg::ListDeleteAll);
  for (std::uint16_t i = 0; i < r.cMonths; ++i) insertItem(list, rowText(r.months[i], static_cast<Rounding>(r.usOption)));
}

// The dialog as a desktop tool: accelerators, task list entry, minimised inside the main
// window and restored centred on the screen.

AcceleratorTable connectAccelerators() { return dialogKeyTable(kConnectHelp, kDidOk, kDidCancel); }

// Moves the window and keeps its size: x and y come from the record, width and height from the
// present rectangle.
void placeAtRestorePosition(WindowHandle d, const CONNECTDATA& r) {
  Rect rc = windowRect(d);
  rc.x = r.xRestore;
  rc.y = r.yRestore;
  setWindowRect(d, rc);
}

void setUpTool(WindowHandle d, CONNECTDATA& r) {
  FontMetrics f;
  windowFontMetrics(d, f);
  const ScreenSize screen = screenSize();
  const Rect rc = windowRect(d);
  // A dialog unit is a quarter of the average character width across and an eighth of the line
  // height down. A screen 1024 wide with 8-wide characters gives 512 units, so a dialog of 300
  // starts at (512 - 300) / 2 = 106. The max keeps a zero metric from dividing by zero.
  r.xRestore = (screen.cx * 4 / std::max<int>(1, f.averageCharWidth) - rc.cx) / 2;
  r.yRestore = (screen.cy * 8 / std::max<int>(1, f.lineHeight) - rc.cy) / 2;
  placeAtRestorePosition(d, r);
  // There are no pointer resources here: the minimised dialog shows as the view draws it.
  r.hSwitch = addSwitchEntry(d, "Internet Connect Time");
  setAcceleratorTable(d, connectAccelerators());
}

// Needs the record, so close calls it before freeing. Clearing hSwitch keeps the entry from being
// removed twice.
void tearDownTool(WindowHandle d, CONNECTDATA& r) {
  if (r.hSwitch) removeSwitchEntry(r.hSwitch);
  r.hSwitch = 0;
  setAcceleratorTable(d, {});
}

// Hidden while its parent and state change, then shown again inside the main window. fInTransition
// stays 1 throughout, so state messages arriving meanwhile don't start a second minimise or
// restore.
void minimise(WindowHandle d, CONNECTDATA& r) {
  r.fInTransition = 1;
  if (r.hwndMain) setFocus(r.hwndMain);
  showWindow(d, false);
  if (r.hwndMain) setParent(d, r.hwndMain);
  setWindowState(d, WindowState::Minimized);
  showWindow(d, true);
  r.fInTransition = 0;
}

// Reverses minimise: the desktop becomes the parent again before the position is set, since the
// stored coordinates are meant for the screen. The focus goes to the chosen radio button, whose
// identifier is usOption itself.
void restore(WindowHandle d, CONNECTDATA& r) {
  r.fInTransition = 1;
  showWindow(d, false);
  setParent(d, kDesktop);
  setWindowState(d, WindowState::Normal);
  placeAtRestorePosition(d, r);
  showWindow(d, true);
  setActiveWindow(d);
  setFocus(dialogItem(d, r.usOption));
  r.fInTransition = 0;
}

// A change the user or the task list makes to the window's state: carried out as the
// dialog's own minimise or restore.
void stateChanging(WindowHandle d, CONNECTDATA& r, const WindowPos* pos) {
  if (!pos || r.fInTransition) return;
  const bool minimised = windowState(d) == WindowState::Minimized;
  if (pos->state == WindowState::Minimized && !minimised) {
    minimise(d, r);
  } else if (pos->state == WindowState::Normal && minimised) {
    // Hidden at once and restored through a posted command, so restore runs after this message has
    // been answered, not in the middle of the change.
    showWindow(d, false);
    postMessage(d, msg::SysCommand, sc::Restore, 0);
  }
}

// Without a pool block the window gets no record, which openConnectDialog takes as failure. The
// record is stored before the Disk Manager is asked for the totals, because its answers are
// dropped while there is none.
void initialise(WindowHandle d, shell::AppContext& ctx) {
  void* block = shell::poolAllocate(ctx, sizeof(CONNECTDATA));
  if (!block) return;
  auto* r = new (block) CONNECTDATA;
  r->ctx = &ctx;
  r->hwndMain = ctx.hwndMain;
  r->hwndHelp = ctx.helpInstance;
  r->hwndDiskManager = ctx.manager(shell::Manager::Disk);
  r->hwndPrintManager = ctx.manager(shell::Manager::Print);
  std::uint8_t option[2] = {};
  // The option is two bytes, low byte first: 721 is stored as 209 and 2, and 209 + 2 * 256 gives
  // 721 back. An entry of another length, or none, is replaced by that default.
  if (ctx.profile && ctx.profile->queryData(kApp, kKey, option, 2) == std::optional<std::size_t>(2))
    r->usOption = static_cast<std::uint16_t>(option[0] | option[1] << 8);
  else if (ctx.profile) {
    const std::uint8_t def[2] = {721 & 0xFF, 721 >> 8};
    ctx.profile->writeData(kApp, kKey, def, 2);
  }
  // A stored number outside the four buttons would match no control to check or focus, so it
  // becomes 721.
  if (r->usOption < kFirstOption || r->usOption > kLastOption) r->usOption = 721;
  setWindowPtr(d, 0, r);
  setWindowFont(dialogItem(d, kConnectList), "10.System Monospaced");
  setUpTool(d, *r);
  showWindow(d, true);
  if (r->hwndDiskManager) postMessage(r->hwndDiskManager, msg::User, UC_CONNECT_LOG, d);
  sendDialogItemMessage(d, r->usOption, msg::ButtonSetCheck, 1);
  setFocus(dialogItem(d, r->usOption));
}

// OK, Esc and Close all end here; a second call finds no record and returns. The window's pointer
// is cleared before the block is freed, so late messages can't reach freed memory. ctx is taken
// out first because it's still needed for the freeing.
void close(WindowHandle d) {
  CONNECTDATA* r = recordOf(d);
  if (!r) return;
  shell::AppContext& ctx = *r->ctx;
  tearDownTool(d, *r);
  postMessage(r->hwndMain, msg::User, UC_CONNECT_TOOL_CLOSED, 0);
  if (ctx.profile) {
    const std::uint8_t option[2] = {static_cast<std::uint8_t>(r->usOption & 0xFF), static_cast<std::uint8_t>(r->usOption >> 8)};
    ctx.profile->writeData(kApp, kKey, option, 2);
  }
  setWindowPtr(d, 0, static_cast<CONNECTDATA*>(nullptr));
  shell::poolFree(ctx, r, sizeof(CONNECTDATA));
  showWindow(d, false);
}

MResult ConnectDialogProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  switch (m) {
    case msg::InitDialog:
      initialise(d, *mpToPtr<shell::AppContext>(mp2));
      return 1;
    case msg::User: {
      CONNECTDATA* r = recordOf(d);
      if (!r) return 0;
      const WindowHandle list = dialogItem(d, kConnectList);
      switch (lowWord(mp1)) {
        case UC_MONTH_SUMMARY:
          if (mp2 && r->cMonths < kMaxMonths) {
            // Copied, because the sender's summary lives only as long as the sent message. Months
            // beyond the 60th are ignored.
            r->months[r->cMonths] = *mpToPtr<const MonthSummary>(mp2);
            insertItem(list, rowText(r->months[r->cMonths++], static_cast<Rounding>(r->usOption)));
          }
          return 1;
        case UC_LOG_MISSING: insertItem(list, kLogMissing); return 0;
        case UC_LOG_EMPTY: insertItem(list, kLogEmpty); return 0;
        default: return 0;
      }
    }
    case msg::Control: {
      CONNECTDATA* r = recordOf(d);
      const std::uint16_t id = lowWord(mp1);
      if (r && id >= kFirstOption && id <= kLastOption &&
          (highWord(mp1) == notify::Clicked || highWord(mp1) == notify::Enter)) {
        // The button's identifier doubles as the Rounding value, so it's stored as it is.
        r->usOption = id;
        showRows(d, *r);
      }
      return 0;
    }
    case msg::Command: {
      CONNECTDATA* r = recordOf(d);
      switch (lowWord(mp1)) {
        case kConnectPrint:
          // Sent and not posted: the Print Manager gets a pointer to the live record, which close
          // could free before a posted message was read.
          if (r && r->hwndPrintManager) sendMessage(r->hwndPrintManager, msg::User, PRINT_INTERNET_SUMMARY, mpFromPtr(r));
          return 0;
        case kConnectHelp:
          if (r && r->hwndHelp) sendMessage(r->hwndHelp, hm::DisplayHelp, kConnectHelpPanel, 0);
          return 0;
        default:  // OK, Esc
          close(d);
          return 0;
      }
    }
    case msg::Close:
      close(d);
      return 0;
    case msg::SysCommand: {
      CONNECTDATA* r = recordOf(d);
      if (!r) break;
      switch (lowWord(mp1)) {
        // During a transition the command is swallowed, not passed on to the default handling.
        case sc::Minimize: if (!r->fInTransition) minimise(d, *r); return 0;
        case sc::Restore: if (!r->fInTransition) restore(d, *r); return 0;
        default: break;
      }
      break;
    }
    case msg::AdjustWindowPos:
      if (CONNECTDATA* r = recordOf(d)) stateChanging(d, *r, mpToPtr<const WindowPos>(mp1));
      return 0;
    case msg::Activate:
      if (CONNECTDATA* r = recordOf(d); r && r->hwndHelp) postMessage(r->hwndHelp, hm::SetActiveWindow, mp1 ? d : 0, 0);
      break;
    default:
      break;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

}  // namespace

// The radio buttons' identifiers must stay equal to the Rounding values and within kFirstOption to
// kLastOption. None is checked here; initialise checks the one from the profile.
DialogTemplate connectDialogTemplate() {
  DialogTemplate t;
  t.id = kConnectDialogId;
  t.title = "Analysis of Internet Connect Log ";
  t.rect = {0, 0, 300, 200};
  const std::uint32_t radio = ws::Visible | cs::AutoCheck;
  t.controls = {
      control(0, ControlKind::GroupBox, "Reporting Options", {8, 4, 284, 62}),
      control(719, ControlKind::RadioButton, "Exact Time of Each Session Accumulated", {16, 14, 268, 10}, radio),
      control(720, ControlKind::RadioButton, "Each Session Rounded to Nearest Minute", {16, 26, 268, 10}, radio),
      control(721, ControlKind::RadioButton, "Each Session Rounded to Next Higher Decimal Hour", {16, 38, 268, 10}, radio),
      control(722, ControlKind::RadioButton, "Each Session Rounded to Next Higher Minute", {16, 50, 268, 10}, radio),
      control(0, ControlKind::Static, "Month", {8, 70, 50, 8}),
      control(0, ControlKind::Static, "# Connects", {60, 70, 60, 8}),
      control(0, ControlKind::Static, "Connect Time", {124, 70, 70, 8}),
      control(0, ControlKind::Static, "Open Connections", {200, 70, 92, 8}),
      control(kConnectList, ControlKind::ListBox, "", {8, 80, 284, 96}),
      control(kDidOk, ControlKind::PushButton, "OK", {8, 182, 60, 14}, ws::Visible | cs::DefaultButton),
      control(kConnectPrint, ControlKind::PushButton, "Print", {76, 182, 60, 14}),
      control(kConnectHelp, ControlKind::PushButton, "Help", {144, 182, 60, 14}),
  };
  return t;
}

WindowHandle openConnectDialog(shell::AppContext& ctx) {
  const WindowHandle d = loadDialog(kDesktop, ctx.hwndMain, ConnectDialogProc, connectDialogTemplate(), &ctx);
  // A window without a record couldn't answer its buttons, so it's destroyed and the caller gets
  // 0.
  if (d && !recordOf(d)) {
    destroyWindow(d);
    return 0;
  }
  return d;
}

}  // namespace news
