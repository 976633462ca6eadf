/*
 * Holds images in a process-wide table under number handles, guarded by one mutex. Images are
 * immutable and shared, so a reader can go on using one after another thread has deleted its
 * handle.
 */
#include "platform/bitmap.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct Table {
  std::mutex mutex;
  std::unordered_map<BitmapHandle, std::shared_ptr<const Bitmap>> bitmaps;
  BitmapHandle next = 1;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

BitmapHandle createBitmap(const Bitmap& image) {
  // Readers can rely on exactly width times height pixels: a 4 by 3 image must bring 12.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    return 0;
  // The pixels are copied before the lock is taken, so a large image does not hold up other
  // threads.
  auto copy = std::make_shared<const Bitmap>(image);
  Table& t = table();
  std::lock_guard lock(t.mutex);
  BitmapHandle h = t.next++;
  t.bitmaps.emplace(h, std::move(copy));
  return h;
}

bool deleteBitmap(BitmapHandle bitmap) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return t.bitmaps.erase(bitmap) != 0;
}

// The lock covers just the lookup; the returned pointer then keeps the pixels alive by itself.
std::shared_ptr<const Bitmap> bitmapData(BitmapHandle bitmap) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.bitmaps.find(bitmap);
  return it == t.bitmaps.end() ? nullptr : it->second;
}

std::size_t bitmapCount() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return t.bitmaps.size();
}

}  // namespace platform
