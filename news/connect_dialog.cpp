#include "news/connect_dialog.h"

#include <cstring>
#include <new>

#include "news/connect_data.h"
#include "news/disk_messages.h"
#include "pensiro/main_window_messages.h"
#include "pensiro/print_messages.h"
#include "platform/help.h"
#include "platform/message_queue.h"

namespace news {

using namespace platform;

namespace {

constexpr char kApp[] = "ORVELL";
constexpr char kKey[] = "Internet";
constexpr std::uint16_t kFirstOption = 719, kLastOption = 722;

ControlTemplate control(std::uint16_t id, ControlKind kind, const char* text, Rect r, std::uint32_t style = ws::Visible) {
  ControlTemplate c;
  c.id = id;
  c.kind = kind;
  c.text = text;
  c.rect = r;
  c.style = style;
  return c;
}

CONNECTDATA* recordOf(WindowHandle d) { return windowPtr<CONNECTDATA>(d, 0); }

void showRows(WindowHandle d, const CONNECTDATA& r) {
  const WindowHandle list = dialogItem(d, kConnectList);
  sendMessage(list, msg::ListDeleteAll);
  for (std::uint16_t i = 0; i < r.cMonths; ++i) insertItem(list, rowText(r.months[i], static_cast<Rounding>(r.usOption)));
}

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
  if (ctx.profile && ctx.profile->queryData(kApp, kKey, option, 2) == std::optional<std::size_t>(2))
    r->usOption = static_cast<std::uint16_t>(option[0] | option[1] << 8);
  else if (ctx.profile) {
    const std::uint8_t def[2] = {721 & 0xFF, 721 >> 8};
    ctx.profile->writeData(kApp, kKey, def, 2);
  }
  if (r->usOption < kFirstOption || r->usOption > kLastOption) r->usOption = 721;
  setWindowPtr(d, 0, r);
  setWindowFont(dialogItem(d, kConnectList), "10.System Monospaced");
  const ScreenSize screen = screenSize();
  Rect rc = windowRect(d);
  rc.x = (screen.cx - rc.cx) / 2;
  rc.y = (screen.cy - rc.cy) / 2;
  setWindowRect(d, rc);
  showWindow(d, true);
  if (r->hwndDiskManager) postMessage(r->hwndDiskManager, msg::User, UC_CONNECT_LOG, d);
  sendDialogItemMessage(d, r->usOption, msg::ButtonSetCheck, 1);
  setFocus(dialogItem(d, r->usOption));
}

void close(WindowHandle d) {
  CONNECTDATA* r = recordOf(d);
  if (!r) return;
  shell::AppContext& ctx = *r->ctx;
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
        r->usOption = id;
        showRows(d, *r);
      }
      return 0;
    }
    case msg::Command: {
      CONNECTDATA* r = recordOf(d);
      switch (lowWord(mp1)) {
        case kConnectPrint:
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
    default:
      return defaultDialogProc(d, m, mp1, mp2);
  }
}

}  // namespace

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
  if (d && !recordOf(d)) {
    destroyWindow(d);
    return 0;
  }
  return d;
}

}  // namespace news
