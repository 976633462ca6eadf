/*
 * Counts nested wait pointer requests on the calling thread's queue core and tells the view when
 * the count leaves zero or returns to it.
 */
#include "platform/window_pointer.h"

#include "platform/window_internal.h"

namespace platform {

namespace {
void tellView(detail::QueueCore& core, bool wait) {
  if (WindowView* v = detail::viewFor(core)) v->pointerChanged(wait);
}
}  // namespace

void showWaitPointer() {
  auto core = detail::currentCore();
  if (core && ++core->waitPointer == 1) tellView(*core, true);
}

void clearWaitPointer() {
  auto core = detail::currentCore();
  // A clear without a matching show finds zero and changes nothing.
  if (core && core->waitPointer > 0 && --core->waitPointer == 0) tellView(*core, false);
}

bool waitPointerShown() {
  auto core = detail::currentCore();
  return core && core->waitPointer > 0;
}

}  // namespace platform
