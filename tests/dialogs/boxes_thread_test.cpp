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
