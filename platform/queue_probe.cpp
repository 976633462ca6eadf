/*
 * Counts the sends queued in a window's core, holding the core's mutex while reading.
 */
#include "platform/queue_probe.h"

#include "platform/window_internal.h"

namespace platform {

std::size_t sendsWaitingFor(WindowHandle window) {
  auto w = detail::findWindow(window);
  if (!w || !w->core) return 0;
  std::lock_guard lock(w->core->mutex);
  return w->core->sends.size();
}

}  // namespace platform
