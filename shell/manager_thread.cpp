#include "shell/manager_thread.h"

#include "platform/message_queue.h"

namespace shell {

using namespace platform;

const ManagerKind& managerKind(Manager m) {
  static const ManagerKind kinds[kManagerCount] = {
      {Manager::Packet, ID_PACKET_MANAGER, "Packet Manager", QUEUE_PACKET_MANAGER, PacketManagerProc, false},
      {Manager::Calc, ID_CALC_MANAGER, "Calc Manager", QUEUE_CALC_MANAGER, CalcManagerProc, false},
      {Manager::Print, ID_PRINT_MANAGER, "Print Manager", QUEUE_PRINT_MANAGER, PrintManagerProc, true},
      {Manager::Valuation, ID_VALUATION_MANAGER, "Valuation Manager", QUEUE_VALUATION_MANAGER,
       ValuationManagerProc, false},
      {Manager::Disk, ID_DISK_MANAGER, "Disk Manager", QUEUE_DISK_MANAGER, DiskManagerProc, false},
  };
  return kinds[static_cast<int>(m)];
}

namespace {

void managerThreadMain(AppContext* ctx, const ManagerKind* kind) {
  MessageQueue queue(kind->queueSize ? kind->queueSize : kDefaultQueueSize);
  registerClass(kind->className, kind->proc, 0, 1);
  WindowSpec spec;
  spec.parent = kind->topLevel ? kDesktop : kObjectRoot;
  spec.className = kind->className;
  spec.style = kind->topLevel ? 0 : ws::Visible;
  spec.id = kind->id;
  spec.createData = ctx;
  spec.createParams = const_cast<char*>(kind->className);
  if (createWindow(spec) == 0) {
    // Refused (the Packet Manager without its data file): the window never existed, so
    // nothing can reach this thread and nobody waits for it; it simply ends.
    return;
  }
  // Only UM_QUIT_LOOP ends the loop; the system's quit message is dispatched like any other.
  queue.runLoop({UM_QUIT_LOOP});
}

}  // namespace

bool startManagerThread(AppContext& ctx, Manager m) {
  const ManagerKind* kind = &managerKind(m);
  AppContext* c = &ctx;
  const ThreadId id = startThread([c, kind] { managerThreadMain(c, kind); });
  ctx.managerThreads[static_cast<int>(m)] = id;
  return id != 0;
}

void answerSync(const ManagerCommon& c, WindowHandle window) {
  postUntilTaken(c.owner, UM_SYNC, window, 0);
}

void finishClose(ManagerCommon& c, WindowHandle window, MParam mp2) {
  const WindowHandle owner = c.owner;
  AppContext* ctx = c.ctx;
  setWindowWord(window, 0, 0);
  poolFree(*ctx, &c, c.recordSize);  // common is the record's first member
  postUntilTaken(owner, UM_CLOSED, window, mp2);  // the owner counts on it
  postMessage(window, UM_QUIT_LOOP, window, 0);
}

}  // namespace shell
