/*
 * Turns menu commands, start-up, status texts and close requests of the desktop main window into
 * dialogs, help requests and posted messages. MainWindowProc keeps the AppContext it gets at
 * creation in window word 0 and fetches it again for later messages; the menu mode, dialog slots
 * and status texts live in that context, so the helpers hold no state of their own. What the
 * procedure does not finish goes on to handleShellMessage and then to the default procedure. The
 * first paint posts the start-up code. Closing only posts UM_BEGIN_SHUTDOWN, which lets the shell
 * wind up tools and managers in order.
 */
#include "shell/main_window.h"

#include <cstring>

#include "housekeeping/dialog/file_tool_dialog.h"
#include "news/connect_dialog.h"
#include "news/forum_select_dialog.h"
#include "news/header_review_dialog.h"
#include "pensiro/calc_messages.h"
#include "pensiro/main_window_messages.h"
#include "pensiro/packet_messages.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/services/process_paths.h"
#include "platform/window.h"
#include "platform/window_paint.h"
#include "decrements/table_commands.h"
#include "shell/about_dialog.h"
#include "shell/config_dialog.h"
#include "shell/main_menus.h"
#include "shell/main_window_core.h"
#include "shell/startup_phase.h"
#include "valuation_dialog/cv_dialog.h"

namespace shell {

using namespace platform;

namespace {

constexpr Color kPaleGrey{204, 204, 204};
constexpr Color kWindowText{0, 0, 0};

bool soupFiles() { return scanEnv("SOUPFILES").has_value(); }

// The pair {1, 8} stands when there is no profile; it equals the default that writeProfileDefaults
// stores at program start.
std::pair<int, int> provState(const AppContext& ctx) {
  std::uint8_t ps[2] = {1, 8};
  if (ctx.profile) ctx.profile->queryData("ORVELL", "ProvState", ps, 2);
  return {ps[0], ps[1]};
}

void paint(AppContext& ctx, WindowHandle w, PaintSurface& s) {
  s.fillRect(s.bounds(), kPaleGrey);
  const int height = s.font().lineHeight;
  for (int i = 0; i < STATUS_LINES; ++i)
    if (ctx.statusLines[i]) s.drawText(4, i * height, ctx.statusLines[i], kWindowText);
  // The flag is cleared before the post, so later repaints cannot begin the start-up again.
  // Posting rather than calling lets this paint finish before start-up work begins.
  if (ctx.firstPaint) {
    ctx.firstPaint = false;
    postMessage(w, msg::User, UC_START_UP, 0);
  }
}

// The province is read from the profile at each switch, so a change made in benefit mode shows up
// here without further work.
void toCorporate(AppContext& ctx, WindowHandle w) {
  const auto [c, p] = provState(ctx);
  setMenu(w, corporateMenu(c, p));
  ctx.corporateMode = true;
  setWindowText(w, kCorporateTitle);
  if (ctx.helpInstance) postMessage(ctx.helpInstance, hm::DisplayHelp, PANEL_CORPORATE, 0);
  // The pointer is read only when the posted message is handled, so the text must outlive this
  // call; a constant array does. The 0 in mp2 is the status line number.
  postMessage(w, UM_STATUS_TEXT, mpFromPtr(kCorporateStatus), 0);
}

void toBenefit(AppContext& ctx, WindowHandle w) {
  setMenu(w, benefitMenu(soupFiles()));
  ctx.corporateMode = false;
  setWindowText(w, MAIN_TITLE);
  postMessage(w, UM_STATUS_TEXT, mpFromPtr(" "), 0);
}

// Reads the province before and after the dialog and rebuilds the government items only on a
// difference. In benefit mode nothing is needed, as toCorporate reads the profile itself.
void userConfiguration(AppContext& ctx, WindowHandle w) {
  const auto before = provState(ctx);
  runConfigurationDialog(ctx, w);
  const auto after = provState(ctx);
  if (ctx.corporateMode && before != after) {
    Menu m = menuOf(w);
    setGovernmentItems(m, after.first, after.second);
    setMenu(w, m);
  }
}

// A tool dialog exists at most once: a second command brings it forward. Opening one is
// the tool's own business.
void toolDialog(AppContext& ctx, int slot) {
  // An empty slot is left alone; the caller opens the dialog in that case.
  const WindowHandle d = ctx.toolDialogs[slot];
  if (!d) return;
  if (windowState(d) == WindowState::Minimized) setWindowState(d, WindowState::Normal);
  setActiveWindow(d);
  setFocus(d);
}

// The file tools: one dialog per search kind; the restore goes through the dialog, which
// refuses it while its searches run.
void fileToolDialog(AppContext& ctx, WindowHandle w, int kind) {
  if (const WindowHandle d = ctx.toolDialogs[kind]) {
    if (windowState(d) == WindowState::Minimized) postMessage(d, msg::SysCommand, sc::Restore, 0);
    setFocus(d);
    return;
  }
  // The number kind is both the slot index and the SearchKind value, so slots 0 to 2 must stay in
  // step with that enum and with the slots userCode empties on the closed codes.
  ctx.toolDialogs[kind] = housekeeping::openFileToolDialog(ctx, w, static_cast<housekeeping::SearchKind>(kind));
}

// Without a help instance the request is dropped silently, so callers need no check.
void help(AppContext& ctx, MsgId request, MParam mp1 = 0) {
  if (ctx.helpInstance) sendMessage(ctx.helpInstance, request, mp1, 0);
}

void command(AppContext& ctx, WindowHandle w, std::uint16_t id) {
  switch (id) {
    // One command toggles the mode: in corporate mode it goes back to benefit, otherwise it posts
    // the command for the other direction.
    case cmd::BenefitMode:
      if (ctx.corporateMode) toBenefit(ctx, w);
      else postMessage(w, msg::Command, cmd::CorporateMode, cmdsrc::Other);
      return;
    case cmd::CorporateMode: toCorporate(ctx, w); return;
    case cmd::UserConfiguration: userConfiguration(ctx, w); return;
    case cmd::ExitProgram: postMessage(w, UM_BEGIN_SHUTDOWN, 0, 0); return;
    case cmd::InspectTables: decrements::inspectTableCommand(ctx, w); return;
    case cmd::PrintTables: decrements::printTablesCommand(ctx, w); return;
    // kModeChoose (999) matches none of the modes 0 to 2, so cvTemplateFor falls to its default
    // templates.
    case cmd::CommutedValues: openCommutedValueDialog(ctx, w, kModeChoose); return;
    case cmd::TermCertain: openCommutedValueDialog(ctx, w, 0); return;
    case cmd::SingleLife: openCommutedValueDialog(ctx, w, 1); return;
    case cmd::JointLife: openCommutedValueDialog(ctx, w, 2); return;
    case cmd::TemporaryFiles: fileToolDialog(ctx, w, 0); return;
    case cmd::BackupFiles: fileToolDialog(ctx, w, 1); return;
    case cmd::DuplicateFiles: fileToolDialog(ctx, w, 2); return;
    case cmd::ConnectTime:  // a new dialog keeps the focus its option button took
      if (ctx.toolDialogs[3]) toolDialog(ctx, 3);
      else ctx.toolDialogs[3] = news::openConnectDialog(ctx);
      return;
    case cmd::NewsArticles:
      // Without SOUPFILES the command becomes MessageAreas. With it, the Disk manager gets the
      // import request along with this window's handle; while that manager is not registered,
      // nothing happens.
      if (!soupFiles()) postMessage(w, msg::Command, cmd::MessageAreas, cmdsrc::Other);
      else if (const WindowHandle disk = ctx.manager(Manager::Disk)) postMessage(disk, msg::User, UC_IMPORT_SOUP, w);
      return;
    case cmd::MessageAreas: news::forumCommand(ctx, w); return;
    case cmd::NewsHeaders: news::runHeaderReview(ctx); return;
    case cmd::HelpIndex: help(ctx, hm::HelpIndex); return;
    case cmd::GeneralHelp: help(ctx, hm::DisplayHelp, PANEL_GENERAL); return;
    case cmd::UsingHelp: help(ctx, hm::HelpForHelp); return;
    case cmd::KeysHelp:
      help(ctx, hm::SetActiveWindow, w);  // the command came from here: this window is the active one
      help(ctx, hm::KeysHelp);
      return;
    case cmd::About: runAboutDialog(ctx, w); return;
    default: return;  // the outline's items, and the tools still to come
  }
}

// Destroys only a handle that is found in a slot. Zero, an unknown handle or a second close
// request for the same dialog therefore has no effect.
void freeCvSlot(AppContext& ctx, WindowHandle dialog) {
  for (WindowHandle& d : ctx.cvDialogs) {
    if (d && d == dialog) {
      destroyWindow(d);
      d = 0;
    }
  }
}

// True means the code is dealt with; false lets the same message go on to handleShellMessage.
bool userCode(AppContext& ctx, WindowHandle w, MParam mp1, MParam mp2) {
  switch (lowWord(mp1)) {
    case UC_REMOVE_MENU_ITEM: {
      Menu m = menuOf(w);
      if (removeMenuItem(m, lowWord(mp2))) setMenu(w, m);
      return true;
    }
    case UC_START_UP: beginStartUp(ctx, w); return true;
    case UC_CV_CLOSE: freeCvSlot(ctx, mp2); return true;
    case UC_DESTROY_WINDOW:
      // The main window itself is refused here; it is destroyed by runProgram after the manager
      // threads have ended.
      if (mp2 && mp2 != w) destroyWindow(mp2);
      return true;
    case UC_TEMP_TOOL_CLOSED:
    case UC_BACKUP_TOOL_CLOSED:
    case UC_DUP_TOOL_CLOSED:
    case UC_CONNECT_TOOL_CLOSED: {
      // Each closed code maps to the slot its dialog was stored in, the connect dialog being 3.
      // Emptying the slot lets the next command open a new dialog instead of addressing a
      // destroyed one.
      const int slot = lowWord(mp1) == UC_TEMP_TOOL_CLOSED     ? 0
                       : lowWord(mp1) == UC_BACKUP_TOOL_CLOSED ? 1
                       : lowWord(mp1) == UC_DUP_TOOL_CLOSED    ? 2
                                                               : 3;
      if (ctx.toolDialogs[slot]) destroyWindow(ctx.toolDialogs[slot]);
      ctx.toolDialogs[slot] = 0;
      return true;
    }
    case UC_DATA_LOADED: checkShippedTables(ctx, w); return false;  // the shell notes it too
    case UC_ENTRY_HELP:
      // The help panel number travels in the high word of mp1, beside the code in the low word.
      if (ctx.helpInstance) postMessage(ctx.helpInstance, hm::DisplayHelp, highWord(mp1), 0);
      return true;
    default: return false;
  }
}

}  // namespace

std::string statusLine(const AppContext& ctx, int line) {
  if (line < 0 || line >= STATUS_LINES || !ctx.statusLines[line]) return {};
  return ctx.statusLines[line];
}

// Replaces one line with a pool copy of text; null clears it. False means only that the line
// number is out of range.
bool setStatusLine(AppContext& ctx, WindowHandle main, int line, const char* text) {
  if (line < 0 || line >= STATUS_LINES) return false;
  std::size_t size = 0;
  // The copy is made before the old block is freed, so text may point to the line being replaced.
  char* copy = text ? poolString(ctx, text, &size) : nullptr;
  poolFree(ctx, ctx.statusLines[line], ctx.statusLineSizes[line]);
  ctx.statusLines[line] = copy;
  // The size is kept beside the pointer because poolFree needs both.
  ctx.statusLineSizes[line] = copy ? size : 0;
  invalidateWindow(main);
  return true;
}

// The limit is exclusive: mode 1 gives 9212 at 700 pixels and 9211 at 701. A mode other than 0 to
// 2 gets 9210 or 9202.
std::uint16_t cvTemplateFor(std::uint16_t mode, int screenWidth) {
  const bool small = screenWidth < 701;
  switch (mode) {
    case 0: return small ? 9214 : 9213;
    case 1: return small ? 9212 : 9211;
    case 2: return small ? 9216 : 9215;
    default: return small ? 9210 : 9202;
  }
}

WindowHandle openCommutedValueDialog(AppContext& ctx, WindowHandle main, std::uint16_t mode) {
  // Must be set before the dialog is loaded, since loadCommutedValueDialog takes the mode from the
  // context.
  ctx.mode = mode;
  for (WindowHandle& slot : ctx.cvDialogs) {
    if (slot) continue;
    const std::uint16_t templ = cvTemplateFor(mode, screenSize().cx);
    const WindowHandle d = ctx.openCvDialog ? ctx.openCvDialog(ctx, templ) : loadCommutedValueDialog(ctx, templ);
    // The slot is taken only when a dialog was made. A failure leaves it free and returns 0 at
    // once; the box below is for the case that all slots are in use.
    if (d) {
      slot = d;
      showWindow(d, true);
    }
    return d;
  }
  if (ctx.boxes) ErrBox(*ctx.boxes, main, kCvFullTitle, kCvFullText);
  return 0;
}

// Copies into the dialog's own context what it needs from the shell. Manager handles are taken as
// they stand now, so one not yet registered is passed as it is then; without a clock, today is 0.
WindowHandle loadCommutedValueDialog(AppContext& ctx, std::uint16_t templateId) {
  orv::cvdialog::CvDialogContext c;
  c.mode = ctx.mode;
  c.pool = ctx.pool;
  c.poolMutex = ctx.poolMutex;
  c.hwndMain = ctx.hwndMain;
  c.hwndCalcManager = ctx.manager(Manager::Calc);
  c.hwndPacketManager = ctx.manager(Manager::Packet);
  c.hwndHelp = ctx.helpInstance;
  c.profile = ctx.profile;
  c.userProfile = ctx.userProfile;
  c.today = ctx.clock ? ctx.clock->today() : 0;
  if (ctx.boxes) {
    // The callbacks capture the box pointer by value, not ctx, so the boxes object has to live as
    // long as they can be called.
    MessageBoxes* boxes = ctx.boxes;
    c.errorBox = [boxes](WindowHandle owner, const std::string& t, const std::string& x) { ErrBox(*boxes, owner, t, x); };
    c.infoBox = [boxes](WindowHandle owner, const std::string& t, const std::string& x) { InfoBox(*boxes, owner, t, x); };
  }
  return orv::cvdialog::loadCvDialog(c, templateId);
}

MResult MainWindowProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Create) {
    auto* ctx = mpToPtr<AppContext>(mp1);
    // Everything after creation depends on this word; while it is null, messages get default
    // handling only.
    setWindowWord(w, 0, mp1);
    if (ctx) {
      ctx->firstPaint = true;
      ctx->corporateMode = false;
    }
    setAcceleratorTable(w, mainAccelerators());
    setMenu(w, benefitMenu(soupFiles()));
    return 0;
  }
  auto* ctx = windowPtr<AppContext>(w, 0);
  if (!ctx) return defaultWindowProc(w, m, mp1, mp2);
  switch (m) {
    case msg::Paint:
      if (auto* s = mpToPtr<PaintSurface>(mp1)) paint(*ctx, w, *s);
      return 0;
    case msg::Command:
      command(*ctx, w, lowWord(mp1));
      return 0;
    case msg::SysCommand:
      if (lowWord(mp1) == sc::Close) {
        // Carries 0 in mp2, an ordinary end; runProgram resumes a system shutdown only for a
        // carried 1.
        postMessage(w, UM_BEGIN_SHUTDOWN, 0, 0);
        return 0;
      }
      break;
    case msg::Close:
      postMessage(w, UM_BEGIN_SHUTDOWN, 0, 0);
      return 0;
    case msg::Timer:
      if (lowWord(mp1) == kStartupTimer) {
        endStartupScreen(*ctx, w);
        return 0;
      }
      break;
    case msg::Activate:
      if (ctx->helpInstance) postMessage(ctx->helpInstance, hm::SetActiveWindow, mp1 ? w : 0, 0);
      break;
    case hm::QueryKeysHelp:
      return PANEL_KEYS;
    case UM_STATUS_TEXT:
      setStatusLine(*ctx, w, static_cast<int>(lowWord(mp2)), mpToPtr<const char>(mp1));
      return 0;
    // Unlike UM_STATUS_TEXT, which copies, this takes over the sender's block. It must come from
    // the pool and be exactly strlen + 1 bytes, as that is the size it is freed with.
    case UM_STATUS_LINE: {
      char* text = mpToPtr<char>(mp1);
      const int line = static_cast<int>(lowWord(mp2));
      if (line >= STATUS_LINES) {
        // A line number too high still frees the block, because the sender has already given it
        // up.
        if (text) poolFree(*ctx, text, std::strlen(text) + 1);
        return 0;
      }
      poolFree(*ctx, ctx->statusLines[line], ctx->statusLineSizes[line]);
      ctx->statusLines[line] = text;
      ctx->statusLineSizes[line] = text ? std::strlen(text) + 1 : 0;
      invalidateWindow(w);
      return 0;
    }
    case msg::User:
      if (userCode(*ctx, w, mp1, mp2)) return 0;
      break;
    default:
      break;
  }
  MResult r = 0;
  if (handleShellMessage(*ctx, w, m, mp1, mp2, &r)) return r;
  return defaultWindowProc(w, m, mp1, mp2);
}

}  // namespace shell
