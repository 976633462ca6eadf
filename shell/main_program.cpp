#include "shell/main_program.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/message_queue.h"
#include "platform/services/beep.h"
#include "platform/services/user_profile.h"
#include "platform/services/prev_instance.h"
#include "platform/services/process_paths.h"
#include "platform/window.h"
#include "pensiro/shipped_checksums.h"
#include "pensirolib.h"
#include "shell/frame_setup.h"
#include "shell/main_window_core.h"
#include "shell/manager_thread.h"

namespace shell {

using namespace platform;

namespace {

constexpr char kApp[] = "ORVELL";

void writeProfileDefaults(Profile& profile, const Profile* user) {
  if (!profile.querySize(kApp, "DatePref")) {
    const char pref = nationalDayFirst(user) ? 'D' : 'M';
    profile.writeData(kApp, "DatePref", &pref, 1);
  }
  if (!profile.querySize(kApp, "ProvState")) {
    const std::uint8_t provState[2] = {1, 8};
    profile.writeData(kApp, "ProvState", provState, 2);
  }
}

// The system's quit message, by where it came from.
void handleQuit(AppContext& ctx, MessageQueue& queue, const QueueMessage& m) {
  const WindowHandle main = ctx.hwndMain;
  auto begin = [&](MParam carried) { queue.dispatchMessage({main, UM_BEGIN_SHUTDOWN, 0, carried}); };
  if (m.mp2 == m.window) {
    bool tool = false, cvOpen = false;
    for (WindowHandle d : ctx.toolDialogs) tool = tool || (d && d == m.window);
    for (WindowHandle d : ctx.cvDialogs) cvOpen = cvOpen || d;
    if (tool || (m.window && cvOpen))
      queue.dispatchMessage({m.window, msg::Command, kCmdCancel, cmdsrc::Other});
    else
      begin(0);
  } else if (m.window == 0) {
    begin(1);  // the system shuts down: stop in order first, then let it go on
  } else {
    begin(0);
  }
}

// A manager that announced itself only after the handshake had passed it (it was still
// starting when a fatal load error began the shutdown) is closed here, so that no thread
// outlives the pool.
void closeLateManagers(AppContext& ctx, MessageQueue& queue) {
  for (;;) {
    queue.processPending();  // late UM_HANDLE and UM_CLOSED
    bool starting = false;
    for (int i = 0; i < kManagerCount; ++i) {
      const ThreadId id = ctx.managerThreads[i];
      if (!id || !threadRunning(id)) continue;
      const WindowHandle w = ctx.managers[i];
      if (!w) {
        starting = true;  // its window is still being created
      } else if (!ctx.closeSent[i]) {
        postMessage(w, UM_CLOSE, ctx.hwndMain, 0);
        ctx.closeSent[i] = true;
      }
    }
    if (!starting) return;
    sleepMs(5);
  }
}

}  // namespace

ProgramResult runProgram(const ProgramOptions& options) {
  ProgramResult result;
  AppContext ctx;
  ctx.boxes = options.boxes;
  ctx.openDataFile = options.openDataFile;
  ctx.observer = options.observer;
  ctx.resumeSystemShutdown = options.resumeSystemShutdown;
  ctx.startupScreenMs = options.startupScreenMs;
  ctx.defectiveDivision = options.defectiveDivision ? options.defectiveDivision : [] { return CrippleChip() != 0; };
  ctx.coprocessorPresent = options.coprocessorPresent ? options.coprocessorPresent : [] { return NumericalChip() != 0; };
  const std::array<std::int32_t, 6> sums = options.tableCheckSums.value_or(std::array<std::int32_t, 6>{
      kCan82mCheckSums[0], kCan82mCheckSums[1], kCan82mCheckSums[2], kCan82fCheckSums[0], kCan82fCheckSums[1],
      kCan82fCheckSums[2]});
  ctx.can82mSums = {sums[0], sums[1], sums[2]};
  ctx.can82fSums = {sums[3], sums[4], sums[5]};
  ctx.openCvDialog = options.openCvDialog;

  if (MessageQueue::current()) {  // this thread has a queue already: no main queue
    beep(500, 1000);
    return result;
  }
  MessageQueue queue(QUEUE_MAIN);
  // Released last of all (below): after the managers have ended and the windows are gone.
  std::shared_ptr<void> view = options.attachView ? options.attachView(queue) : nullptr;

  ctx.programPath = options.programPath.empty() ? programPath() : options.programPath;
  std::error_code ec;
  std::unique_ptr<Profile> profile = Profile::open(
      options.profilePath.empty() ? programProfilePath() : options.profilePath, ec);
  ctx.profile = profile.get();
  std::unique_ptr<Profile> ownUser;
  ctx.userProfile = options.userProfile;
  if (!ctx.userProfile) {
    ownUser = openUserProfile(ec);
    ctx.userProfile = ownUser.get();
  }
  std::unique_ptr<Clock> ownClock;
  ctx.clock = options.clock;
  if (!ctx.clock) {
    ownClock = clockFromEnvironment();
    ctx.clock = ownClock.get();
  }
  if (options.changeDirectory) std::filesystem::current_path(ctx.programPath.parent_path(), ec);
  if (profile) writeProfileDefaults(*profile, ctx.userProfile);

  std::unique_ptr<InstanceRegistration> instance = InstanceRegistration::acquire(options.instanceClass, ec);
  if (!instance && !ec) {
    if (ctx.boxes) ErrBox(*ctx.boxes, kDesktop, kStartTitle, kAlreadyRunning);
    return result;
  }

  std::unique_ptr<SharedPool> pool = SharedPool::create(ec, options.poolReserveBytes, options.poolHeapBytes);
  if (!pool) {
    if (ctx.boxes) ErrBox(*ctx.boxes, kDesktop, kStartTitle, kNoPool);
    return result;
  }
  ctx.pool = pool.get();
  Mutex msgBoxMutex("message boxes"), poolMutex("pool");
  ctx.msgBoxMutex = &msgBoxMutex;
  ctx.poolMutex = &poolMutex;

  registerClass(MAIN_CLASS_NAME, options.mainWindowProc ? options.mainWindowProc : HeadlessMainWindowProc, 0, 1);
  WindowSpec spec;
  spec.parent = kDesktop;
  spec.className = MAIN_CLASS_NAME;
  spec.text = MAIN_TITLE;
  spec.createData = &ctx;
  ctx.hwndMain = createWindow(spec);
  if (!ctx.hwndMain) return result;
  ctx.hwndFrame = ctx.hwndMain;
  FrameParts frame = setUpFrame(ctx, options.helpLibrary, options.createHelp);

  if (options.startManagers) postMessage(ctx.hwndMain, msg::User, UC_START_UP, 0);
  if (options.onRunning) options.onRunning(ctx);

  // Main loop: only UM_QUIT_LOOP ends it; the system's quit message becomes a shutdown.
  for (;;) {
    const QueueMessage m = queue.runLoop({UM_QUIT_LOOP, msg::Quit});
    if (m.msg == UM_QUIT_LOOP) {
      result.carriedValue = static_cast<std::uint32_t>(m.mp2);
      break;
    }
    handleQuit(ctx, queue, m);
  }
  ctx.notify(ShellEvent::LoopEnded, result.carriedValue);
  tearDownFrame(ctx, frame);
  if (result.carriedValue == 1 && ctx.resumeSystemShutdown) ctx.resumeSystemShutdown();

  // Clean-up: every manager thread ends before the pool goes.
  // The Packet Manager starts the others as it is created, so a quit during start-up can
  // come before their ids are known: rounds go on until no new thread has turned up.
  std::array<ThreadId, kManagerCount> waited{};
  for (;;) {
    std::array<ThreadId, kManagerCount> ids{};
    for (int i = 0; i < kManagerCount; ++i) ids[i] = ctx.managerThreads[i];
    closeLateManagers(ctx, queue);
    bool fresh = false;
    for (Manager m : {Manager::Valuation, Manager::Calc, Manager::Print, Manager::Disk, Manager::Packet}) {
      const int i = static_cast<int>(m);
      if (ids[i] && ids[i] != waited[i]) {
        waitThread(ids[i]);
        waited[i] = ids[i];
        fresh = true;
      }
    }
    if (!fresh) break;
  }
  destroyWindow(ctx.hwndMain);
  for (int i = 0; i < STATUS_LINES; ++i) poolFree(ctx, ctx.statusLines[i], ctx.statusLineSizes[i]);
  poolFree(ctx, ctx.selectedArea, ctx.selectedAreaSize);
  for (BackgroundSlot& s : ctx.background) {
    poolFree(ctx, s.name, s.nameSize);
    s = BackgroundSlot{};
  }
  queue.processPending();
  view.reset();  // no manager is left to reach it
  result.poolAtEnd = pool->report();
  result.code = 0;
  return result;
}

}  // namespace shell
