/*
 * Provides the shared services that the main window and the manager threads use through one
 * AppContext. Managers are translated between registry ids and slots, pool blocks are handed out
 * and returned under the pool mutex, and message boxes are shown under a mutex of their own.
 * Posting to another window retries until the message is taken or the window is gone.
 */
#include "shell/app_context.h"

#include <cstring>

#include "datafile/posix_file.h"
#include "platform/message_queue.h"
#include "platform/services/process_paths.h"
#include "platform/window.h"

namespace shell {

// The slots must match the Manager enum and the id list in managerId, which is the inverse
// mapping; a new manager has to be added to all three.
int managerSlot(std::uint16_t id) {
  switch (id) {
    case ID_PACKET_MANAGER: return 0;
    case ID_CALC_MANAGER: return 1;
    case ID_PRINT_MANAGER: return 2;
    case ID_VALUATION_MANAGER: return 3;
    case ID_DISK_MANAGER: return 4;
    default: return -1;
  }
}

std::uint16_t managerId(Manager m) {
  static constexpr std::uint16_t ids[kManagerCount] = {ID_PACKET_MANAGER, ID_CALC_MANAGER, ID_PRINT_MANAGER,
                                                       ID_VALUATION_MANAGER, ID_DISK_MANAGER};
  return ids[static_cast<int>(m)];
}

std::unique_ptr<datafile::FileIo> openDataFileForUpdate(const std::filesystem::path& path, std::string* error) {
  // Read and write for us; other programs may read it while we hold the writer's lock.
  return datafile::PosixFile::open(path.string(), datafile::OpenMode::ReadWrite, error);
}

void* poolAllocate(AppContext& ctx, std::size_t size) {
  platform::MutexGuard guard(*ctx.poolMutex);
  return ctx.pool->allocate(size);
}

void poolFree(AppContext& ctx, void* block, std::size_t size) {
  // Null is accepted and returns before the mutex is taken. Otherwise size must be the one the
  // block was allocated with.
  if (!block) return;
  platform::MutexGuard guard(*ctx.poolMutex);
  ctx.pool->free(block, size);
}

char* poolString(AppContext& ctx, const char* text, std::size_t* size) {
  // The terminating zero is counted, so "abc" takes 4 bytes. The caller gets this number through
  // size because poolFree needs it later.
  const std::size_t n = std::strlen(text) + 1;
  auto* p = static_cast<char*>(poolAllocate(ctx, n));
  if (!p) return nullptr;
  std::memcpy(p, text, n);
  if (size) *size = n;
  return p;
}

bool postUntilTaken(WindowHandle window, platform::MsgId msg, platform::MParam mp1, platform::MParam mp2) {
  while (!platform::postMessage(window, msg, mp1, mp2)) {
    // Tested only after a failed post, to tell a full queue from a window that no longer exists,
    // which would otherwise be retried forever.
    if (!platform::isWindow(window)) return false;
    // A thread waiting in a send to this one may be the very thread whose queue is full; without
    // serving it, both would wait on each other. A thread without a queue just sleeps.
    if (platform::MessageQueue* q = platform::MessageQueue::current()) {
      platform::QueueMessage m;
      q->peekMessage(m, false);  // serves sends only
    }
    platform::sleepMs(1);
  }
  return true;
}

int showBoxLocked(AppContext& ctx, BoxKind kind, WindowHandle owner, const std::string& title,
                  const std::string& text) {
  if (!ctx.boxes) return 0;
  // Held until the box returns, so boxes from different threads appear one after another. Without
  // a boxes object the result is 0 and no box is shown.
  platform::MutexGuard guard(*ctx.msgBoxMutex);
  switch (kind) {
    case BoxKind::Info: return InfoBox(*ctx.boxes, owner, title, text);
    case BoxKind::YesNo: return YesNoBox(*ctx.boxes, owner, title, text);
    case BoxKind::OkCancel: return OkCancelBox(*ctx.boxes, owner, title, text);
    default: return ErrBox(*ctx.boxes, owner, title, text);
  }
}

}  // namespace shell
