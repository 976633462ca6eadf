/*
 * Three entry points, called at different moments of the start, work on one AppContext.
 * beginStartUp puts up the startup window, starts the timer that limits its time and then starts
 * the Packet Manager. endStartupScreen stops that timer, destroys the window and reports on the
 * processor, with a counter in the profile deciding whether a box appears. checkShippedTables
 * fetches two tables through the Packet Manager, compares their checksums and asks the main window
 * to shut down unless both match.
 */
#include "shell/startup_phase.h"

#include <cmath>

#include "datafile/table_checksums.h"
#include "pensiro/main_window_messages.h"
#include "pensiro/packet_messages.h"
#include "platform/message_queue.h"
#include "platform/services/beep.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "platform/window_paint.h"
#include "shell/main_window.h"
#include "shell/main_window_core.h"

namespace shell {

using namespace platform;

const char kDefectText[] =
    "The floating-point unit of this computer divides some numbers wrongly. Orvello checks its results, "
    "but other programs may not: ask the maker of the computer for a corrected processor.";
const char kNoCoprocessorText[] =
    "This computer has no numeric co-processor. Orvello runs without one, but its valuations will be slower.";

namespace {

constexpr char kApp[] = "ORVELL";
constexpr Color kLightGrey{211, 211, 211};
constexpr Color kText{0, 0, 0};

MResult StartupProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Paint) {
    if (auto* s = mpToPtr<PaintSurface>(mp1)) {
      const Rect b = s->bounds();
      s->fillRect(b, kLightGrey);
      const FontMetrics f = s->font();
      const std::string title = windowText(w);
      // The width is an estimate, characters times average width, so the centring is approximate;
      // the max with 0 below keeps the start of a too wide title in view.
      const int width = static_cast<int>(title.size()) * f.averageCharWidth;
      s->drawText(std::max(0, (b.cx - width) / 2), std::max(0, (b.cy - f.lineHeight) / 2), title, kText);
    }
    return 0;
  }
  return defaultWindowProc(w, m, mp1, mp2);
}

WindowHandle loadStartupScreen(WindowHandle main) {
  registerClass(kStartupClass, StartupProc, 0, 1);
  const ScreenSize screen = screenSize();
  // Capping the size at the screen keeps the origin from going negative. On a 640 by 480 screen
  // the window is 520 by 150 at (60, 165).
  const int cx = std::min(520, screen.cx), cy = std::min(150, screen.cy);
  WindowSpec spec;
  spec.parent = kDesktop;
  spec.owner = main;
  spec.className = kStartupClass;
  spec.text = MAIN_TITLE;
  spec.rect = Rect{(screen.cx - cx) / 2, (screen.cy - cy) / 2, cx, cy};
  return createWindow(spec);
}

// The 1,000-byte rate buffer of the check; false when the request failed.
bool fetchRates(AppContext& ctx, const char* key, double* rates) {
  const WindowHandle pm = ctx.manager(Manager::Packet);
  // The same buffer carries the request out and the rates back, so it must be packed again before
  // each fetch.
  PackRateRequest(rates, 0, RATE_COLUMN_Q);
  char k[16] = {};
  std::snprintf(k, sizeof k, "%s", key);
  // Sent, not posted: the key sits in a local array that must live until the manager has answered.
  // Without a manager window the result is false.
  return pm && sendMessage(pm, UM_GET_RATES, mpFromPtr(k), mpFromPtr(rates)) == 0;
}

bool matches(const double* rates, const std::array<std::int32_t, 3>& expected) {
  const datafile::TableCheckSums got = datafile::tableCheckSums(rates);
  return got[0] == expected[0] && got[1] == expected[1] && got[2] == expected[2];
}

}  // namespace

void beginStartUp(AppContext& ctx, WindowHandle main) {
  if (ctx.startupRan) return;
  ctx.startupRan = true;
  ctx.startupScreen = loadStartupScreen(main);
  if (ctx.startupScreen) {
    showWindow(ctx.startupScreen, true);  // shown, but the main window keeps the focus
    startTimer(main, kStartupTimer, ctx.startupScreenMs);
  } else if (ctx.boxes) {
    ErrBox(*ctx.boxes, main, kStartupTitle, kStartupFailed);
  }
  startPacketManager(ctx);
}

int bumpWarningCounter(Profile* profile, const char* key) {
  // A missing entry leaves 99, so next is 100, wraps to 0 and the box shows on the first start.
  // After that the counter runs 1 to 10 and wraps again, which shows the box on every 11th start.
  // Without a profile the result is 0 each time.
  std::uint8_t counter = 99;
  if (profile) profile->queryData(kApp, key, &counter, 1);
  int next = counter + 1;
  if (next > 10) next = 0;
  const std::uint8_t out = static_cast<std::uint8_t>(next);
  if (profile) profile->writeData(kApp, key, &out, 1);
  return next;
}

void endStartupScreen(AppContext& ctx, WindowHandle main) {
  stopTimer(main, kStartupTimer);
  // A timer message that arrives after the screen is gone stops here, so the processor checks are
  // not repeated.
  if (!ctx.startupScreen) return;
  showWindow(ctx.startupScreen, false);
  destroyWindow(ctx.startupScreen);
  ctx.startupScreen = 0;

  int line = 0;
  if (ctx.defectiveDivision && ctx.defectiveDivision()) {
    if (bumpWarningCounter(ctx.profile, "CrippleChip") == 0 && ctx.boxes)
      ErrBox(*ctx.boxes, main, kDefectTitle, kDefectText);
    sendMessage(main, UM_STATUS_TEXT, mpFromPtr(kDefectTitle), 0);
    line = 1;
  }
  if (ctx.coprocessorPresent && !ctx.coprocessorPresent()) {
    if (bumpWarningCounter(ctx.profile, "NumericalChip") == 0 && ctx.boxes)
      InfoBox(*ctx.boxes, main, kNoCoprocessorTitle, kNoCoprocessorText);
    sendMessage(main, UM_STATUS_TEXT, mpFromPtr(kNoCoprocessorTitle), static_cast<MParam>(line));
  }
}

void checkShippedTables(AppContext& ctx, WindowHandle main) {
  auto* rates = static_cast<double*>(poolAllocate(ctx, 125 * sizeof(double)));
  // Stays false on a failed allocation, a failed request or a mismatch, so these share one way
  // out. Both tables use the one buffer, so the first must be compared before the second is
  // fetched.
  bool ok = false;
  if (rates) {
    if (!fetchRates(ctx, "CAN82M", rates)) {
      beep(600, 2500);
    } else if (matches(rates, ctx.can82mSums)) {
      ok = fetchRates(ctx, "CAN82F", rates) && matches(rates, ctx.can82fSums);
    }
    poolFree(ctx, rates, 125 * sizeof(double));
  }
  if (ok) return;
  if (ctx.boxes) ErrBox(*ctx.boxes, main, kInvalidDataTitle, kInvalidDataText);
  // Posted, so this handler returns before the shutdown begins.
  postMessage(main, UM_BEGIN_SHUTDOWN, main, 0);
}

}  // namespace shell
