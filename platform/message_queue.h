// A message queue per thread that owns windows; posting and sending messages.
//
// post: appends to the queue of the target window's thread and returns at once; fails when
//   that queue is full. Posts from one sender to one window keep their order.
// send: on the window's own thread the procedure runs at once (nested). To another thread
//   the message is handed over and the sender waits for the result; while it waits it keeps
//   serving messages that other threads send to it, so two threads sending to each other
//   both finish.
#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <functional>
#include <initializer_list>
#include <memory>

#include "platform/message.h"

namespace platform {

namespace detail { struct QueueCore; }
class LoopDriver;
class WindowView;

inline constexpr std::size_t kDefaultQueueSize = 10;  // the system default queue length

class MessageQueue {
 public:
  // Binds a queue to the calling thread; a thread has at most one.
  explicit MessageQueue(std::size_t capacity = kDefaultQueueSize);
  // Destroys the thread's windows and answers 0 to sends still waiting for it.
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  static MessageQueue* current();  // the calling thread's queue, or null

  std::size_t capacity() const;
  // Posts to the queue itself (window 0), from any thread; false when it is full or gone.
  bool post(MsgId msg, MParam mp1 = 0, MParam mp2 = 0);
  std::size_t pending() const;  // posted messages waiting

  // Waits for the next posted (or timer) message and takes it, serving sent messages while
  // it waits. False when the message is msg::Quit.
  bool getMessage(QueueMessage& out);
  // Serves sent messages, then takes (or only looks at) a posted or due timer message.
  bool peekMessage(QueueMessage& out, bool remove = true);
  MResult dispatchMessage(const QueueMessage& m);

  // get/dispatch until one of `endMessages` is fetched; that one is returned, not dispatched.
  QueueMessage runLoop(std::initializer_list<MsgId> endMessages);
  // Dispatches what is there now, without waiting (tests and views use it).
  void processPending();
  // Runs a nested loop until done() holds (modal dialogs). False when the loop ended early on
  // the enclosing loop's end message, which is then left for the enclosing loop.
  bool runNestedLoop(const std::function<bool()>& done);

  // When the next timer falls due; a view's own loop wakes then. Nothing: no timer runs.
  std::optional<std::chrono::steady_clock::time_point> nextTimerDue() const;

  // A view that runs its own event loop (Qt) drives this queue through a LoopDriver.
  void setLoopDriver(LoopDriver* driver);
  void setView(WindowView* view);
  WindowView* view() const;

  std::shared_ptr<detail::QueueCore> core() const { return core_; }

 private:
  std::shared_ptr<detail::QueueCore> core_;
};

// Post: false when the window does not exist or its queue is full. Window 0 posts to the
// calling thread's own queue.
bool postMessage(WindowHandle window, MsgId msg, MParam mp1 = 0, MParam mp2 = 0);
// Send: the procedure's result; 0 when the window does not exist.
MResult sendMessage(WindowHandle window, MsgId msg, MParam mp1 = 0, MParam mp2 = 0);
// Runs `task` on the window's thread (at once when that is the calling thread) and returns
// its result; the platform uses it so that no window is touched off its own thread.
MResult runOnWindowThread(WindowHandle window, const std::function<MResult()>& task);

// How a view's event loop (Qt) takes over the waiting: the queue calls wake() from any thread
// when something arrives (post, send, timer change); the view then calls drain() on the queue's
// thread. runFrame runs the view's own loop until the innermost loop frame has ended.
class LoopDriver {
 public:
  virtual ~LoopDriver() = default;
  virtual void wake() = 0;
  virtual void runFrame(MessageQueue& queue) = 0;
  virtual void frameEnded() = 0;  // the innermost frame is done: leave the view's inner loop
};

}  // namespace platform
