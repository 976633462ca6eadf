#include "shell/main_window_core.h"

#include <chrono>
#include <string>

#include "pensiro/main_window_messages.h"
#include "pensiro/packet_messages.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "shell/main_window.h"
#include "shell/manager_thread.h"

namespace shell {

using namespace platform;

namespace {

// Managers in the order they are synchronised, and in the order they are closed.
constexpr Manager kSyncOrder[] = {Manager::Packet, Manager::Calc, Manager::Print, Manager::Valuation, Manager::Disk};
constexpr Manager kCloseOrder[] = {Manager::Valuation, Manager::Calc, Manager::Print, Manager::Disk, Manager::Packet};

enum Phase { Idle = 0, Syncing = 1, Closing = 2, Done = 3 };

void quitLoop(AppContext& ctx, WindowHandle mainWindow) {
  ctx.handshakePhase = Done;
  postMessage(mainWindow, UM_QUIT_LOOP, mainWindow, ctx.carriedValue);
}

// Counts one answer of the current phase; true when it was awaited.
bool countAnswer(AppContext& ctx, int phase, WindowHandle from) {
  if (ctx.shutdownCounter == 0 || ctx.handshakePhase != phase || from == 0) return false;
  for (auto& w : ctx.handshakeAwaited) {
    if (w == from) {
      w = 0;
      --ctx.shutdownCounter;
      return true;
    }
  }
  return false;
}

void startClosing(AppContext& ctx, WindowHandle mainWindow) {
  ctx.handshakePhase = Closing;
  int k = 0;
  for (Manager m : kCloseOrder) {
    const WindowHandle w = ctx.manager(m);
    if (!w) continue;
    if (!postUntilTaken(w, UM_CLOSE, mainWindow, 0)) continue;  // gone: nothing to wait for
    ctx.closeSent[static_cast<int>(m)] = true;
    ctx.handshakeAwaited[k++] = w;
    ++ctx.shutdownCounter;
  }
  if (ctx.shutdownCounter == 1) quitLoop(ctx, mainWindow);
}

void startHandshake(AppContext& ctx, WindowHandle mainWindow, std::uint32_t carried) {
  ctx.shutdownCounter = 1;
  ctx.carriedValue = carried;
  ctx.handshakePhase = Syncing;
  ctx.handshakeAwaited = {};
  ctx.notify(ShellEvent::HandshakeStarted, carried);
  int k = 0;
  for (Manager m : kSyncOrder) {
    const WindowHandle w = ctx.manager(m);
    if (!w) continue;
    if (!postUntilTaken(w, UM_SYNC, mainWindow, carried)) continue;
    ctx.handshakeAwaited[k++] = w;
    ++ctx.shutdownCounter;
  }
  if (ctx.shutdownCounter == 1) quitLoop(ctx, mainWindow);
}

BackgroundSlot* slotOf(AppContext& ctx, ThreadId id) {
  if (id == 0) return nullptr;
  for (auto& s : ctx.background)
    if (s.thread == id) return &s;
  return nullptr;
}

void clearSlot(AppContext& ctx, BackgroundSlot& s) {
  poolFree(ctx, s.name, s.nameSize);
  s = BackgroundSlot{};
}

// Waits for a stopped thread while serving what other threads send to this one (a thread
// may be sending to the main window just as it is told to stop).
void waitForStopped(BackgroundSlot& s) {
  const ThreadId id = s.thread;
  for (;;) {
    if (s.stopFlag) s.stopFlag->store(1);
    if (waitThread(id, std::chrono::milliseconds(10))) return;
    if (MessageQueue* q = MessageQueue::current()) {
      QueueMessage m;
      q->peekMessage(m, false);  // serves sends; leaves posted messages in the queue
    }
  }
}

void orderlyShutdown(AppContext& ctx, WindowHandle mainWindow, std::uint32_t carried) {
  if (ctx.shutdownCounter != 0) return;
  for (const BackgroundSlot& s : ctx.background) {
    if (!s.thread) continue;
    const int answer = ctx.boxes ? YesNoBox(*ctx.boxes, mainWindow, kThreadQuestionTitle,
                                            threadQuestionText(s.name ? s.name : ""))
                                 : kYes;
    if (answer != kYes) {
      ctx.notify(ShellEvent::ShutdownAbandoned);
      return;
    }
  }
  for (BackgroundSlot& s : ctx.background) {
    if (!s.thread) continue;
    waitForStopped(s);
    clearSlot(ctx, s);
  }
  for (int i = 0; i < MAX_TOOL_DIALOGS; ++i) {
    WindowHandle& d = ctx.toolDialogs[i];
    if (!d) continue;
    sendMessage(d, msg::Command, i == 3 ? kCmdOk : kCmdCancel, cmdsrc::Other);
    destroyWindow(d);
    d = 0;
  }
  for (WindowHandle& d : ctx.cvDialogs) {
    if (!d) continue;
    sendMessage(d, msg::Command, kCmdCvShutdown, cmdsrc::Other);
    destroyWindow(d);
    d = 0;
  }
  startHandshake(ctx, mainWindow, carried);
}

}  // namespace

std::string threadQuestionText(const char* threadName) {
  return std::string("Thread: '") + threadName + "' is still running!\n\nDo you want to terminate it?";
}

bool handleShellMessage(AppContext& ctx, WindowHandle mainWindow, MsgId message, MParam mp1, MParam mp2,
                        MResult* result) {
  *result = 0;
  switch (message) {
    case UM_HANDLE: {
      const int slot = managerSlot(lowWord(mp1));
      if (slot >= 0) {
        ctx.managers[slot] = mp2;
        ctx.notify(ShellEvent::ManagerRegistered, lowWord(mp1));
      }
      return true;
    }
    case UM_QUERY_HANDLE: {
      const std::uint16_t id = lowWord(mp1);
      const int slot = managerSlot(id);
      if (slot >= 0)
        postMessage(mp2, UM_HANDLE, id, ctx.managers[slot].load());
      else if (id == ID_HELP_INSTANCE)
        postMessage(mp2, UM_HANDLE, id, ctx.hwndHelp.load());
      return true;
    }
    case UM_BEGIN_SHUTDOWN:
      orderlyShutdown(ctx, mainWindow, static_cast<std::uint32_t>(mp2));
      return true;
    case UM_SYNC:
      ctx.notify(ShellEvent::SyncAnswered, mp1);
      if (countAnswer(ctx, Syncing, mp1) && ctx.shutdownCounter == 1) startClosing(ctx, mainWindow);
      return true;
    case UM_CLOSED:
      if (countAnswer(ctx, Closing, mp1) && ctx.shutdownCounter == 1) quitLoop(ctx, mainWindow);
      return true;
    case UM_THREAD_STARTED: {
      if (slotOf(ctx, static_cast<ThreadId>(mp1))) return true;
      for (BackgroundSlot& s : ctx.background) {
        if (s.thread) continue;
        const char* name = mpToPtr<const char>(mp2);
        s.name = poolString(ctx, name ? name : "", &s.nameSize);
        s.thread = static_cast<ThreadId>(mp1);
        *result = 1;
        return true;
      }
      return true;  // all 50 taken: refused, nothing else touched
    }
    case UM_THREAD_STOPFLAG:
      if (BackgroundSlot* s = slotOf(ctx, static_cast<ThreadId>(mp1))) {
        // A copy of the thread's shared flag: it stays valid however long the thread lives.
        if (const auto* flag = mpToPtr<const StopFlag>(mp2); flag && *flag) {
          s->stopFlag = *flag;
          *result = 1;
        }
      }
      return true;
    case UM_THREAD_ENDED:
      if (BackgroundSlot* s = slotOf(ctx, static_cast<ThreadId>(mp1))) {
        // Its last act was this post: the wait is short, and it releases the thread.
        waitForStopped(*s);
        clearSlot(ctx, *s);
      }
      return true;
    case msg::User:
      switch (lowWord(mp1)) {
        case UC_DATA_MISSING:
          if (ctx.boxes) ErrBox(*ctx.boxes, mainWindow, kDataMissingTitle, kDataMissingText);
          ctx.notify(ShellEvent::DataMissing);
          // No other manager was started: the program ends without the handshake.
          postMessage(mainWindow, UM_QUIT_LOOP, mainWindow, 0);
          return true;
        case UC_DATA_LOADED:
          ctx.notify(ShellEvent::DataLoaded);
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

MResult HeadlessMainWindowProc(WindowHandle window, MsgId message, MParam mp1, MParam mp2) {
  if (message == msg::Create) {
    setWindowWord(window, 0, mp1);
    return 0;
  }
  if (auto* ctx = windowPtr<AppContext>(window, 0)) {
    if (message == msg::User && lowWord(mp1) == UC_START_UP) {
      // Without a display there is no startup screen: the Packet Manager starts at once,
      // and only once per run.
      if (!ctx->managerThreads[0].load()) startPacketManager(*ctx);
      return 0;
    }
    if (message == UM_STATUS_TEXT) {  // kept as the desktop keeps it, though nothing paints it
      setStatusLine(*ctx, window, static_cast<int>(lowWord(mp2)), mpToPtr<const char>(mp1));
      return 0;
    }
    MResult r = 0;
    if (handleShellMessage(*ctx, window, message, mp1, mp2, &r)) return r;
  }
  return defaultWindowProc(window, message, mp1, mp2);
}

bool startPacketManager(AppContext& ctx) { return startManagerThread(ctx, Manager::Packet); }

}  // namespace shell
