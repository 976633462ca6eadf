// A manager thread's message box: the box belongs to the calling thread's queue and blocks
// only that thread; the main thread keeps serving its own windows meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "pensirolib.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "tests/dialogs/box_driver.h"

using namespace platform;
namespace pt = platform::testing;

TEST(BoxesOnThreads, EachThreadsBoxIsItsOwnAndAnswersOnThatThread) {
  std::atomic<int> done{0};
  int results[2] = {0, 0};
  auto manager = [&](int i) {
    MessageQueue q(64);
    boxtest::BoxDriver driver;
    results[i] = driver.run(
        [&](WindowHandle box) {
          EXPECT_TRUE(isOwnWindow(box));
          pt::click(box, i == 0 ? 1 : 2);
        },
        [] { return YesNoBox(0, "Calc Manager", "Go on?"); });
    ++done;
  };
  std::thread a(manager, 0), b(manager, 1);
  a.join();
  b.join();
  EXPECT_EQ(done.load(), 2);
  EXPECT_EQ(results[0], 6);
  EXPECT_EQ(results[1], 7);
}

TEST(BoxesOnThreads, AManagersBoxIsModalToAMainThreadOwnerWhileTheMainThreadRuns) {
  MessageQueue main(64);
  WindowSpec s;
  s.className = "#frame";
  s.text = "main window";
  WindowHandle owner = createWindow(s);
  std::atomic<bool> done{false};
  std::atomic<bool> enabledDuring{true};
  int result = 0;
  std::thread manager([&] {
    MessageQueue q(64);
    boxtest::BoxDriver driver;
    result = driver.run(
        [&](WindowHandle box) {
          enabledDuring = isWindowEnabled(owner);
          pt::click(box, 2);
        },
        [&] { return ErrBox(owner, "Print Manager", "The printer queue is not ready."); });
    done = true;
  });
  // The main thread goes on serving its windows (the box disables and enables its owner).
  while (!done) {
    pt::processPending();
    std::this_thread::yield();
  }
  manager.join();
  pt::processPending();
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(enabledDuring.load());
  EXPECT_TRUE(isWindowEnabled(owner));
  destroyWindow(owner);
}
