// The main window's side of the shell on one thread: fake managers that record what they
// are sent and answer only when told, so every step of the close handshake can be seen.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <optional>

#include "platform/message_queue.h"
#include "platform/window.h"
#include "shell/main_window_core.h"

namespace shell {
namespace {

using namespace platform;

// Drives the main window's procedure with fake managers that are simple windows noting what
// reaches them. A test posts messages and empties the fixture's queue itself, so it decides when
// an answer arrives. A shutdown runs from UM_BEGIN_SHUTDOWN through the questions about background
// threads to a round of UM_SYNC, a round of UM_CLOSE and at last UM_QUIT_LOOP with the carried
// value. The window procedures are static and find the running fixture through a thread-local
// pointer. One test puts a manager on a thread of its own to meet a full queue.
struct Seen {
  int manager;  // slot: 0 Packet ... 4 Disk
  MsgId msg;
  MParam mp1, mp2;
  bool operator==(const Seen&) const = default;
};

struct CoreTest;
// Window procedures get no object pointer, so they reach the fixture through this. It is valid
// from SetUp to TearDown and only on the test's own thread; on another thread it is null.
thread_local CoreTest* current = nullptr;

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before a window exists, because both procedures go through it.
    current = this;
    std::error_code ec;
    pool = SharedPool::create(ec);
    ASSERT_TRUE(pool);
    ctx.pool = pool.get();
    ctx.poolMutex = &poolMutex;
    ctx.msgBoxMutex = &boxMutex;
    ctx.boxes = &boxes;
    ctx.observer = [this](ShellEvent e, std::uintptr_t) { events.push_back(e); };
    registerClass("ORV/2 core test", MainProc, 0, 1);
    registerClass("Fake manager", FakeProc, 0, 2);
    WindowSpec spec;
    spec.className = "ORV/2 core test";
    // The window is given the context at its creation, so the pool, the mutexes and the boxes are
    // put in beforehand.
    spec.createData = &ctx;
    mainWindow = createWindow(spec);
    ctx.hwndMain = mainWindow;
    for (int i = 0; i < kManagerCount; ++i) {
      WindowSpec f;
      f.parent = kObjectRoot;
      f.className = "Fake manager";
      fakes[i] = createWindow(f);
      // One procedure serves all the fakes; the slot number kept in the window tells it which of
      // them was called.
      setWindowWord(fakes[i], 0, MParam(i));
    }
  }
  void TearDown() override {
    // Entries still registered when a test ends hold names in the pool, and these are given back
    // while the pool still exists.
    for (auto& s : ctx.background) poolFree(ctx, s.name, s.nameSize);
    current = nullptr;
  }

  // Catches the final quit and keeps its carried value, so quits shows how often a shutdown ended
  // and with what. Everything else goes to the real procedure.
  static MResult MainProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
    if (m == UM_QUIT_LOOP) {
      current->quits.push_back(mp2);
      return 0;
    }
    return HeadlessMainWindowProc(w, m, mp1, mp2);
  }
  // Records the two handshake messages and answers them only if autoAnswer is set; otherwise the
  // test answers through answerSync and answerClosed. UM_HANDLE replies go to a list of their own,
  // so the handshake checks do not see them.
  static MResult FakeProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
    const int slot = static_cast<int>(windowWord(w, 0));
    if (m == UM_SYNC || m == UM_CLOSE) {
      current->seen.push_back({slot, m, mp1, mp2});
      if (current->autoAnswer) {
        // The message's first parameter is the window to answer. The answer's first parameter is
        // the fake's own handle, by which the main window tells the managers apart.
        if (m == UM_SYNC) postMessage(mp1, UM_SYNC, w, 0);
        else postMessage(mp1, UM_CLOSED, w, mp2);
      }
      return 0;
    }
    if (m == UM_HANDLE) {
      current->handles.push_back({slot, m, mp1, mp2});
      return 0;
    }
    return defaultWindowProc(w, m, mp1, mp2);
  }

  void registerManagers(std::initializer_list<int> slots) {
    // Indexed by slot. The ids have a gap at 1002, so they cannot be worked out from the slot:
    // slot 0 is 1001, but slot 1 is 1003.
    static constexpr std::uint16_t ids[] = {1001, 1003, 1004, 1005, 1006};
    for (int s : slots) postMessage(mainWindow, UM_HANDLE, ids[s], fakes[s]);
    queue.processPending();
  }
  void answerSync(int slot) { postMessage(mainWindow, UM_SYNC, fakes[slot], 0); queue.processPending(); }
  void answerClosed(int slot) { postMessage(mainWindow, UM_CLOSED, fakes[slot], 0); queue.processPending(); }
  void beginShutdown(std::uint32_t carried) {
    postMessage(mainWindow, UM_BEGIN_SHUTDOWN, 0, carried);
    queue.processPending();
  }
  std::vector<Seen> seenOf(MsgId m) const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
      if (s.msg == m) out.push_back(s);
    return out;
  }

  // Declared first, so it is there before the fixture makes its windows and is the last of these
  // members to go. It has room for 200 messages.
  MessageQueue queue{200};
  std::unique_ptr<SharedPool> pool;
  Mutex poolMutex, boxMutex;
  RecordedBoxes boxes;
  AppContext ctx;
  WindowHandle mainWindow = 0;
  WindowHandle fakes[kManagerCount] = {};
  std::vector<Seen> seen, handles;
  std::vector<MParam> quits;
  std::vector<ShellEvent> events;
  bool autoAnswer = false;
};

TEST_F(CoreTest, SynchronisesInSlotOrderAndClosesOnlyAfterEveryAnswer) {
  registerManagers({4, 2, 0, 3, 1});  // announced in any order
  beginShutdown(42);
  const auto syncs = seenOf(UM_SYNC);
  ASSERT_EQ(syncs.size(), 5u);
  // The carried 42 already travels with UM_SYNC, while UM_CLOSE further down carries 0.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(syncs[i], (Seen{i, UM_SYNC, mainWindow, 42})) << i;

  // Slot 2 is held back. Four answers out of five must not start the closing, whatever order they
  // come in.
  for (int s : {3, 0, 4, 1}) answerSync(s);
  EXPECT_TRUE(seenOf(UM_CLOSE).empty()) << "closed before the Print Manager answered";
  answerSync(2);
  const auto closes = seenOf(UM_CLOSE);
  ASSERT_EQ(closes.size(), 5u);
  const int closeOrder[] = {3, 1, 2, 4, 0};  // Valuation, Calc, Print, Disk, Packet
  // The managers are closed in an order of their own, which is neither the slot order nor that of
  // the answers.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(closes[i], (Seen{closeOrder[i], UM_CLOSE, mainWindow, 0})) << i;

  for (int s : {0, 1, 2, 3}) answerClosed(s);
  EXPECT_TRUE(quits.empty());
  // The last missing answer, and not the last slot as such, is what lets the quit go out.
  answerClosed(4);
  EXPECT_EQ(quits, std::vector<MParam>{42});
  EXPECT_EQ(ctx.shutdownCounter, 1u);
}

struct CarriedCase {
  std::vector<int> managers;
  std::uint32_t carried;
};
class CarriedTest : public CoreTest, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedTest, CarriedValueReachesTheFinalQuit) {
  const CarriedCase& c = GetParam();
  // The fakes answer by themselves here, since only the two ends matter: the value put in and the
  // value that comes out.
  autoAnswer = true;
  static constexpr std::uint16_t ids[] = {1001, 1003, 1004, 1005, 1006};
  for (int s : c.managers) postMessage(mainWindow, UM_HANDLE, ids[s], fakes[s]);
  queue.processPending();
  beginShutdown(c.carried);
  for (int i = 0; i < 4; ++i) queue.processPending();  // the answers, then the answers to those
  EXPECT_EQ(quits, std::vector<MParam>{c.carried});
  EXPECT_EQ(seenOf(UM_CLOSE).size(), c.managers.size());
}

// Covers no manager, one, some and all of them. 0xFFFFFFFF checks that the full 32 bits survive
// the trip and are not taken for a negative number or an error.
INSTANTIATE_TEST_SUITE_P(Paths, CarriedTest,
                         ::testing::Values(CarriedCase{{}, 0}, CarriedCase{{}, 1}, CarriedCase{{0}, 7},
                                           CarriedCase{{1, 2}, 0xFFFFFFFFu}, CarriedCase{{0, 1, 2, 3, 4}, 1}));

// With nobody to wait for, both rounds are passed over and the quit comes from the same request,
// still with its value.
TEST_F(CoreTest, WithNoManagerTheLoopEndsAtOnce) {
  postMessage(mainWindow, UM_BEGIN_SHUTDOWN, 0, 9);
  queue.processPending();
  EXPECT_EQ(quits, std::vector<MParam>{9});
  EXPECT_TRUE(seen.empty());
}

TEST_F(CoreTest, AnswersOutsideAShutdownChangeNothing) {
  registerManagers({0, 1, 2, 3, 4});
  for (int s = 0; s < 5; ++s) {
    answerSync(s);
    answerClosed(s);
  }
  EXPECT_EQ(ctx.shutdownCounter, 0u);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(quits.empty());
  // ... and a shutdown afterwards still waits for every manager.
  beginShutdown(3);
  // Manager 4 answered before the shutdown but not during it. Had the early answer been
  // remembered, these four would have completed the round.
  for (int s : {0, 1, 2, 3}) answerSync(s);
  EXPECT_TRUE(seenOf(UM_CLOSE).empty());
}

TEST_F(CoreTest, StrayOrRepeatedAnswersDuringAShutdownDoNotCount) {
  registerManagers({0, 1, 2});
  beginShutdown(0);
  answerSync(0);
  answerSync(0);  // twice from the Packet Manager
  // Three sync answers have come in by now for three managers, so a plain count would already
  // start the closing. Only manager 0 has truly answered.
  answerSync(3);  // from a window that was never asked
  answerClosed(1);  // a close answer while synchronising
  EXPECT_TRUE(seenOf(UM_CLOSE).empty());
  answerSync(1);
  answerSync(2);
  EXPECT_EQ(seenOf(UM_CLOSE).size(), 3u);
  answerSync(1);  // a late sync while closing
  answerClosed(0);
  answerClosed(0);
  // Again three close answers, but two are from manager 0; manager 1 is still missing.
  answerClosed(2);
  EXPECT_TRUE(quits.empty());
  answerClosed(1);
  EXPECT_EQ(quits, std::vector<MParam>{0});
}

TEST_F(CoreTest, ASecondShutdownRequestWhileOneRunsIsIgnored) {
  registerManagers({0, 1});
  beginShutdown(5);
  beginShutdown(6);
  // Two managers were asked once each. If the second request had been taken up there would be four
  // messages.
  EXPECT_EQ(seenOf(UM_SYNC).size(), 2u);
  // Switched on only now, so the sync messages above stayed unanswered and the first shutdown was
  // still open when the second request came.
  autoAnswer = true;
  answerSync(0);
  answerSync(1);
  for (int i = 0; i < 3; ++i) queue.processPending();
  beginShutdown(7);  // after the end as well
  queue.processPending();
  // The single 5 shows that neither the 6 during the shutdown nor the 7 after it had an effect.
  EXPECT_EQ(quits, std::vector<MParam>{5});
}

TEST_F(CoreTest, HandleRegistryAnswersQueries) {
  // Before registration: handle 0. Unknown ids: no answer.
  postMessage(mainWindow, UM_QUERY_HANDLE, 1004, fakes[1]);
  postMessage(mainWindow, UM_QUERY_HANDLE, 1002, fakes[1]);
  queue.processPending();
  registerManagers({2});
  postMessage(mainWindow, UM_QUERY_HANDLE, 1004, fakes[1]);
  postMessage(mainWindow, UM_QUERY_HANDLE, 1007, fakes[1]);
  postMessage(mainWindow, UM_HANDLE, 1002, fakes[3]);  // not a manager's id: ignored
  queue.processPending();
  // Replies go to the window named in the query, here slot 1, and repeat the id asked for. 1004
  // gives 0 before registration and the handle after it, 1007 is answered with 0, and 1002 gets no
  // answer at all.
  const std::vector<Seen> expected = {{1, UM_HANDLE, 1004, 0}, {1, UM_HANDLE, 1004, fakes[2]}, {1, UM_HANDLE, 1007, 0}};
  EXPECT_EQ(handles, expected);
  for (int i = 0; i < kManagerCount; ++i) EXPECT_EQ(ctx.managers[i].load(), i == 2 ? fakes[2] : 0) << i;
}

// A manager on a thread of its own whose queue (one message) is full when the shutdown
// begins; it starts taking messages only once the handshake has started.
MResult FullManagerProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == UM_SYNC) postMessage(mp1, UM_SYNC, w, 0);
  // After its answer the manager posts itself the message that ends its loop; without it the join
  // at the end of the test would not return.
  if (m == UM_CLOSE) {
    postMessage(mp1, UM_CLOSED, w, mp2);
    postMessage(w, UM_QUIT_LOOP, 0, 0);
  }
  return m == UM_SYNC || m == UM_CLOSE ? 0 : defaultWindowProc(w, m, mp1, mp2);
}

TEST_F(CoreTest, PostsToAFullManagerQueueAreRetriedUntilTaken) {
  std::mutex mutex;
  std::condition_variable cv;
  bool started = false, go = false;
  WindowHandle manager = 0;
  // Replaces the fixture's observer, so the start of the handshake is what lets the worker go on.
  // The main window must then cope with a queue that is full at its first post.
  ctx.observer = [&](ShellEvent e, std::uintptr_t) {
    if (e != ShellEvent::HandshakeStarted) return;
    std::lock_guard lock(mutex);
    go = true;
    cv.notify_all();
  };
  std::thread worker([&] {
    MessageQueue q(1);
    registerClass("Full manager", FullManagerProc, 0, 1);
    WindowSpec spec;
    spec.parent = kObjectRoot;
    spec.className = "Full manager";
    const WindowHandle w = createWindow(spec);
    postMessage(w, msg::User, 0, 0);  // the queue is full now
    std::unique_lock lock(mutex);
    manager = w;
    started = true;
    cv.notify_all();
    // The wait gives up the mutex meanwhile, so the observer can set go. Until then the worker
    // takes nothing from its queue.
    cv.wait(lock, [&] { return go; });
    lock.unlock();
    q.runLoop({UM_QUIT_LOOP});
  });
  {
    // The handle is written by the worker, so it may be registered only after started has been
    // seen under the mutex.
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return started; });
  }
  postMessage(mainWindow, UM_HANDLE, ID_PACKET_MANAGER, manager);
  queue.processPending();
  beginShutdown(3);
  // Bounded, so a lost message shows as a failed check and not as a hang. Yielding gives the
  // worker time to empty its queue between the retries.
  for (int i = 0; i < 200000 && quits.empty(); ++i) {
    queue.processPending();
    std::this_thread::yield();
  }
  EXPECT_EQ(quits, std::vector<MParam>{3});
  if (quits.empty()) postMessage(manager, UM_QUIT_LOOP, 0, 0);  // lost: end the thread all the same
  worker.join();
}

// A background thread that runs until its stop flag is set.
struct Worker {
  StopFlag stop = makeStopFlag();
  ThreadId id = 0;
  void start() {
    // The thread takes its own copy of the shared flag, so the flag lives at least as long as the
    // loop that reads it.
    id = startThread([flag = stop] {
      while (flag->load() == 0) std::this_thread::yield();
    });
  }
};

TEST_F(CoreTest, NoToTheThreadQuestionAbandonsTheShutdownAndALaterOneAsksAgain) {
  registerManagers({0});
  Worker a, b;
  a.start();
  b.start();
  for (Worker* w : {&a, &b}) {
    const char* name = w == &a ? "Searching drive C:" : "Sorting Files";
    // Sent and not posted, because the result matters: 1 says that the thread was registered. The
    // stop flag comes second, as it is matched to the entry by the thread's id.
    ASSERT_EQ(sendMessage(mainWindow, UM_THREAD_STARTED, w->id, mpFromPtr(name)), 1u);
    ASSERT_EQ(sendMessage(mainWindow, UM_THREAD_STOPFLAG, w->id, mpFromPtr(&w->stop)), 1u);
  }
  // The answers are queued beforehand, since the questions are asked while beginShutdown is still
  // running.
  boxes.pushAnswer(1);  // Yes for the first
  boxes.pushAnswer(2);  // No for the second
  beginShutdown(0);
  auto shown = boxes.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, BoxKind::YesNo);
  EXPECT_EQ(shown[0].title, "BACKGROUND THREAD STILL RUNNING");
  EXPECT_EQ(shown[0].text, "Thread: 'Searching drive C:' is still running!\n\nDo you want to terminate it?");
  EXPECT_EQ(shown[1].text, "Thread: 'Sorting Files' is still running!\n\nDo you want to terminate it?");
  EXPECT_EQ(shown[0].owner, mainWindow);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(ctx.shutdownCounter, 0u);
  // The Yes to the first thread has no effect of its own: a later No leaves both threads running
  // and both flags at 0.
  EXPECT_TRUE(threadRunning(a.id) && threadRunning(b.id));
  EXPECT_EQ(a.stop->load() + b.stop->load(), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), ShellEvent::ShutdownAbandoned), 1);

  boxes.pushAnswer(1);
  boxes.pushAnswer(1);
  beginShutdown(0);
  // The count includes the two boxes of the first attempt, so the earlier Yes was not remembered.
  EXPECT_EQ(boxes.count(), 4u) << "asked again about both";
  EXPECT_FALSE(threadRunning(a.id));
  EXPECT_FALSE(threadRunning(b.id));
  EXPECT_EQ(a.stop->load(), 1);
  for (const auto& s : ctx.background) EXPECT_EQ(s.thread, 0u);
  // The one manager is asked to synchronise for the first time now; the abandoned attempt did not
  // reach it.
  EXPECT_EQ(seenOf(UM_SYNC).size(), 1u);
  EXPECT_TRUE(pool->report().blocks.empty()) << pool->leakSummary();
}

// A stopped thread ends without UM_THREAD_ENDED and lets go of its flag; the registry's
// copy keeps it, so the shutdown that stops the thread writes a live flag.
TEST_F(CoreTest, TheRegistryKeepsAStopFlagAliveAfterItsThreadLetGoOfIt) {
  registerManagers({0});
  // A weak pointer watches the flag without keeping it alive, so it tells whether somebody else
  // still holds a share.
  std::weak_ptr<std::atomic<std::int32_t>> seenFlag;
  const ThreadId id = startThread([] {});
  {
    StopFlag flag = makeStopFlag();
    seenFlag = flag;
    ASSERT_EQ(sendMessage(mainWindow, UM_THREAD_STARTED, id, mpFromPtr("Marking Files as being Backed Up")), 1u);
    // The address passed is that of a local, so the registry has to take its share during this
    // call; the block ends right after it.
    ASSERT_EQ(sendMessage(mainWindow, UM_THREAD_STOPFLAG, id, mpFromPtr(&flag)), 1u);
  }
  ASSERT_TRUE(waitThread(id));
  ASSERT_FALSE(seenFlag.expired()) << "the registry holds its own share";
  // The thread has ended but was not signed off, so its entry is still there and the question is
  // still asked.
  boxes.pushAnswer(1);
  beginShutdown(0);
  EXPECT_TRUE(seenFlag.expired()) << "freed with the slot";
  for (const auto& s : ctx.background) EXPECT_EQ(s.thread, 0u);
}

// The ids are bare numbers with no threads behind them, as only the bookkeeping is tested. 100 to
// 149 fill the fifty slots in order, and the next one is turned away with 0.
TEST_F(CoreTest, ThreadRegistryKeepsFiftyAndFreesNames) {
  for (ThreadId id = 100; id < 150; ++id)
    ASSERT_EQ(sendMessage(mainWindow, UM_THREAD_STARTED, id, mpFromPtr("worker")), 1u) << id;
  EXPECT_EQ(sendMessage(mainWindow, UM_THREAD_STARTED, 150, mpFromPtr("one too many")), 0u);
  EXPECT_EQ(ctx.background[0].thread, 100u);
  EXPECT_STREQ(ctx.background[49].name, "worker");
  EXPECT_EQ(sendMessage(mainWindow, UM_THREAD_STOPFLAG, 150, 0), 0u) << "not registered";
  for (ThreadId id = 100; id < 150; ++id) postMessage(mainWindow, UM_THREAD_ENDED, id, 0);
  queue.processPending();
  for (const auto& s : ctx.background) EXPECT_EQ(s.thread, 0u);
  EXPECT_TRUE(pool->report().blocks.empty()) << pool->leakSummary();
}

}  // namespace
}  // namespace shell
