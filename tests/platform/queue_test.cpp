// Queues across threads: order of posts, sends with results, sends both ways at once, full
// queues, timers and loop ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/queue_probe.h"
#include "platform/timer.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr MsgId kQuitLoop = msg::User + 0xF00;
constexpr MsgId kRecord = msg::User + 1;
constexpr MsgId kDouble = msg::User + 2;
constexpr MsgId kAskPeer = msg::User + 3;

std::atomic<WindowHandle> peerOfA{0}, peerOfB{0};

// Records the posts it gets (owner thread only), doubles sent numbers, asks its peer.
struct Recorder {
  std::vector<std::pair<MParam, MParam>> got;
};

MResult recorderProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  auto* r = windowPtr<Recorder>(w, 0);
  switch (m) {
    case kRecord:
      r->got.emplace_back(mp1, mp2);
      return 0;
    case kDouble:
      return mp1 * 2;
    case kAskPeer:  // sends to the window named in mp1 and adds one to its answer
      return sendMessage(mp1, kDouble, mp2) + 1;
    default:
      return defaultWindowProc(w, m, mp1, mp2);
  }
}

// A thread with a queue and one object window, running its loop until kQuitLoop.
class ServerThread {
 public:
  explicit ServerThread(std::size_t queueSize = 64) {
    auto ready = std::make_shared<std::promise<WindowHandle>>();
    auto f = ready->get_future();
    thread_ = std::thread([this, queueSize, ready] {
      MessageQueue q(queueSize);
      registerClass("Recorder", recorderProc);
      WindowSpec s;
      s.parent = kObjectRoot;
      s.className = "Recorder";
      WindowHandle w = createWindow(s);
      setWindowPtr(w, 0, &rec_);
      queue_ = &q;
      ready->set_value(w);
      end_ = q.runLoop({kQuitLoop});
    });
    window_ = f.get();
  }
  ~ServerThread() { stop(); }
  void stop() {
    if (thread_.joinable()) {
      while (!postMessage(window_, kQuitLoop, 0, 7)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      thread_.join();
    }
  }
  WindowHandle window() const { return window_; }
  const Recorder& recorder() const { return rec_; }  // read after stop()
  QueueMessage end() const { return end_; }

 private:
  std::thread thread_;
  WindowHandle window_ = 0;
  Recorder rec_;
  MessageQueue* queue_ = nullptr;
  QueueMessage end_;
};

}  // namespace

TEST(MessageQueue, PostsFromOneSenderArriveInOrderAndTheLoopEndsOnItsMessage) {
  ServerThread server(4096);
  std::vector<std::thread> senders;
  for (MParam sender = 0; sender < 3; ++sender)
    senders.emplace_back([&, sender] {
      for (MParam i = 0; i < 1000; ++i)
        while (!postMessage(server.window(), kRecord, sender, i)) std::this_thread::yield();
    });
  for (auto& t : senders) t.join();
  server.stop();
  const auto& got = server.recorder().got;
  ASSERT_EQ(got.size(), 3000u);
  std::vector<MParam> next(3, 0);
  for (auto [sender, i] : got) EXPECT_EQ(i, next[sender]++) << "sender " << sender;
  EXPECT_EQ(server.end().msg, kQuitLoop);
  EXPECT_EQ(server.end().mp2, 7u);  // the carried value reaches the loop's end
}

TEST(MessageQueue, SendToAnotherThreadReturnsTheProceduresResult) {
  ServerThread server;
  EXPECT_EQ(sendMessage(server.window(), kDouble, 21), 42u);
  // Also from a thread that has no queue of its own.
  std::thread t([&] { EXPECT_EQ(sendMessage(server.window(), kDouble, 50), 100u); });
  t.join();
}

TEST(MessageQueue, TwoThreadsSendingToEachOtherAtOnceBothFinish) {
  ServerThread a, b;
  // Each thread sends to the other while the other sends to it: both must be served while
  // waiting. Repeat to catch the interleavings.
  for (int round = 0; round < 200; ++round) {
    std::promise<MResult> ra, rb;
    std::thread ta([&] { ra.set_value(sendMessage(a.window(), kAskPeer, b.window(), 10)); });
    std::thread tb([&] { rb.set_value(sendMessage(b.window(), kAskPeer, a.window(), 20)); });
    auto fa = ra.get_future(), fb = rb.get_future();
    ASSERT_EQ(fa.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "round " << round;
    ASSERT_EQ(fb.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "round " << round;
    EXPECT_EQ(fa.get(), 21u);
    EXPECT_EQ(fb.get(), 41u);
    ta.join();
    tb.join();
  }
}

TEST(MessageQueue, SendToOwnWindowRunsNestedAtOnce) {
  MessageQueue q;
  registerClass("Recorder", recorderProc);
  Recorder rec;
  WindowSpec s;
  s.parent = kObjectRoot;
  s.className = "Recorder";
  WindowHandle w = createWindow(s);
  setWindowPtr(w, 0, &rec);
  EXPECT_EQ(sendMessage(w, kAskPeer, w, 5), 11u);  // nested send to itself
  EXPECT_EQ(q.pending(), 0u);
}

TEST(MessageQueue, PostToAFullQueueFailsAndARetryAfterItDrainsSucceeds) {
  MessageQueue q(3);
  registerClass("Recorder", recorderProc);
  Recorder rec;
  WindowSpec s;
  s.parent = kObjectRoot;
  s.className = "Recorder";
  WindowHandle w = createWindow(s);
  setWindowPtr(w, 0, &rec);
  // Another thread fills the queue; the third post beyond capacity fails.
  std::thread t([&] {
    for (MParam i = 0; i < 3; ++i) EXPECT_TRUE(postMessage(w, kRecord, 0, i));
    EXPECT_FALSE(postMessage(w, kRecord, 0, 3));
  });
  t.join();
  EXPECT_EQ(q.pending(), 3u);
  QueueMessage m;
  ASSERT_TRUE(q.getMessage(m));
  q.dispatchMessage(m);
  // Retry every millisecond, as the senders that must not lose a reply do.
  std::thread retry([&] {
    while (!postMessage(w, kRecord, 0, 3)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  retry.join();
  q.processPending();
  ASSERT_EQ(rec.got.size(), 4u);
  for (MParam i = 0; i < 4; ++i) EXPECT_EQ(rec.got[i].second, i);
}

TEST(MessageQueue, PostAndSendToAMissingWindowFail) {
  MessageQueue q;
  EXPECT_FALSE(postMessage(0x7FFFFFFF, kRecord, 0, 0));
  EXPECT_EQ(sendMessage(0x7FFFFFFF, kDouble, 1), 0u);
}

TEST(MessageQueue, SendWaitingForAThreadWhoseQueueGoesAwayIsAnsweredZero) {
  std::promise<WindowHandle> made;
  std::promise<void> sendStarted;
  std::thread owner([&] {
    MessageQueue q;
    registerClass("Recorder", recorderProc);
    WindowSpec s;
    s.parent = kObjectRoot;
    s.className = "Recorder";
    made.set_value(createWindow(s));
    sendStarted.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The queue ends without ever serving the send.
  });
  WindowHandle w = made.get_future().get();
  sendStarted.set_value();
  EXPECT_EQ(sendMessage(w, kDouble, 4), 0u);
  owner.join();
  EXPECT_FALSE(isWindow(w));
}

TEST(MessageQueue, AWindowDestroyedFromAnotherThreadDropsWhatWasQueuedForIt) {
  std::promise<std::pair<WindowHandle, MessageQueue*>> made;
  Recorder rec;
  std::atomic<bool> destroyedSeen{false};
  std::thread owner([&] {
    MessageQueue q(256);
    registerClass("Recorder", recorderProc);
    WindowSpec s;
    s.parent = kObjectRoot;
    s.className = "Recorder";
    WindowHandle w = createWindow(s);
    setWindowPtr(w, 0, &rec);
    made.set_value({w, &q});
    q.runLoop({kQuitLoop});
    destroyedSeen = !isWindow(w);
  });
  auto [w, q] = made.get_future().get();
  // Keep the owner busy so that the posts stay queued while the window goes.
  std::promise<void> release, busy;
  std::thread blocker([&, w = w] {
    runOnWindowThread(w, [&]() -> MResult {
      busy.set_value();
      release.get_future().wait();
      return 0;
    });
  });
  busy.get_future().wait();
  for (MParam i = 0; i < 200; ++i) ASSERT_TRUE(postMessage(w, kRecord, 0, i));
  std::thread destroyer([w = w] { EXPECT_TRUE(destroyWindow(w)); });
  while (sendsWaitingFor(w) == 0) std::this_thread::yield();  // the destroyer's send is queued
  release.set_value();
  blocker.join();
  destroyer.join();  // served before the posts: sends come first
  EXPECT_FALSE(isWindow(w));
  EXPECT_FALSE(postMessage(w, kRecord, 0, 999));
  EXPECT_EQ(sendMessage(w, kDouble, 4), 0u);
  EXPECT_FALSE(destroyWindow(w));
  while (!q->post(kQuitLoop)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  owner.join();
  EXPECT_TRUE(destroyedSeen);
  EXPECT_TRUE(rec.got.empty());  // what was still queued never reached the gone window
}

namespace {
std::atomic<int> ticks{0};
MResult tickProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Timer && mp1 == 9 && ++ticks == 3) {
    stopTimer(w, 9);
    postMessage(w, kQuitLoop, 0, 0);
  }
  return defaultWindowProc(w, m, mp1, mp2);
}
}  // namespace

TEST(MessageQueue, TimerMessagesCarryTheTimersNumberUntilStopped) {
  ticks = 0;
  std::thread t([] {
    MessageQueue q;
    registerClass("Ticker", tickProc);
    WindowSpec s;
    s.parent = kObjectRoot;
    s.className = "Ticker";
    WindowHandle w = createWindow(s);
    ASSERT_TRUE(startTimer(w, 9, 5));
    QueueMessage end = q.runLoop({kQuitLoop});
    EXPECT_EQ(end.msg, kQuitLoop);
  });
  t.join();
  EXPECT_EQ(ticks.load(), 3);
}

TEST(MessageQueue, OnlyTheLoopsOwnEndMessageEndsIt) {
  ServerThread server;
  // The system's quit does not end a loop that waits for its own end message.
  EXPECT_TRUE(postMessage(server.window(), msg::Quit, 0, 0));
  EXPECT_EQ(sendMessage(server.window(), kDouble, 2), 4u);
  server.stop();
  EXPECT_EQ(server.end().msg, kQuitLoop);
}

// The Calc Manager's way with a dialog of the main thread: it writes controls from its own
// thread (each write runs on the dialog's thread) and posts replies; the dialog sees the
// selection change as an ordinary notification.
namespace {
std::vector<std::pair<std::uint16_t, std::uint16_t>> dialogNotes;
MResult ownerDialog(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Control) dialogNotes.emplace_back(lowWord(mp1), highWord(mp1));
  if (m == kRecord) {
    dialogNotes.emplace_back(0, static_cast<std::uint16_t>(mp2));
    return 0;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}
}  // namespace

TEST(MessageQueue, ControlWritesFromAnotherThreadRunOnTheDialogsThread) {
  MessageQueue q(64);
  DialogTemplate t{1, "Case", ws::Visible, {0, 0, 100, 60},
                   {{442, ControlKind::EntryField, "", ws::Visible, {}},
                    {401, ControlKind::DropDownList, "", ws::Visible, {}}}};
  WindowHandle dlg = loadDialog(kDesktop, 0, ownerDialog, t);
  for (const char* s : {"Term Certain ", "Single Life ", "Joint Life "}) insertItem(dialogItem(dlg, 401), s);
  dialogNotes.clear();  // the first focus
  std::thread engine([dlg] {
    setDialogItemText(dlg, 442, "$12,345.67");
    sendDialogItemMessage(dlg, 401, msg::ListSelectItem, 1, 1);
    postMessage(dlg, kRecord, 0, 99);
    postMessage(dlg, kQuitLoop);
  });
  q.runLoop({kQuitLoop});
  engine.join();
  EXPECT_EQ(dialogItemText(dlg, 442), "$12,345.67");
  EXPECT_EQ(dialogItemText(dlg, 401), "Single Life ");
  using P = std::pair<std::uint16_t, std::uint16_t>;
  EXPECT_EQ(dialogNotes, (std::vector<P>{{442, notify::Change}, {401, notify::Select}, {0, 99}}));
}
