// What every manager thread shares: the thread's start with the AppContext, its one
// window, the loop that ends only on UM_QUIT_LOOP, the instance record in the pool whose
// pointer sits in window word 0, and the protocol answers (UM_SYNC, UM_CLOSE).
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/window.h"
#include "shell/app_context.h"

namespace shell {

// The fields every manager's instance record begins with.
struct ManagerCommon {
  void* poolBase = nullptr;
  WindowHandle owner = 0;  // the main window
  platform::Mutex* poolMutex = nullptr;
  char szName[20] = {};    // class name: the title of the manager's boxes
  AppContext* ctx = nullptr;
  std::size_t recordSize = 0;
};

struct ManagerKind {
  Manager manager;
  std::uint16_t id;
  const char* className;
  std::size_t queueSize;      // messages
  platform::WindowProc proc;
  bool topLevel;              // an invisible child of the desktop instead of an object window
};

const ManagerKind& managerKind(Manager m);

// Starts the manager's thread with the context and stores its id in the context; false
// when no thread could be started.
bool startManagerThread(AppContext& ctx, Manager m);

// Creation, step by step: the record taken from the pool (zeroed), the common fields
// filled, word 0 set. Null when the pool is full (the caller refuses its window).
template <class Record>
Record* createManagerRecord(WindowHandle window, platform::MParam createData, platform::MParam createParams) {
  static_assert(std::is_trivially_destructible_v<Record>, "pool records are plain data");
  auto* ctx = platform::mpToPtr<AppContext>(createData);
  void* block = poolAllocate(*ctx, sizeof(Record));
  if (!block) return nullptr;
  auto* r = new (block) Record();
  ManagerCommon& c = r->common;
  c.poolBase = ctx->pool->base();
  c.owner = ctx->hwndMain;
  c.poolMutex = ctx->poolMutex;
  c.ctx = ctx;
  c.recordSize = sizeof(Record);
  if (const char* name = platform::mpToPtr<const char>(createParams)) {
    std::size_t i = 0;
    for (; name[i] && i + 1 < sizeof c.szName; ++i) c.szName[i] = name[i];
  }
  platform::setWindowPtr(window, 0, r);
  return r;
}

// The answer to UM_SYNC: UM_SYNC (own window, 0) to the owner.
void answerSync(const ManagerCommon& c, WindowHandle window);
// The end of UM_CLOSE, once the manager has released its own things: frees the record,
// clears word 0, posts UM_CLOSED (own window, mp2) to the owner and UM_QUIT_LOOP to itself.
void finishClose(ManagerCommon& c, WindowHandle window, platform::MParam mp2);

// Window procedures of the managers.
platform::MResult PacketManagerProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
platform::MResult CalcManagerProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
platform::MResult PrintManagerProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
platform::MResult ValuationManagerProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
platform::MResult DiskManagerProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);

}  // namespace shell
