/*
 * Runs help instances as object windows whose state hangs off the window's pointer slot. Requests
 * arrive as messages, are turned into a panel number, recorded, and passed to the viewer if one is
 * set. A mutex guards the frame associations and the help hook; the viewer pointer and an
 * instance's counters are atomics read without it. The state is attached just after the window is
 * created and freed when the window is destroyed.
 */
#include "platform/help.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/message_queue.h"
#include "platform/window.h"

namespace platform {

namespace {

constexpr char kHelpClass[] = "#help";

struct HelpData {
  HelpInit init;
  HelpLibrary library;
  HelpPanel index;
  std::atomic<std::uint16_t> last{0};
  std::atomic<std::size_t> shown{0};
  std::atomic<WindowHandle> active{0};
};

std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::map<WindowHandle, WindowHandle>& associations() {  // frame -> instance
  static std::map<WindowHandle, WindowHandle> m;
  return m;
}
std::atomic<HelpViewer*> gViewer{nullptr};
HelpHook& hook() {
  static HelpHook h;
  return h;
}

// The class is checked first because slot 0 holds a HelpData only in windows of this class. The
// result is null for other windows.
HelpData* dataOf(WindowHandle instance) {
  return className(instance) == kHelpClass ? windowPtr<HelpData>(instance, 0) : nullptr;
}

// The number and count are recorded before the viewer is consulted, so they change without a
// viewer too. The index is looked up apart because the library does not hold it.
void display(WindowHandle self, HelpData& d, std::uint16_t number) {
  const HelpPanel* p = number == kHelpIndexPanel ? &d.index : d.library.panel(number);
  if (!p) return;  // an unknown panel shows nothing, as a missing library panel would
  d.last = number;
  ++d.shown;
  if (HelpViewer* v = gViewer.load()) v->show(self, d.init.windowTitle, *p, d.library);
}

MResult HelpProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  HelpData* d = windowPtr<HelpData>(w, 0);
  // Until createHelpInstance has stored the pointer, any message takes the default path.
  if (!d) return defaultWindowProc(w, m, mp1, mp2);
  switch (m) {
    case hm::DisplayHelp:
      display(w, *d, static_cast<std::uint16_t>(mp1));
      return 0;
    case hm::HelpIndex:
      display(w, *d, kHelpIndexPanel);
      return 0;
    case hm::HelpForHelp:
      display(w, *d, kUsingHelpPanel);
      return 0;
    case hm::ExtHelp: {
      const WindowHandle a = d->active;
      for (const HelpSubtable& s : d->init.table)
        if (a && s.windowId == windowId(a)) display(w, *d, s.extendedPanel);
      return 0;
    }
    case hm::KeysHelp: {
      const WindowHandle a = d->active;
      if (a) {
        // The active window picks the panel itself; an answer of 0 shows nothing.
        const MResult panel = sendMessage(a, hm::QueryKeysHelp, 0, 0);
        if (panel) display(w, *d, static_cast<std::uint16_t>(panel));
      }
      return 0;
    }
    case hm::SetActiveWindow:
      d->active = mp1;
      return 0;
    case hm::ContextHelp: {
      const std::uint16_t panel = contextPanel(d->init.table, mp1);
      if (panel) display(w, *d, panel);
      return panel;
    }
    case hm::SetCoverPage:
      if (const Rect* r = mpToPtr<const Rect>(mp1))
        if (HelpViewer* v = gViewer.load()) v->setCoverPage(w, r->x, r->y, r->cx, r->cy);
      return 0;
    case msg::Destroy:
      // The viewer is told while the panels and library it was shown still exist. The slot is
      // cleared before the delete so that it never points to freed data.
      if (HelpViewer* v = gViewer.load()) v->closed(w);
      setWindowWord(w, 0, 0);
      delete d;
      return 0;
    default:
      return defaultWindowProc(w, m, mp1, mp2);
  }
}

}  // namespace

void setHelpViewer(HelpViewer* viewer) { gViewer = viewer; }

WindowHandle createHelpInstance(const HelpInit& init, std::string* error) {
  // Loading comes before the window is made, so a bad library leaves nothing to undo.
  std::optional<HelpLibrary> lib = HelpLibrary::load(init.library, error);
  if (!lib) return 0;
  registerClass(kHelpClass, HelpProc, 0, 1);
  auto* d = new HelpData{init, std::move(*lib), {}, {}, {}, {}};
  d->index = d->library.indexPanel();
  WindowSpec spec;
  spec.parent = kObjectRoot;
  spec.className = kHelpClass;
  spec.text = init.windowTitle;
  WindowHandle w = createWindow(spec);
  // The window owns the data only once setWindowPtr has run, so a failed creation must free it
  // here.
  if (!w) {
    delete d;
    if (error) *error = "no message queue on this thread";
    return 0;
  }
  setWindowPtr(w, 0, d);
  return w;
}

bool destroyHelpInstance(WindowHandle instance) {
  if (!dataOf(instance)) return false;
  {
    std::lock_guard g(lock());
    // Several frames may share one instance, so the whole map is searched; erase hands back the
    // next valid iterator.
    for (auto it = associations().begin(); it != associations().end();)
      it = it->second == instance ? associations().erase(it) : std::next(it);
  }
  return destroyWindow(instance);
}

bool associateHelpInstance(WindowHandle instance, WindowHandle frame) {
  if (!frame) return false;
  std::lock_guard g(lock());
  if (!instance) return associations().erase(frame) > 0;
  if (!isWindow(instance)) return false;
  associations()[frame] = instance;
  return true;
}

WindowHandle helpInstanceOf(WindowHandle window) {
  std::lock_guard g(lock());
  // Climbs from the window's frame to the frame of its owner, and so on, until one has an
  // association. A dialog without its own thus gets the instance of the frame that owns it.
  for (WindowHandle w = window ? frameOf(window) : 0; w && w != kDesktop; w = ownerOf(w) ? frameOf(ownerOf(w)) : 0) {
    auto it = associations().find(w);
    if (it != associations().end()) return it->second;
    // A window that is its own owner would keep the loop going forever.
    if (ownerOf(w) == w) break;
  }
  return 0;
}

std::uint16_t contextPanel(const HelpTable& table, WindowHandle focus) {
  if (!focus) return 0;
  const WindowHandle frame = frameOf(focus);
  for (const HelpSubtable& s : table) {
    if (s.windowId != windowId(frame)) continue;
    // The innermost match wins: if focus 12 sits in group 30 and only 30 has an item, the panel of
    // 30 is returned. The frame itself is not matched against the items.
    for (WindowHandle w = focus; w && w != frame; w = parentOf(w))
      for (const auto& [id, panel] : s.items)
        if (id == windowId(w)) return panel;
    return s.extendedPanel;
  }
  return 0;
}

std::uint16_t lastHelpPanel(WindowHandle instance) {
  HelpData* d = dataOf(instance);
  return d ? d->last.load() : 0;
}

std::size_t helpPanelsShown(WindowHandle instance) {
  HelpData* d = dataOf(instance);
  return d ? d->shown.load() : 0;
}

WindowHandle helpActiveWindow(WindowHandle instance) {
  HelpData* d = dataOf(instance);
  return d ? d->active.load() : 0;
}

void setHelpHook(HelpHook h) {
  std::lock_guard g(lock());
  hook() = std::move(h);
}

bool requestHelp(int mode, int topic) {
  HelpHook h;
  {
    std::lock_guard g(lock());
    // The hook is copied and then called without the lock, so it may itself call functions that
    // take this mutex.
    h = hook();
  }
  return h && h(mode, topic);
}

}  // namespace platform
