/*
 * Keeps one process-wide text behind a mutex and passes newly set text to a single replaceable
 * hook.
 */
#include "platform/window_clipboard.h"

#include <mutex>

namespace platform {
namespace {
struct Clipboard {
  std::mutex mutex;
  std::string text;
  std::function<void(const std::string&)> hook;
};
Clipboard& clipboard() {
  static Clipboard c;
  return c;
}
}  // namespace

void setClipboardText(std::string_view utf8) {
  std::function<void(const std::string&)> hook;
  std::string copy(utf8);
  {
    auto& c = clipboard();
    std::lock_guard lock(c.mutex);
    c.text = copy;
    hook = c.hook;
  }
  // Runs after the lock is released, so the hook may itself call clipboardText or setClipboardHook
  // without deadlocking on the non-recursive mutex.
  if (hook) hook(copy);
}

std::string clipboardText() {
  auto& c = clipboard();
  std::lock_guard lock(c.mutex);
  return c.text;
}

void setClipboardHook(std::function<void(const std::string&)> hook) {
  auto& c = clipboard();
  std::lock_guard lock(c.mutex);
  c.hook = std::move(hook);
}

}  // namespace platform
