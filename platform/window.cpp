/*
 * Keeps the windows of the whole process in one registry, from handle to shared Window, and runs
 * their life from creation to destruction. Each window belongs to the queue core of the thread
 * that created it. Changes to the tree, rectangle, style and focus are sent to that thread with
 * runOnWindowThread, while atomics such as the procedure, window words and style bits can be read
 * from anywhere. Text goes by message through the window's procedure, and the view is told of
 * changes on the owner thread.
 */
#include "platform/window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/window_internal.h"
#include "platform/window_paint.h"

namespace platform {
namespace detail {
namespace {

struct ClassInfo {
  WindowProc proc;
  std::uint32_t style;
  int words;
};

struct Registry {
  std::mutex mutex;
  std::unordered_map<WindowHandle, std::shared_ptr<Window>> windows;
  std::map<std::string, ClassInfo, std::less<>> classes;
  // Handles are counted up and not given back when a window is destroyed, so an old handle finds
  // nothing instead of a newer window.
  WindowHandle next = 0x10000;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

// The mutex covers only the lookup. The returned pointer keeps the Window's memory valid even if
// the window is destroyed meanwhile, but does not guard its fields against other threads.
std::shared_ptr<Window> findWindow(WindowHandle handle) {
  if (handle == 0) return nullptr;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.windows.find(handle);
  return it == r.windows.end() ? nullptr : it->second;
}

namespace {
std::atomic<WindowView*> foreignView{nullptr};
}  // namespace

// A queue's own view goes before the process-wide one, which serves the threads that have none.
WindowView* viewFor(const QueueCore& core) { return core.view ? core.view : foreignView.load(); }

bool onOwnerThread(const Window& w) { return w.core->owner == std::this_thread::get_id(); }

MResult callProc(const std::shared_ptr<Window>& w, MsgId m, MParam mp1, MParam mp2) {
  // Loaded once, so a subclassing on another thread cannot change the pointer between the test and
  // the call.
  WindowProc p = w->proc.load();
  return p ? p(w->handle, m, mp1, mp2) : defaultWindowProc(w->handle, m, mp1, mp2);
}

namespace {

void destroyOnOwner(const std::shared_ptr<Window>& w);

void unlinkFromParent(Window& w, WindowHandle parent) {
  if (auto p = findWindow(parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w.handle), c.end());
  }
}

// Must run on the window's thread. The window stays in the registry until the last step, because
// its Destroy handler, the children's way up to it and notifyView all look it up by handle.
// Parents get msg::Destroy before their children.
void destroyOnOwner(const std::shared_ptr<Window>& w) {
  // A Destroy handler may destroy its own window again; the flag ends that inner call at once.
  if (w->destroying) return;
  w->destroying = true;
  QueueCore& core = *w->core;
  // Also gives up a focus held by a descendant. This comes before any unlinking, since isChild
  // needs the parent chain whole. Only the view is told; no msg::SetFocus is sent.
  if (core.focus && (core.focus == w->handle || isChild(core.focus, w->handle))) {
    WindowHandle old = core.focus;
    core.focus = 0;
    if (WindowView* v = viewFor(core)) v->focusChanged(old, 0);
  }
  if (core.active == w->handle) core.active = 0;
  callProc(w, msg::Destroy, 0, 0);
  // Goes over a copy because each child takes itself out of w->children as it goes. The lookup
  // skips a child that a sibling's handler has already destroyed.
  for (WindowHandle c : std::vector<WindowHandle>(w->children))
    if (auto cw = findWindow(c)) destroyOnOwner(cw);
  notifyView(w->handle, Change::Destroyed);
  unlinkFromParent(*w, w->parent.load());
  {
    // The block ends before the registry is locked, so the two mutexes are not held together here.
    std::lock_guard lock(core.mutex);
    auto& t = core.timers;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const TimerEntry& e) { return e.window == w->handle; }),
            t.end());
  }
  auto& ws = core.windows;
  ws.erase(std::remove(ws.begin(), ws.end(), w->handle), ws.end());
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.windows.erase(w->handle);
}

}  // namespace

void destroyThreadWindows(QueueCore& core) {
  // Destroying one window can remove many entries from the list, so the last entry is read afresh
  // in each round instead of keeping an iterator.
  while (!core.windows.empty()) {
    auto w = findWindow(core.windows.back());
    if (!w) {
      // The handle is no longer registered; dropping it here is what lets the loop go on.
      core.windows.pop_back();
      continue;
    }
    // Top-level first so that children go with their parents.
    WindowHandle h = w->handle;
    // Climbs as long as the parent is a registered window of the same core, and so stops below the
    // desktop or a parent on another thread.
    while (true) {
      WindowHandle p = parentOf(h);
      auto pw = findWindow(p);
      if (!pw || pw->core.get() != &core) break;
      h = p;
    }
    destroyOnOwner(findWindow(h));
  }
}

}  // namespace detail

using namespace detail;

void notifyView(WindowHandle window, Change what) {
  auto w = findWindow(window);
  // On any thread but the window's own the call does nothing, so callers get onto the owner thread
  // first.
  if (!w || !onOwnerThread(*w)) return;
  if (WindowView* v = viewFor(*w->core)) v->windowChanged(window, what);
}

void setForeignView(WindowView* view) { foreignView = view; }

// The focus is kept per thread; this gives the one of the thread that owns the window, where
// focusWindow gives the caller's own.
WindowHandle threadFocusOf(WindowHandle window) {
  WindowHandle f = 0;
  runOnWindowThread(window, [&]() -> MResult {
    if (auto w = findWindow(window)) f = w->core->focus;
    return 0;
  });
  return f;
}

bool registerClass(std::string_view name, WindowProc proc, std::uint32_t classStyle, int windowWords) {
  if (name.empty() || !proc || windowWords < 0) return false;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // Registering a name again replaces the class for later windows only: createWindow copies the
  // procedure, style and word count into each window.
  r.classes.insert_or_assign(std::string(name), ClassInfo{proc, classStyle, windowWords});
  return true;
}

namespace detail {
void registerBaseClasses() {
  static std::once_flag once;
  // Once only, so that a later call cannot put the default procedure back over a class registered
  // again under one of these names.
  std::call_once(once, [] {
    registerClass("#frame", defaultWindowProc, 0, 2);
    registerClass("#object", defaultWindowProc, 0, 1);
  });
}
}  // namespace detail

// Gives 0 when the calling thread has no queue core, the class is unknown, the parent is missing
// or belongs to another thread, or the Create handler refuses. By the time msg::Create arrives the
// window is registered and linked to its parent, so the handler can use the handle and create
// children under it.
WindowHandle createWindow(const WindowSpec& spec) {
  auto core = currentCore();
  if (!core) return 0;
  auto w = std::make_shared<Window>();
  // Everything other threads may read is filled in before the window can be found.
  w->core = core;
  w->className = spec.className;
  w->parent = spec.parent;
  w->owner = spec.owner;
  w->id = spec.id;
  w->text = spec.text;
  w->rect = spec.rect;
  {
    auto& r = registry();
    // Held from the class lookup to the insertion. The parent is looked up in the map directly
    // because findWindow would lock the same non-recursive mutex again.
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(spec.className);
    if (it == r.classes.end()) return 0;
    if (spec.parent != kDesktop && spec.parent != kObjectRoot) {
      auto p = r.windows.find(spec.parent);
      if (p == r.windows.end() || p->second->core != core) return 0;  // children share their parent's thread
    }
    w->handle = r.next++;
    w->proc = it->second.proc;
    // A class registered with 0 words still gets one, so index 0 is valid for every window made
    // here.
    w->wordCount = std::max(it->second.words, 1);
    w->words = std::make_unique<std::atomic<MParam>[]>(static_cast<std::size_t>(w->wordCount));
    for (int i = 0; i < w->wordCount; ++i) w->words[i] = 0;
    // Only the low 16 bits of the class style pass to the window: 0x12345 would add 0x2345.
    w->style = spec.style | (it->second.style & 0xFFFF);
    r.windows.emplace(w->handle, w);
  }
  // Comes after the block because findWindow takes the registry mutex itself. A parent without a
  // Window of its own keeps no list of children.
  if (auto p = findWindow(spec.parent)) p->children.push_back(w->handle);
  core->windows.push_back(w->handle);
  // A non-zero answer refuses the window. The steps above are then undone by hand: no msg::Destroy
  // is sent and the view hears nothing of it.
  if (callProc(w, msg::Create, mpFromPtr(spec.createData), mpFromPtr(spec.createParams)) != 0) {
    // Refused: the window never existed.
    unlinkFromParent(*w, spec.parent);
    auto& ws = core->windows;
    ws.erase(std::remove(ws.begin(), ws.end(), w->handle), ws.end());
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.windows.erase(w->handle);
    return 0;
  }
  notifyView(w->handle, Change::Created);
  if ((spec.style & ws::Visible) && !w->control) invalidateWindow(w->handle);
  return w->handle;
}

bool destroyWindow(WindowHandle window) {
  return runOnWindowThread(window, [window]() -> MResult {
           auto w = findWindow(window);
           if (!w) return 0;
           // A window already being destroyed also counts as success; the inner call returns at
           // once.
           destroyOnOwner(w);
           return 1;
         }) != 0;
}

bool isWindow(WindowHandle window) { return findWindow(window) != nullptr; }

bool isOwnWindow(WindowHandle window) {
  auto w = findWindow(window);
  return w && onOwnerThread(*w);
}

bool setWindowWord(WindowHandle window, int index, MParam value) {
  auto w = findWindow(window);
  // The valid indexes run from 0 to wordCount - 1. The words are atomic, so they are set from any
  // thread without going through the owner.
  if (!w || index < 0 || index >= w->wordCount) return false;
  w->words[index] = value;
  return true;
}

MParam windowWord(WindowHandle window, int index) {
  auto w = findWindow(window);
  if (!w || index < 0 || index >= w->wordCount) return 0;
  return w->words[index].load();
}

WindowProc subclassWindow(WindowHandle window, WindowProc proc) {
  auto w = findWindow(window);
  if (!w || !proc) return nullptr;
  // The exchange is one step, so of two callers subclassing at the same time each gets exactly the
  // procedure it replaced. The new procedure needs that result to pass on what it does not handle.
  return w->proc.exchange(proc);
}

WindowProc windowProc(WindowHandle window) {
  auto w = findWindow(window);
  return w ? w->proc.load() : nullptr;
}

// The end of a procedure chain, and what callProc uses for a window without a procedure. Text is
// stored only here, so a procedure that answers the text messages without passing them on has to
// keep the text itself.
MResult defaultWindowProc(WindowHandle window, MsgId m, MParam mp1, MParam mp2) {
  auto w = findWindow(window);
  if (!w) return 0;
  switch (m) {
    case msg::SetWindowText:
      w->text = mp1 ? mpToPtr<const char>(mp1) : "";
      notifyView(window, Change::Text);
      return 1;
    case msg::QueryTextLength:
      return w->text.size();
    case msg::QueryWindowText: {
      char* buf = mpToPtr<char>(mp2);
      if (!buf || mp1 == 0) return 0;
      // mp1 is the buffer's size with the terminator: "Hello" into 4 bytes copies 3, ends them
      // with a zero and returns 3. A size of 0 was turned away above, as mp1 - 1 would wrap round.
      std::size_t n = std::min<std::size_t>(w->text.size(), mp1 - 1);
      std::memcpy(buf, w->text.data(), n);
      buf[n] = '\0';
      return n;
    }
    case msg::SysCommand:
      switch (lowWord(mp1)) {
        case sc::Minimize: setWindowState(window, WindowState::Minimized); return 0;
        case sc::Maximize: setWindowState(window, WindowState::Maximized); return 0;
        case sc::Restore: setWindowState(window, WindowState::Normal); return 0;
        // Posted, not sent: the window handles it after the current message is done, and can still
        // decide what closing means.
        case sc::Close: postMessage(window, msg::Close, 0, 0); return 0;
        default: return 0;
      }
    // Left to the default, closing one window posts msg::Quit, so a window that should just go
    // away has to answer msg::Close itself.
    case msg::Close:
      postMessage(0, msg::Quit, 0, 0);
      return 0;
    default:
      return 0;
  }
}

bool setWindowText(WindowHandle window, std::string_view text) {
  // The handler reads a zero-terminated text, which a string_view does not promise; the copy lives
  // until sendMessage returns.
  std::string copy(text);
  return sendMessage(window, msg::SetWindowText, mpFromPtr(copy.c_str()), 0) != 0;
}

std::string windowText(WindowHandle window) {
  std::size_t n = sendMessage(window, msg::QueryTextLength, 0, 0);
  // One more for the terminator: "abc" has length 3, is read into 4 bytes and cut back to 3. The
  // smaller of the two lengths is kept because the text may change between the two messages.
  std::string s(n + 1, '\0');
  std::size_t got = sendMessage(window, msg::QueryWindowText, s.size(), mpFromPtr(s.data()));
  s.resize(std::min(got, n));
  return s;
}

std::size_t queryWindowText(WindowHandle window, char* buffer, std::size_t size) {
  if (!buffer || size == 0) return 0;
  // Leaves an empty text behind if the window is gone or does not answer.
  buffer[0] = '\0';
  return sendMessage(window, msg::QueryWindowText, size, mpFromPtr(buffer));
}

bool setWindowStyleBits(WindowHandle window, std::uint32_t mask, std::uint32_t bits) {
  return runOnWindowThread(window, [=]() -> MResult {
           auto w = findWindow(window);
           if (!w) return 0;
           std::uint32_t old = w->style.load();
           // Only bits within the mask change: old 5 with mask 3 and bits 2 gives 4 | 2 = 6. If
           // the result equals the old style, the view is not told.
           std::uint32_t now = (old & ~mask) | (bits & mask);
           if (now != old) {
             w->style = now;
             notifyView(window, Change::Style);
           }
           return 1;
         }) != 0;
}

bool showWindow(WindowHandle window, bool show) {
  return runOnWindowThread(window, [=]() -> MResult {
           auto w = findWindow(window);
           if (!w) return 0;
           bool was = (w->style.load() & ws::Visible) != 0;
           // Nothing to change is a success without messages, so msg::Show marks a real change.
           // The style bit is set before it is sent, and a handler already sees the new state.
           if (was == show) return 1;
           setWindowStyleBits(window, ws::Visible, show ? ws::Visible : 0);
           sendMessage(window, msg::Show, show ? 1 : 0, 0);
           if (show && !w->control) invalidateWindow(window);  // shown: it paints
           return 1;
         }) != 0;
}

bool enableWindow(WindowHandle window, bool enable) {
  return runOnWindowThread(window, [=]() -> MResult {
           auto w = findWindow(window);
           if (!w) return 0;
           bool was = (w->style.load() & ws::Disabled) == 0;
           if (was == enable) return 1;
           // The style holds the opposite sense, so enabling clears the bit.
           setWindowStyleBits(window, ws::Disabled, enable ? 0 : ws::Disabled);
           sendMessage(window, msg::Enable, enable ? 1 : 0, 0);
           return 1;
         }) != 0;
}

// Every window on the way up must have the Visible bit, and the way must end at the desktop: a
// shown child of a hidden dialog is not visible, nor is anything under the object root.
bool isWindowVisible(WindowHandle window) {
  for (WindowHandle h = window;;) {
    if (h == kDesktop) return true;
    if (h == kObjectRoot || h == 0) return false;
    auto w = findWindow(h);
    if (!w || !(w->style.load() & ws::Visible)) return false;
    h = w->parent.load();
  }
}

bool isWindowEnabled(WindowHandle window) {
  auto w = findWindow(window);
  // Looks at the window's own bit only; unlike isWindowVisible, it does not ask the parents.
  return w && !(w->style.load() & ws::Disabled);
}

std::uint32_t windowStyle(WindowHandle window) {
  auto w = findWindow(window);
  return w ? w->style.load() : 0;
}

bool setWindowRect(WindowHandle window, const Rect& rect) {
  return runOnWindowThread(window, [=]() -> MResult {
           auto w = findWindow(window);
           if (!w) return 0;
           if (w->rect != rect) {
             w->rect = rect;
             notifyView(window, Change::Rect);
           }
           return 1;
         }) != 0;
}

Rect windowRect(WindowHandle window) {
  Rect r;
  runOnWindowThread(window, [&]() -> MResult {
    if (auto w = findWindow(window)) r = w->rect;
    return 0;
  });
  return r;
}

bool setWindowState(WindowHandle window, WindowState state) {
  return runOnWindowThread(window, [=]() -> MResult {
           auto w = findWindow(window);
           if (!w) return 0;
           WindowPos pos{state, w->rect};
           // Sent before the style bits change, so the handler still finds the old state in the
           // window and the new one in pos. The pointer is good only during the call.
           sendMessage(window, msg::AdjustWindowPos, mpFromPtr(&pos), 0);
           std::uint32_t bits = state == WindowState::Minimized   ? ws::Minimized
                                : state == WindowState::Maximized ? ws::Maximized
                                                                  : 0;
           // Both bits are in the mask, so going from maximized to minimized clears the one and
           // sets the other in a single step.
           setWindowStyleBits(window, ws::Minimized | ws::Maximized, bits);
           return 1;
         }) != 0;
}

WindowState windowState(WindowHandle window) {
  std::uint32_t s = windowStyle(window);
  if (s & ws::Minimized) return WindowState::Minimized;
  if (s & ws::Maximized) return WindowState::Maximized;
  return WindowState::Normal;
}

WindowHandle parentOf(WindowHandle window) {
  auto w = findWindow(window);
  return w ? w->parent.load() : 0;
}

WindowHandle ownerOf(WindowHandle window) {
  auto w = findWindow(window);
  return w ? w->owner.load() : 0;
}

bool setParent(WindowHandle window, WindowHandle parent) {
  return runOnWindowThread(window, [=]() -> MResult {
           auto w = findWindow(window);
           if (!w) return 0;
           if (parent != kDesktop && parent != kObjectRoot) {
             auto p = findWindow(parent);
             // A window may not go under itself or its own descendant: the parent chain would
             // close into a ring, and walks such as isChild and frameOf would not end. Parent and
             // child must also share a thread, as in createWindow.
             if (!p || p->core != w->core || parent == window || isChild(parent, window)) return 0;
           }
           unlinkFromParent(*w, w->parent.load());
           w->parent = parent;
           if (auto p = findWindow(parent)) p->children.push_back(window);
           notifyView(window, Change::Parent);
           return 1;
         }) != 0;
}

bool setOwner(WindowHandle window, WindowHandle owner) {
  auto w = findWindow(window);
  if (!w) return false;
  // The owner is only noted, without a check or a list of owned windows; destruction follows the
  // children, not the owner.
  w->owner = owner;
  return true;
}

// A window is not its own child, so callers that mean "this window or one inside it" compare the
// handles as well.
bool isChild(WindowHandle window, WindowHandle ancestor) {
  for (WindowHandle h = parentOf(window); h != 0 && h != kDesktop && h != kObjectRoot; h = parentOf(h))
    if (h == ancestor) return true;
  return false;
}

std::uint16_t windowId(WindowHandle window) {
  auto w = findWindow(window);
  return w ? w->id.load() : 0;
}

std::vector<WindowHandle> childrenOf(WindowHandle window) {
  std::vector<WindowHandle> out;
  runOnWindowThread(window, [&]() -> MResult {
    // A copy, so the caller can go through it while windows are created or destroyed.
    if (auto w = findWindow(window)) out = w->children;
    return 0;
  });
  return out;
}

// Searches direct children only; among equal ids the one linked first wins.
WindowHandle windowFromId(WindowHandle parent, std::uint16_t id) {
  for (WindowHandle c : childrenOf(parent))
    if (windowId(c) == id) return c;
  return 0;
}

std::string className(WindowHandle window) {
  auto w = findWindow(window);
  return w ? w->className : std::string();
}

// Climbs to the ancestor that sits directly on the desktop or the object root; a window already
// there is its own frame. Gives 0 for handle 0 or when the chain breaks off.
WindowHandle frameOf(WindowHandle window) {
  WindowHandle h = window;
  for (;;) {
    WindowHandle p = parentOf(h);
    if (p == 0) return 0;
    if (p == kDesktop || p == kObjectRoot) return h;
    h = p;
  }
}

namespace {
void activateOnOwner(QueueCore& core, WindowHandle frame) {
  if (core.active == frame) return;
  WindowHandle old = core.active;
  // Set before the messages go out, so both handlers see the new active window. The loser hears
  // first, then the winner.
  core.active = frame;
  if (old) sendMessage(old, msg::Activate, 0, frame);
  if (frame) sendMessage(frame, msg::Activate, 1, old);
}
}  // namespace

bool setFocus(WindowHandle window) {
  auto focusOn = [window](QueueCore& core) -> MResult {
    WindowHandle old = core.focus;
    if (old == window) return 1;
    // Set before any message, because the handlers below may call setFocus themselves. After those
    // messages core.focus is compared again, and an older change gives way to a newer one.
    core.focus = window;
    if (old && isWindow(old)) {
      sendMessage(old, msg::SetFocus, window, 0);
      if (core.focus != window) return 1;  // the loser moved the focus elsewhere
    }
    WindowHandle fo = old ? frameOf(old) : 0;
    WindowHandle fn = window ? frameOf(window) : 0;
    if (fo) sendMessage(fo, msg::FocusChange, old, window);
    // When the focus moves within one frame, that frame gets a single message.
    if (fn && fn != fo) sendMessage(fn, msg::FocusChange, old, window);
    // A frame's handler moved the focus on; that inner call has already told the view, and
    // reporting this window now would leave the view with the wrong one.
    if (core.focus != window) return 1;
    if (WindowView* v = viewFor(core)) v->focusChanged(old, window);
    if (window) sendMessage(window, msg::SetFocus, old, 1);
    // Comes last and only if the window kept the focus, so a handler that passed it on does not
    // get the wrong frame activated.
    if (fn && core.focus == window) activateOnOwner(core, fn);
    return 1;
  };
  // No window means no owner thread to go to, so the calling thread's own focus is cleared; this
  // fails if that thread has no queue core.
  if (window == 0) {
    auto core = currentCore();
    return core && focusOn(*core);
  }
  return runOnWindowThread(window, [&]() -> MResult {
           auto w = findWindow(window);
           return w ? focusOn(*w->core) : 0;
         }) != 0;
}

namespace {
std::atomic<int> screenWidth{1024}, screenHeight{768};
}  // namespace

ScreenSize screenSize() { return ScreenSize{screenWidth.load(), screenHeight.load()}; }

void setScreenSize(ScreenSize size) {
  screenWidth = size.cx;
  screenHeight = size.cy;
}

WindowHandle focusWindow() {
  auto core = currentCore();
  return core ? core->focus : 0;
}

WindowHandle activeWindow() {
  auto core = currentCore();
  return core ? core->active : 0;
}

bool setActiveWindow(WindowHandle frame) {
  return runOnWindowThread(frame, [&]() -> MResult {
           auto w = findWindow(frame);
           if (!w) return 0;
           // Changes the active frame only and leaves the focus where it is, while setFocus brings
           // the frame along.
           activateOnOwner(*w->core, frame);
           return 1;
         }) != 0;
}

}  // namespace platform
