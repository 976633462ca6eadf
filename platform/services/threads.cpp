/*
 * Runs each body on a std::thread and keeps a shared Entry for it in one mutex-guarded table,
 * under a number from a counter. When the body returns, the thread marks its Entry ended and wakes
 * the waiters; a waiter that sees the mark takes the Entry out and joins the thread.
 */
#include "platform/services/threads.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {
namespace {

struct Entry {
  std::thread thread;
  bool ended = false;  // guarded by the table's mutex
};

struct Table {
  std::mutex mutex;
  std::condition_variable ended;
  std::map<ThreadId, std::shared_ptr<Entry>> threads;
  ThreadId next = 1;
};

Table& table() {
  static Table* t = new Table;  // lives to the process's end: threads may end after main
  return *t;
}

thread_local ThreadId tlsId = 0;

}  // namespace

ThreadId startThread(std::function<void()> body) {
  Table& t = table();
  auto entry = std::make_shared<Entry>();
  ThreadId id = 0;
  // Held until the Entry is in the table, so even a body that returns at once cannot mark itself
  // ended before it can be found. A failed start still uses up its number.
  std::unique_lock lock(t.mutex);
  id = t.next++;
  try {
    entry->thread = std::thread([id, entry, body = std::move(body)]() mutable {
      tlsId = id;
      body();
      Table& tt = table();
      std::lock_guard l(tt.mutex);
      entry->ended = true;
      tt.ended.notify_all();
    });
  } catch (const std::system_error&) {
    return 0;
  }
  t.threads.emplace(id, std::move(entry));
  return id;
}

ThreadId currentThreadId() { return tlsId; }

bool waitThread(ThreadId id, std::chrono::milliseconds timeout) {
  if (id != 0 && id == tlsId) return false;
  Table& t = table();
  std::unique_lock lock(t.mutex);
  auto it = t.threads.find(id);
  if (it == t.threads.end()) return true;
  // This copy keeps the Entry alive if another waiter erases it from the table first.
  std::shared_ptr<Entry> e = it->second;
  auto done = [&] { return e->ended; };
  // A negative timeout waits without limit; zero only checks the present state.
  if (timeout < std::chrono::milliseconds::zero())
    t.ended.wait(lock, done);
  else if (!t.ended.wait_for(lock, timeout, done))
    return false;
  t.threads.erase(id);
  lock.unlock();
  if (e->thread.joinable()) e->thread.join();  // it has left its body: returns at once
  return true;
}

bool threadRunning(ThreadId id) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.threads.find(id);
  return it != t.threads.end() && !it->second->ended;
}

}  // namespace platform
