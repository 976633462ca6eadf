#include "platform/message_queue.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/timer.h"
#include "platform/window_internal.h"

namespace platform {
namespace detail {
namespace {
thread_local std::shared_ptr<QueueCore> tlsCore;     // the thread's queue
thread_local std::shared_ptr<QueueCore> tlsWaiter;   // threads without a queue wait on this
}  // namespace

std::shared_ptr<QueueCore> currentCore() { return tlsCore; }

std::shared_ptr<QueueCore> waitCore() {
  if (tlsCore) return tlsCore;
  if (!tlsWaiter) {
    tlsWaiter = std::make_shared<QueueCore>();
    tlsWaiter->owner = std::this_thread::get_id();
  }
  return tlsWaiter;
}

void QueueCore::wake() {
  std::lock_guard lock(driverMutex);
  if (driver) driver->wake();
}

void serveSent(SentMessage* s) {
  MResult r = 0;
  if (s->task) {
    r = (*s->task)();
  } else if (auto w = findWindow(s->window)) {
    r = callProc(w, s->msg, s->mp1, s->mp2);
  }
  std::shared_ptr<QueueCore> reply = s->replyTo;  // s may be gone once done is seen
  {
    std::lock_guard lock(reply->mutex);
    s->result = r;
    s->done = true;
  }
  reply->cv.notify_all();
}

namespace {

// Serves every send waiting for this thread. Returns how many were served.
int serveSends(QueueCore& core) {
  int served = 0;
  for (;;) {
    SentMessage* s = nullptr;
    {
      std::lock_guard lock(core.mutex);
      if (core.sends.empty()) return served;
      s = core.sends.front();
      core.sends.pop_front();
    }
    serveSent(s);
    ++served;
  }
}

enum class Next { Message, ServedSends, Nothing };

constexpr int kViewTurnMessages = 64;  // messages a view's loop takes per turn

// Takes the next posted or due timer message; with `wait`, waits for one but comes back
// after serving sends so that the caller can look at its loop's condition again.
Next nextMessage(QueueCore& core, QueueMessage& out, bool wait, bool remove) {
  std::unique_lock lock(core.mutex);
  for (;;) {
    if (!core.sends.empty()) {
      lock.unlock();
      serveSends(core);
      return Next::ServedSends;
    }
    if (core.heldEnd) {
      out = *core.heldEnd;
      if (remove) core.heldEnd.reset();
      return Next::Message;
    }
    if (!core.posted.empty()) {
      out = core.posted.front();
      if (remove) core.posted.pop_front();
      return Next::Message;
    }
    auto now = Clock::now();
    Clock::time_point nextDue = Clock::time_point::max();
    for (auto& t : core.timers) {
      if (t.due <= now) {
        out = QueueMessage{t.window, msg::Timer, t.id, 0};
        if (remove) {
          t.due = std::max(t.due + t.period, now);
          if (t.due <= now) t.due = now + t.period;
        }
        return Next::Message;
      }
      nextDue = std::min(nextDue, t.due);
    }
    if (!wait) return Next::Nothing;
    if (nextDue == Clock::time_point::max())
      core.cv.wait(lock);
    else
      core.cv.wait_until(lock, nextDue);
  }
}

bool isEnd(const LoopFrame& f, const QueueMessage& m) {
  return std::find(f.endMessages.begin(), f.endMessages.end(), m.msg) != f.endMessages.end();
}

// The end messages of the outermost loop: a nested loop leaves them for it.
const LoopFrame* outermost(const QueueCore& core) {
  return core.frames.empty() ? nullptr : core.frames.front();
}

// One step of a loop frame; true when a message was taken or sends were served.
bool stepFrame(QueueCore& core, LoopFrame& f, bool wait) {
  if (f.done && (*f.done)()) {
    f.ended = true;
    return true;
  }
  QueueMessage m;
  Next n = nextMessage(core, m, wait, true);
  if (n == Next::Nothing) return false;
  if (n == Next::ServedSends) {
    if (f.done && (*f.done)()) f.ended = true;
    return true;
  }
  const LoopFrame* outer = outermost(core);
  if (!f.nested && isEnd(f, m)) {
    f.ended = true;
    f.endMessage = m;
    return true;
  }
  if (f.nested && ((outer && isEnd(*outer, m)) || m.msg == msg::Quit)) {
    std::lock_guard lock(core.mutex);
    core.heldEnd = m;  // for the enclosing loop
    f.ended = true;
    f.endedEarly = true;
    return true;
  }
  if (m.window) {
    if (auto w = findWindow(m.window)) dispatchQueued(w, m);
  }
  if (f.done && (*f.done)()) f.ended = true;
  return true;
}

LoopDriver* driverOf(QueueCore& core) {
  std::lock_guard lock(core.driverMutex);
  return core.driver;
}

void runFrame(MessageQueue& q, QueueCore& core, LoopFrame& f) {
  core.frames.push_back(&f);
  if (LoopDriver* d = driverOf(core)) {
    d->wake();
    d->runFrame(q);
  } else {
    while (!f.ended) stepFrame(core, f, true);
  }
  core.frames.pop_back();
  if (LoopDriver* d = driverOf(core)) d->wake();  // the enclosing frame goes on
}

}  // namespace
}  // namespace detail

using namespace detail;

MessageQueue::MessageQueue(std::size_t capacity) : core_(std::make_shared<QueueCore>()) {
  assert(!tlsCore && "a thread has one message queue");
  core_->capacity = capacity;
  core_->alive = true;
  core_->owner = std::this_thread::get_id();
  core_->queue = this;
  tlsCore = core_;
  registerBaseClasses();
}

MessageQueue::~MessageQueue() {
  destroyThreadWindows(*core_);
  if (std::exchange(core_->waitPointer, 0) > 0) {  // a thread that ends busy leaves no wait pointer
    if (WindowView* v = viewFor(*core_)) v->pointerChanged(false);
  }
  std::deque<SentMessage*> waiting;
  {
    std::lock_guard lock(core_->mutex);
    core_->alive = false;
    waiting.swap(core_->sends);
    core_->posted.clear();
    core_->timers.clear();
  }
  static const std::function<MResult()> nothing = [] { return MResult{0}; };
  for (SentMessage* s : waiting) {  // their windows are gone: answer 0
    s->task = &nothing;
    serveSent(s);
  }
  {
    std::lock_guard lock(core_->driverMutex);
    core_->driver = nullptr;
  }
  if (tlsCore == core_) tlsCore.reset();
}

MessageQueue* MessageQueue::current() { return tlsCore ? tlsCore->queue : nullptr; }

std::size_t MessageQueue::capacity() const { return core_->capacity; }

std::size_t MessageQueue::pending() const {
  std::lock_guard lock(core_->mutex);
  return core_->posted.size();
}

bool MessageQueue::getMessage(QueueMessage& out) {
  for (;;) {
    if (nextMessage(*core_, out, true, true) == Next::Message) return out.msg != msg::Quit;
  }
}

bool MessageQueue::peekMessage(QueueMessage& out, bool remove) {
  for (;;) {
    Next n = nextMessage(*core_, out, false, remove);
    if (n == Next::Message) return true;
    if (n == Next::Nothing) return false;
  }
}

MResult MessageQueue::dispatchMessage(const QueueMessage& m) {
  if (!m.window) return 0;
  auto w = findWindow(m.window);
  return w ? dispatchQueued(w, m) : 0;
}

QueueMessage MessageQueue::runLoop(std::initializer_list<MsgId> endMessages) {
  LoopFrame f;
  f.endMessages.assign(endMessages.begin(), endMessages.end());
  runFrame(*this, *core_, f);
  return f.endMessage;
}

bool MessageQueue::runNestedLoop(const std::function<bool()>& done) {
  LoopFrame f;
  f.done = &done;
  f.nested = true;
  runFrame(*this, *core_, f);
  return !f.endedEarly;
}

void MessageQueue::processPending() {
  // A view's loop takes a batch per turn and is woken for the rest, so that a window that
  // keeps posting to itself (or a timer slower than its period) never starves the view's
  // own events. Without a view everything there is goes now.
  LoopDriver* driver = driverOf(*core_);
  int budget = driver ? kViewTurnMessages : -1;
  if (!core_->frames.empty()) {
    // Inside a loop: drive the innermost frame as far as it goes without waiting.
    LoopFrame& f = *core_->frames.back();
    while (!f.ended && budget != 0 && stepFrame(*core_, f, false))
      if (budget > 0) --budget;
    if (f.ended) {
      if (LoopDriver* d = driverOf(*core_)) d->frameEnded();
    } else if (budget == 0) {
      if (LoopDriver* d = driverOf(*core_)) d->wake();  // the view may have gone meanwhile
    }
    return;
  }
  QueueMessage m;
  while (budget != 0 && peekMessage(m, true)) {
    dispatchMessage(m);
    if (budget > 0) --budget;
  }
  if (budget == 0) {
    if (LoopDriver* d = driverOf(*core_)) d->wake();
  }
}

std::optional<std::chrono::steady_clock::time_point> MessageQueue::nextTimerDue() const {
  std::lock_guard lock(core_->mutex);
  std::optional<Clock::time_point> due;
  for (const auto& t : core_->timers)
    if (!due || t.due < *due) due = t.due;
  return due;
}

void MessageQueue::setLoopDriver(LoopDriver* driver) {
  std::lock_guard lock(core_->driverMutex);
  core_->driver = driver;
}

void MessageQueue::setView(WindowView* view) { core_->view = view; }
WindowView* MessageQueue::view() const { return core_->view; }

namespace {
// By value: once the message is in, its thread may end and free the queue that lent `core`.
bool postTo(std::shared_ptr<QueueCore> core, const QueueMessage& m) {
  {
    std::lock_guard lock(core->mutex);
    if (!core->alive || core->posted.size() >= core->capacity) return false;
    core->posted.push_back(m);
  }
  core->cv.notify_all();
  core->wake();
  return true;
}
}  // namespace

bool MessageQueue::post(MsgId m, MParam mp1, MParam mp2) { return postTo(core_, QueueMessage{0, m, mp1, mp2}); }

bool postMessage(WindowHandle window, MsgId m, MParam mp1, MParam mp2) {
  std::shared_ptr<QueueCore> core;
  if (window == 0) {
    core = currentCore();
  } else if (auto w = findWindow(window)) {
    core = w->core;
  }
  return core && postTo(core, QueueMessage{window, m, mp1, mp2});
}

namespace {
MResult sendAcross(const std::shared_ptr<QueueCore>& target, SentMessage& s) {
  std::shared_ptr<QueueCore> mine = waitCore();
  s.replyTo = mine;
  {
    std::lock_guard lock(target->mutex);
    if (!target->alive) return 0;
    target->sends.push_back(&s);
  }
  target->cv.notify_all();
  target->wake();
  std::unique_lock lock(mine->mutex);
  while (!s.done) {
    if (!mine->sends.empty()) {  // someone sends to us meanwhile: serve it
      SentMessage* other = mine->sends.front();
      mine->sends.pop_front();
      lock.unlock();
      serveSent(other);
      lock.lock();
      continue;
    }
    mine->cv.wait(lock);
  }
  return s.result;
}
}  // namespace

MResult sendMessage(WindowHandle window, MsgId m, MParam mp1, MParam mp2) {
  auto w = findWindow(window);
  if (!w) return 0;
  if (onOwnerThread(*w)) return callProc(w, m, mp1, mp2);
  SentMessage s;
  s.window = window;
  s.msg = m;
  s.mp1 = mp1;
  s.mp2 = mp2;
  return sendAcross(w->core, s);
}

MResult runOnWindowThread(WindowHandle window, const std::function<MResult()>& task) {
  auto w = findWindow(window);
  if (!w) return 0;
  if (onOwnerThread(*w)) return task();
  SentMessage s;
  s.window = window;
  s.task = &task;
  return sendAcross(w->core, s);
}

bool startTimer(WindowHandle window, std::uint16_t timerId, std::uint32_t periodMs) {
  auto w = findWindow(window);
  if (!w) return false;
  auto period = std::chrono::milliseconds(std::max<std::uint32_t>(periodMs, 1));
  {
    std::lock_guard lock(w->core->mutex);
    if (!w->core->alive) return false;
    auto& timers = w->core->timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const TimerEntry& t) { return t.window == window && t.id == timerId; });
    TimerEntry e{window, timerId, period, Clock::now() + period};
    if (it == timers.end())
      timers.push_back(e);
    else
      *it = e;
  }
  w->core->cv.notify_all();
  w->core->wake();
  return true;
}

bool stopTimer(WindowHandle window, std::uint16_t timerId) {
  auto w = findWindow(window);
  if (!w) return false;
  std::lock_guard lock(w->core->mutex);
  auto& timers = w->core->timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const TimerEntry& t) { return t.window == window && t.id == timerId; });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}

}  // namespace platform
