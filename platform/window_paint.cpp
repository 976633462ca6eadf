/*
 * Delivers queued paint messages to a window procedure with a surface that records the drawing,
 * and keeps the recording with the window. invalidateWindow posts a paint unless one is pending,
 * dispatchQueued clears that flag and stores what was drawn, and lastPaint copies it out on the
 * window's thread.
 */
#include "platform/window_paint.h"

#include "platform/message_queue.h"
#include "platform/window_internal.h"

namespace platform {
namespace detail {
namespace {

class RecordingSurface final : public PaintSurface {
 public:
  RecordingSurface(Rect bounds, std::vector<PaintOp>& ops) : bounds_(bounds), ops_(ops) {}
  Rect bounds() const override { return bounds_; }
  FontMetrics font() const override { return kDefaultFontMetrics; }
  void fillRect(const Rect& r, Color c) override { ops_.push_back(PaintOp{PaintOp::Fill, r, c, {}}); }
  void drawText(int x, int top, std::string_view s, Color c) override {
    ops_.push_back(PaintOp{PaintOp::Text, Rect{x, top, 0, 0}, c, std::string(s)});
  }

 private:
  Rect bounds_;
  std::vector<PaintOp>& ops_;
};

}  // namespace

// A queued paint request reaches the procedure with a surface that records.
MResult dispatchQueued(const std::shared_ptr<Window>& w, const QueueMessage& m) {
  if (m.msg != msg::Paint || m.mp1 != 0) return callProc(w, m.msg, m.mp1, m.mp2);
  // Cleared before the call, so a procedure that invalidates its own window while painting gets
  // another paint.
  w->paintPending = false;
  std::vector<PaintOp> ops;
  Rect r = w->rect;
  RecordingSurface surface(Rect{0, 0, r.cx, r.cy}, ops);
  MResult result = callProc(w, msg::Paint, mpFromPtr(static_cast<PaintSurface*>(&surface)), 0);
  // The procedure may have destroyed its window, hence the second lookup by handle before storing.
  if (findWindow(w->handle)) w->lastPaint = std::move(ops);
  return result;
}

}  // namespace detail

using namespace detail;

bool invalidateWindow(WindowHandle window) {
  return runOnWindowThread(window, [window]() -> MResult {
           auto w = findWindow(window);
           if (!w) return 0;
           if (viewFor(*w->core)) {
             notifyView(window, Change::Paint);
             return 1;
           }
           // The flag takes the result of the post: if that failed, the next request tries again.
           if (!w->paintPending) w->paintPending = postMessage(window, msg::Paint, 0, 0);
           return 1;
         }) != 0;
}

std::vector<PaintOp> lastPaint(WindowHandle window) {
  std::vector<PaintOp> out;
  runOnWindowThread(window, [&]() -> MResult {
    if (auto w = findWindow(window)) out = w->lastPaint;
    return 0;
  });
  return out;
}

}  // namespace platform
