// Inside the window layer: the window records, the registry and the per-thread queue state.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window_paint.h"
#include "platform/window_view.h"

namespace platform::detail {

using Clock = std::chrono::steady_clock;

struct SentMessage {
  WindowHandle window = 0;
  MsgId msg = 0;
  MParam mp1 = 0, mp2 = 0;
  const std::function<MResult()>* task = nullptr;  // set: run this instead of a procedure
  MResult result = 0;
  bool done = false;                  // guarded by replyTo->mutex
  std::shared_ptr<QueueCore> replyTo;  // the waiting thread's core
};

struct TimerEntry {
  WindowHandle window;
  std::uint16_t id;
  Clock::duration period;
  Clock::time_point due;
};

struct LoopFrame {
  const std::function<bool()>* done = nullptr;  // nested frames
  std::vector<MsgId> endMessages;               // the outermost loop
  bool nested = false;
  bool ended = false;
  bool endedEarly = false;
  QueueMessage endMessage;
};

// One per thread that has a MessageQueue; threads without one get a bare core to wait on.
struct QueueCore {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<SentMessage*> sends;
  std::deque<QueueMessage> posted;
  std::vector<TimerEntry> timers;
  std::optional<QueueMessage> heldEnd;  // an end message a nested loop left for the outer one
  std::size_t capacity = 0;
  bool alive = false;
  std::thread::id owner;

  std::mutex driverMutex;
  LoopDriver* driver = nullptr;  // guarded by driverMutex

  // Owner thread only:
  MessageQueue* queue = nullptr;
  std::vector<LoopFrame*> frames;
  WindowView* view = nullptr;
  WindowHandle focus = 0;
  WindowHandle active = 0;
  int waitPointer = 0;                // nested wait pointer requests (window_pointer.cpp)
  std::vector<WindowHandle> windows;  // created on this thread, in order

  void wake();
};

struct ControlState;  // the default procedures' own data (entry text, list items ...)
struct MenuState;     // the menu bar and accelerator table (menu.cpp)

struct Window {
  WindowHandle handle = 0;
  std::shared_ptr<QueueCore> core;
  std::string className;
  std::atomic<WindowProc> proc{nullptr};
  std::unique_ptr<std::atomic<MParam>[]> words;
  int wordCount = 0;
  std::atomic<std::uint32_t> style{0};
  std::atomic<WindowHandle> parent{0};
  std::atomic<WindowHandle> owner{0};
  std::atomic<std::uint16_t> id{0};
  // Owner thread only:
  std::string text;
  std::string font;  // "points.Face", empty: the parent's
  Rect rect;
  std::vector<WindowHandle> children;
  std::unique_ptr<ControlState, void (*)(ControlState*)> control{nullptr, nullptr};
  std::unique_ptr<MenuState, void (*)(MenuState*)> menus{nullptr, nullptr};
  bool destroying = false;
  bool paintPending = false;
  std::vector<PaintOp> lastPaint;
};

std::shared_ptr<Window> findWindow(WindowHandle handle);
WindowView* viewFor(const QueueCore& core);  // its own view, else the foreign one
std::shared_ptr<QueueCore> currentCore();     // the calling thread's queue core, or null
std::shared_ptr<QueueCore> waitCore();        // the same, or a bare one for replies
bool onOwnerThread(const Window& w);
MResult callProc(const std::shared_ptr<Window>& w, MsgId msg, MParam mp1, MParam mp2);
void serveSent(SentMessage* s);
void destroyThreadWindows(QueueCore& core);
// The classes every thread may use ("#frame", "#object"); dialogs and controls register theirs.
void registerBaseClasses();
MResult dispatchQueued(const std::shared_ptr<Window>& w, const QueueMessage& m);

}  // namespace platform::detail
