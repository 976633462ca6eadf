/*
 * Brings the main window up at start and takes its surroundings down at the end. `setUpFrame`
 * restores the saved position or falls back to a default, shows the frame, and then creates the
 * help instance and hook if asked; `tearDownFrame` saves the position and undoes the rest.
 * FrameParts carries what must be released from one to the other, while the help handles live in
 * the AppContext, where 0 means no help.
 */
#include "shell/frame_setup.h"

#include "pensiro/main_window_messages.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "shell/main_program.h"

namespace shell {

using namespace platform;

namespace {

constexpr char kApp[] = "ORVELL";

// Stores the low byte first whatever the machine's byte order: 0x0803 becomes 03 08 00 00. `get32`
// reads the same order.
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

constexpr std::uint32_t kPosSize = 0x0001, kPosMove = 0x0002, kPosMaximize = 0x0800;

}  // namespace

// Builds the 36-byte "POSNS" record: flags, height, width, y, x, each four bytes, then 16 zero
// bytes. Height comes before width and y before x, and `decodeWindowPos` relies on that. A
// maximised frame has flags 0x0803, any other 0x0003.
std::array<std::uint8_t, 36> encodeWindowPos(const Rect& r, bool maximized) {
  std::array<std::uint8_t, 36> out{};
  put32(&out[0], kPosSize | kPosMove | (maximized ? kPosMaximize : 0));
  put32(&out[4], static_cast<std::uint32_t>(r.cy));
  put32(&out[8], static_cast<std::uint32_t>(r.cx));
  put32(&out[12], static_cast<std::uint32_t>(r.y));
  put32(&out[16], static_cast<std::uint32_t>(r.x));
  return out;
}

// On false neither output is written, so the caller's defaults stand. Negative x and y are
// accepted, as they survive the trip through unsigned; a width or height must lie in 1 to 100000.
bool decodeWindowPos(const std::uint8_t* data, std::size_t size, Rect* r, bool* maximized) {
  if (!data || size != 36) return false;
  const auto cy = static_cast<std::int32_t>(get32(data + 4)), cx = static_cast<std::int32_t>(get32(data + 8));
  if (cx <= 0 || cy <= 0 || cx > 100000 || cy > 100000) return false;  // not a position we wrote
  *r = Rect{static_cast<std::int32_t>(get32(data + 16)), static_cast<std::int32_t>(get32(data + 12)), cx, cy};
  *maximized = (get32(data) & kPosMaximize) != 0;
  return true;
}

Rect defaultFramePos(ScreenSize screen) {
  // Full width and nine tenths of the height, rounded down: 768 gives 691.
  const int cy = screen.cy * 9 / 10;
  // Against the top of the screen: y counts from the top here.
  return Rect{0, 0, screen.cx, cy};
}

HelpTable programHelpTable() {
  return {HelpSubtable{1, PANEL_GENERAL, {{900, 2210}, {901, 2220}, {902, 2230}, {903, 2240}, {904, 2250}}},
          HelpSubtable{8001, PANEL_ABOUT, {{1, PANEL_ABOUT}, {4, PANEL_ABOUT}, {5, PANEL_ABOUT}}}};
}

FrameParts setUpFrame(AppContext& ctx, const std::filesystem::path& helpLibrary, bool createHelp) {
  FrameParts parts;
  const WindowHandle frame = ctx.hwndFrame;
  Rect pos = defaultFramePos(screenSize());
  bool maximized = false;
  if (ctx.profile) {
    if (auto saved = ctx.profile->queryData(kApp, "POSNS")) {
      Rect r;
      bool m = false;
      if (decodeWindowPos(saved->data(), saved->size(), &r, &m)) {
        pos = r;
        maximized = m;
      }
    }
  }
  setWindowRect(frame, pos);
  showWindow(frame, true);
  if (maximized) setWindowState(frame, WindowState::Maximized);
  setActiveWindow(frame);
  setFocus(frame);
  parts.switchEntry = addSwitchEntry(frame, MAIN_TITLE, true, true);

  if (createHelp) {
    HelpInit init;
    init.library = helpLibrary.empty() ? ctx.programPath.parent_path() / "PENSIRO.HLP" : helpLibrary;
    init.windowTitle = kHelpTitle;
    init.table = programHelpTable();
    std::string why;
    ctx.helpInstance = createHelpInstance(init, &why);
    if (ctx.helpInstance) {
      associateHelpInstance(ctx.helpInstance, frame);
      ctx.hwndHelp = ctx.helpInstance;
      sendMessage(ctx.helpInstance, hm::SetActiveWindow, frame, 0);
      // Help's cover page: 90 % of the screen each way, centred.
      const ScreenSize s = screenSize();
      // On a screen of 1000 by 800 this is 900 by 720 at 50, 40.
      const Rect cover{(s.cx - s.cx * 9 / 10) / 2, (s.cy - s.cy * 9 / 10) / 2, s.cx * 9 / 10, s.cy * 9 / 10};
      sendMessage(ctx.helpInstance, hm::SetCoverPage, mpFromPtr(&cover), 0);
      // A box's help request (window mode) goes to the main window's help instance.
      const WindowHandle help = ctx.helpInstance;
      // The handle is captured by value, so the hook needs neither `ctx` nor this call's locals
      // later. Returning false leaves the request unhandled.
      setHelpHook([help](int mode, int topic) {
        if (mode != kHelpModeWindow || !isWindow(help)) return false;
        postMessage(help, hm::DisplayHelp, static_cast<MParam>(topic), 0);
        return true;
      });
      parts.hook = true;
    }
  }
  return parts;
}

void tearDownFrame(AppContext& ctx, FrameParts& parts) {
  const WindowHandle frame = ctx.hwndFrame;
  // A minimised frame is skipped, so the position saved earlier stays in the profile.
  if (ctx.profile && isWindow(frame) && windowState(frame) != WindowState::Minimized) {
    const auto rec = encodeWindowPos(windowRect(frame), windowState(frame) == WindowState::Maximized);
    ctx.profile->writeData(kApp, "POSNS", rec.data(), rec.size());
  }
  // The hook goes first, since it posts to the help instance destroyed below.
  if (parts.hook) setHelpHook({});
  parts.hook = false;
  if (ctx.helpInstance) {
    associateHelpInstance(0, frame);
    destroyHelpInstance(ctx.helpInstance);
    // Cleared because other code, such as the configuration dialog, tests this handle before
    // posting to it.
    ctx.helpInstance = 0;
    ctx.hwndHelp = 0;
  }
  if (parts.switchEntry) removeSwitchEntry(parts.switchEntry);
  parts.switchEntry = 0;
  if (isWindow(frame)) setAcceleratorTable(frame, {});
}

}  // namespace shell
