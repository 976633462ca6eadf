/*
 * start() runs the program on a second thread and blocks until that thread reports that it is
 * running or has ended. From then on the two meet through the mutex and the events_ window:
 * record() adds to log_ and posts a wake message, and the waiting thread, inside pumpUntil, tests
 * its condition again. waitFor, settle and finish are built on that loop, so messages for this
 * thread's windows are served while it waits.
 */
#include "shell/testing/headless_program.h"

#include <atomic>
#include <unistd.h>

#include "platform/timer.h"
#include "platform/window.h"

namespace shell::testing {

using namespace platform;

namespace {

// Carries no data and has no handler of its own; its arrival makes the nested loop look at its
// condition again.
constexpr MsgId kWake = msg::User + 0x0E00;
constexpr std::uint16_t kGuardTimer = 77;

struct WaitState {
  bool timedOut = false;
};

MResult EventWindowProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Timer && lowWord(mp1) == kGuardTimer) {
    if (auto* s = windowPtr<WaitState>(w, 0)) s->timedOut = true;
    return 0;
  }
  return defaultWindowProc(w, m, mp1, mp2);
}

// The process id separates test processes running side by side, and the counter separates programs
// within one process.
std::string uniqueClass() {
  static std::atomic<int> n{0};
  return "ORV/2 test " + std::to_string(getpid()) + "-" + std::to_string(++n);
}

}  // namespace

HeadlessProgram::HeadlessProgram(HeadlessSetup setup) : setup_(std::move(setup)) {
  // Windows made below belong to this thread, so it needs a queue first; a queue the caller
  // already has is used as it is.
  if (!MessageQueue::current()) ownQueue_ = std::make_unique<MessageQueue>(1000);
  registerClass("Orvello test events", EventWindowProc, 0, 1);
  WindowSpec spec;
  spec.parent = kObjectRoot;
  spec.className = "Orvello test events";
  events_ = createWindow(spec);
  if (!setup_.userProfile) {
    std::error_code ec;
    emptyUser_ = Profile::open(setup_.directory / "user-none.ini", ec);
    setup_.userProfile = emptyUser_.get();
  }
}

HeadlessProgram::~HeadlessProgram() {
  // Joinable means started and not yet finished. The events window goes last because the program's
  // thread posts to it up to its end.
  if (thread_.joinable()) {
    if (!finished()) beginShutdown(0);
    finish();
  }
  if (events_) destroyWindow(events_);
}

void HeadlessProgram::record(ShellEvent e, std::uintptr_t value) {
  {
    // The entry is stored before the wake is posted, so the woken thread finds it, and the lock is
    // released first so that thread need not wait for it.
    std::lock_guard lock(mutex_);
    log_.push_back({e, value});
  }
  postMessage(events_, kWake, 0, 0);
}

void HeadlessProgram::start() {
  ProgramOptions o;
  o.programPath = setup_.directory / "pensiro";
  o.profilePath = setup_.directory / "PENSIRO.INI";
  o.userProfile = setup_.userProfile;
  o.boxes = &boxes_;
  o.openDataFile = setup_.openDataFile;
  o.observer = [this](ShellEvent e, std::uintptr_t v) { record(e, v); };
  o.resumeSystemShutdown = setup_.resumeSystemShutdown;
  o.instanceClass = uniqueClass();
  o.changeDirectory = false;
  o.startManagers = setup_.startManagers;
  o.createHelp = false;
  o.onRunning = [this](AppContext& ctx) {
    // The caller's hook runs before the lock is taken, so it may call methods such as events() or
    // countOf() without a deadlock.
    if (setup_.onRunning) setup_.onRunning(ctx);
    std::lock_guard lock(mutex_);
    ctx_ = &ctx;
    main_ = ctx.hwndMain;
    running_ = true;
    started_.notify_all();
  };
  if (setup_.adjust) setup_.adjust(o);
  // The options are captured by copy because start() returns while the thread still uses them.
  thread_ = std::thread([this, o] {
    ProgramResult r = runProgram(o);
    {
      std::lock_guard lock(mutex_);
      result_ = r;
      finished_ = true;
      started_.notify_all();
    }
    postMessage(events_, kWake, 0, 0);
  });
  // The program's thread has no way to send to this one before its loop runs.
  std::unique_lock lock(mutex_);
  // finished_ is part of the condition so that a program which ends before it runs does not block
  // the caller for good.
  started_.wait(lock, [&] { return running_ || finished_; });
}

bool HeadlessProgram::startAndWaitRunning(std::chrono::milliseconds timeout) {
  start();
  // The timeout applies to each of the three waits in turn, so with 20 s the whole call can take
  // up to 60 s.
  if (!waitFor(ShellEvent::DataLoaded, std::nullopt, 1, timeout)) return false;
  return pumpUntil(
      [&] {
        for (int i = 0; i < kManagerCount; ++i)
          if (!ctx_->managers[i].load()) return false;
        return true;
      },
      timeout) &&
         waitFor(ShellEvent::ManagerRegistered, std::nullopt, kManagerCount, timeout);
}

bool HeadlessProgram::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  // Lives on this stack frame while the window's slot points to it, so the timer is stopped and
  // the slot reset before returning.
  WaitState state;
  setWindowPtr(events_, 0, &state);
  startTimer(events_, kGuardTimer, static_cast<std::uint32_t>(timeout.count()));
  MessageQueue::current()->runNestedLoop([&] { return done() || state.timedOut; });
  stopTimer(events_, kGuardTimer);
  setWindowWord(events_, 0, 0);
  // Tested once more after the loop, so a condition met just as the time ran out still counts as
  // success.
  const bool ok = done();
  MessageQueue::current()->processPending();  // what arrived before the event
  return ok;
}

std::size_t HeadlessProgram::countOf(ShellEvent e, std::optional<std::uintptr_t> value) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const EventRecord& r : log_)
    if (r.event == e && (!value || r.value == *value)) ++n;
  return n;
}

std::vector<EventRecord> HeadlessProgram::events() const {
  std::lock_guard lock(mutex_);
  return log_;
}

bool HeadlessProgram::waitFor(ShellEvent e, std::optional<std::uintptr_t> value, std::size_t count,
                              std::chrono::milliseconds timeout) {
  // Counts from the start of the log, not from this call: events already recorded satisfy the
  // wait, and waiting for one more needs the earlier count plus 1.
  return pumpUntil([&] { return countOf(e, value) >= count; }, timeout);
}

bool HeadlessProgram::settle(Manager m, std::chrono::milliseconds timeout) {
  const WindowHandle w = manager(m);
  if (!w) return false;
  // Read before posting, or a quick answer would already be in the count. With 2 answers so far,
  // the wait is for the 3rd.
  const std::size_t before = countOf(ShellEvent::SyncAnswered, w);
  // A UM_SYNC outside a shutdown is answered to the main window and changes nothing there.
  // The manager's queue may be full just now (a burst of requests): retried until taken.
  if (!postUntilTaken(w, UM_SYNC, main_, 0)) return false;
  return waitFor(ShellEvent::SyncAnswered, w, before + 1, timeout);
}

void HeadlessProgram::beginShutdown(std::uint32_t carried) { postMessage(main_, UM_BEGIN_SHUTDOWN, 0, carried); }

bool HeadlessProgram::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

ProgramResult HeadlessProgram::finish(std::chrono::milliseconds timeout) {
  if (!thread_.joinable()) return result_;
  if (!pumpUntil([&] { return finished(); }, timeout)) {
    // The program did not end: a failure the test reports; the thread is left to the process.
    thread_.detach();
    ProgramResult r;
    r.code = -1;
    return r;
  }
  thread_.join();
  // The context belonged to the program that has just ended; clearing the pointer makes manager()
  // answer 0 from here on.
  ctx_ = nullptr;
  std::lock_guard lock(mutex_);
  return result_;
}

}  // namespace shell::testing
