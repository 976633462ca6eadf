// Rates of the message layer: sends to another thread (round trips), posts through a queue,
// and sends to the own thread. Run on demand: build/<dir>/bin/platform_bench.
#include <benchmark/benchmark.h>

#include <future>
#include <thread>

#include "platform/message_queue.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr MsgId kEcho = msg::User + 1;
constexpr MsgId kQuitLoop = msg::User + 2;

// The reply is the first parameter plus one, so a sender can feed each reply into its next send.
MResult echoProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == kEcho) return mp1 + 1;
  return defaultWindowProc(w, m, mp1, mp2);
}

struct Server {
  Server() {
    // The thread holds its own share of the promise, which therefore lives until set_value has
    // returned even if the constructor finishes first.
    auto made = std::make_shared<std::promise<WindowHandle>>();
    auto f = made->get_future();
    t = std::thread([made] {
      MessageQueue q(6400);
      registerClass("Echo", echoProc);
      WindowSpec s;
      s.parent = kObjectRoot;
      s.className = "Echo";
      made->set_value(createWindow(s));
      q.runLoop({kQuitLoop});
    });
    // Blocks until the thread has created its window, so the handle is valid before any benchmark
    // uses it.
    window = f.get();
  }
  // The quit message has to be accepted before the join, or the join would wait for a loop that
  // was never told to end.
  ~Server() {
    while (!postMessage(window, kQuitLoop)) std::this_thread::yield();
    t.join();
  }
  std::thread t;
  WindowHandle window = 0;
};

void SendAcrossThreads(benchmark::State& state) {
  Server server;
  MParam n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = sendMessage(server.window, kEcho, n));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SendAcrossThreads)->UseRealTime();  // the work is on the other thread too

void PostAcrossThreads(benchmark::State& state) {
  Server server;
  // Counts accepted posts, not handled ones. Messages still queued at the end are left to the
  // Server destructor, outside the timed loop.
  for (auto _ : state)
    while (!postMessage(server.window, kEcho, 1)) std::this_thread::yield();  // full: retry
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PostAcrossThreads)->UseRealTime();

void SendToOwnWindow(benchmark::State& state) {
  // The queue belongs to this thread and is declared before the window is made; no loop runs here.
  MessageQueue q;
  registerClass("Echo", echoProc);
  WindowSpec s;
  s.parent = kObjectRoot;
  s.className = "Echo";
  WindowHandle w = createWindow(s);
  MParam n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = sendMessage(w, kEcho, n));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SendToOwnWindow);

}  // namespace

BENCHMARK_MAIN();
