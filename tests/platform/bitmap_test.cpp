// Bitmaps by handle and the image control that shows one.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"

using namespace platform;

namespace {

// Fills exactly n * n pixels, so the pixel count agrees with the width and height.
Bitmap square(int n, Color c) {
  Bitmap b;
  b.width = n;
  b.height = n;
  b.pixels.assign(static_cast<std::size_t>(n * n), c);
  return b;
}

TEST(Bitmaps, AreCopiesHeldByHandleAndOutliveTheirDeletionWhileRead) {
  // The count is compared with this value at the end, not with zero, so bitmaps left by other
  // tests do not matter.
  std::size_t before = bitmapCount();
  Bitmap red = square(2, Color{255, 0, 0});
  BitmapHandle h = createBitmap(red);
  ASSERT_NE(h, 0u);
  red.pixels[0] = Color{0, 0, 0};  // the bitmap is a copy
  // Held across the deletion below: the handle then yields null, but the pixels live as long as
  // this pointer does.
  std::shared_ptr<const Bitmap> seen = bitmapData(h);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->pixels[0], (Color{255, 0, 0}));
  EXPECT_TRUE(deleteBitmap(h));
  EXPECT_FALSE(deleteBitmap(h));
  EXPECT_EQ(bitmapData(h), nullptr);
  EXPECT_EQ(seen->width, 2) << "a reader keeps what it holds";
  EXPECT_EQ(bitmapCount(), before);

  Bitmap wrong = square(2, Color{});
  // Three pixels for a 2 by 2 bitmap: the mismatch is refused with handle 0.
  wrong.pixels.pop_back();
  EXPECT_EQ(createBitmap(wrong), 0u);
  EXPECT_EQ(createBitmap(Bitmap{}), 0u);
  BitmapHandle next = createBitmap(square(1, Color{}));
  EXPECT_GT(next, h) << "handles are not reused";
  deleteBitmap(next);
}

TEST(ImageControl, ShowsTheBitmapItIsHandedOnItsOwnThread) {
  MessageQueue q(16);
  DialogTemplate t;
  t.rect = Rect{0, 0, 40, 40};
  t.controls = {{7, ControlKind::Image, "", ws::Visible, Rect{2, 2, 20, 20}}};
  WindowHandle dlg = loadDialog(kDesktop, 0, nullptr, t);
  ASSERT_NE(dlg, 0u);
  BitmapHandle h = createBitmap(square(3, Color{0, 0, 255}));
  EXPECT_EQ(sendDialogItemMessage(dlg, 7, msg::ImageQueryHandle), 0u);
  EXPECT_EQ(sendDialogItemMessage(dlg, 7, msg::ImageSetHandle, h), 1u);
  MResult fromOtherThread = 0;
  // Atomic because the loop below polls it while the other thread runs. It is set after the result
  // is stored, so true means the answer is in.
  std::atomic<bool> answered{false};
  // The send waits until this thread processes its queue, so join has to come after the loop;
  // joining first would leave both threads waiting.
  std::thread other([&] {
    fromOtherThread = sendDialogItemMessage(dlg, 7, msg::ImageQueryHandle);
    answered = true;
  });
  while (!answered) q.processPending();  // the send is served on the control's thread
  other.join();
  EXPECT_EQ(fromOtherThread, h);
  destroyWindow(dlg);
  EXPECT_TRUE(deleteBitmap(h)) << "the control does not own the bitmap";
}

}  // namespace
