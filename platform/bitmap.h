// Bitmaps: pixel images held by handle, as an image control shows them. A module's images are
// data compiled into it; loading one makes a bitmap, which its user deletes when done. Handles
// are process-wide, so a view on another thread can read what a control shows.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/message.h"
#include "platform/window_paint.h"

namespace platform {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<Color> pixels;  // row by row, top row first
};

using BitmapHandle = std::uintptr_t;  // 0: none; never reused within a run

// A copy of `image` held by a new handle (0 for an image with no pixels or a wrong size).
BitmapHandle createBitmap(const Bitmap& image);
bool deleteBitmap(BitmapHandle bitmap);  // false: no such bitmap
// The pixels, kept alive for the caller even if the bitmap is deleted meanwhile; null if none.
std::shared_ptr<const Bitmap> bitmapData(BitmapHandle bitmap);
std::size_t bitmapCount();  // bitmaps not yet deleted (for leak checks)

namespace msg {
inline constexpr MsgId ImageSetHandle = 0x0190;    // mp1 the bitmap (0: none); the control does not own it
inline constexpr MsgId ImageQueryHandle = 0x0191;
}  // namespace msg

}  // namespace platform
