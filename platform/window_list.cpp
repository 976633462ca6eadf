/*
 * Holds a process-wide list of switchable windows, guarded by one mutex. Adding an entry yields a
 * handle that the change, remove and switch calls look up again. Entries hold only window handles
 * and do not keep a window alive, so switching checks the window anew.
 */
#include "platform/window_list.h"

#include <algorithm>
#include <mutex>

#include "platform/window.h"

namespace platform {
namespace {

struct TaskList {
  std::mutex mutex;
  std::vector<SwitchEntry> entries;
  SwitchHandle next = 1;
};

TaskList& list() {
  static TaskList t;
  return t;
}

}  // namespace

SwitchHandle addSwitchEntry(WindowHandle window, std::string_view title, bool visible, bool jumpable) {
  if (!isWindow(window)) return 0;
  auto& t = list();
  std::lock_guard lock(t.mutex);
  // Handles count up from 1 and are not reused after removal, which leaves 0 to mean no entry.
  SwitchEntry e{t.next++, window, std::string(title), visible, jumpable};
  t.entries.push_back(e);
  return e.handle;
}

bool changeSwitchEntry(SwitchHandle entry, std::string_view title) {
  auto& t = list();
  std::lock_guard lock(t.mutex);
  for (auto& e : t.entries)
    if (e.handle == entry) return e.title = title, true;
  return false;
}

bool removeSwitchEntry(SwitchHandle entry) {
  auto& t = list();
  std::lock_guard lock(t.mutex);
  auto it = std::find_if(t.entries.begin(), t.entries.end(), [&](auto& e) { return e.handle == entry; });
  if (it == t.entries.end()) return false;
  t.entries.erase(it);
  return true;
}

SwitchHandle switchHandleOf(WindowHandle window) {
  auto& t = list();
  std::lock_guard lock(t.mutex);
  // If a window was added twice, the earliest remaining entry is the one found.
  for (auto& e : t.entries)
    if (e.window == window) return e.handle;
  return 0;
}

std::vector<SwitchEntry> switchEntries() {
  auto& t = list();
  std::lock_guard lock(t.mutex);
  return t.entries;
}

bool switchTo(SwitchHandle entry) {
  WindowHandle w = 0;
  {
    auto& t = list();
    std::lock_guard lock(t.mutex);
    for (auto& e : t.entries)
      if (e.handle == entry && e.jumpable) w = e.window;
  }
  // The lock is already released here, because the calls below can run window procedures that may
  // use this list themselves.
  if (!w || !isWindow(w)) return false;
  if (windowState(w) == WindowState::Minimized) setWindowState(w, WindowState::Normal);
  showWindow(w, true);
  return setActiveWindow(w);
}

}  // namespace platform
