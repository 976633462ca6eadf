/*
 * Builds dialogs from templates, moves the keyboard focus inside them and runs them modally.
 * loadDialog creates the window hidden, adds the controls and sends InitDialog; processDialog then
 * shows it, disables the owner and runs a nested loop until dismissDialog marks the dialog's
 * ControlState; dialogBox does both and destroys the window. Keys reach dialogKey through
 * defaultDialogProc, and Esc or a close request becomes a posted Command, which by default
 * dismisses the dialog. The dialog state belongs to the window's thread, so dismissDialog and
 * isDialogDismissed run their work there; the system-modal window is kept apart in an atomic.
 */
#include "platform/dialog.h"

#include "platform/control_internal.h"
#include "platform/font_info.h"
#include "platform/input_hooks.h"
#include "platform/message_queue.h"
#include "platform/window_font.h"
#include "platform/window_input.h"
#include "platform/window_view.h"

#include <atomic>

namespace platform {
namespace detail {
namespace {

// Its own visibility counts, not the dialog's: a dialog gives the focus before it shows.
bool canTakeFocus(WindowHandle w) {
  std::uint32_t s = windowStyle(w);
  return (s & ws::TabStop) && (s & ws::Visible) && !(s & ws::Disabled);
}

bool isKind(WindowHandle w, ControlKind kind) {
  ControlKind k;
  return controlKindOf(w, k) && k == kind;
}

// Moves the focus as Tab does: an entry field reached this way has all its text selected.
void tabTo(WindowHandle next) {
  if (!next) return;
  setFocus(next);
  // The focus is checked again because the change may not have ended at `next`. Selecting
  // everything lets the first typed character replace the old text.
  if (isKind(next, ControlKind::EntryField) && focusWindow() == next) {
    auto n = static_cast<std::uint16_t>(sendMessage(next, msg::QueryTextLength));
    sendMessage(next, msg::EntrySetSelection, makeParam(0, n));
  }
}

// The controls of the group that holds `w`, in order.
std::vector<WindowHandle> groupOf(WindowHandle dialog, WindowHandle w) {
  std::vector<WindowHandle> current;
  bool found = false;
  for (WindowHandle c : childrenOf(dialog)) {
    if ((windowStyle(c) & ws::Group) && !current.empty()) {
      // The first Group style after `w` ends its group; one before it discards what was collected.
      // All kinds of control are kept, and the result is empty when `w` is not a direct child of
      // the dialog.
      if (found) break;
      current.clear();
    }
    current.push_back(c);
    if (c == w) found = true;
  }
  return found ? current : std::vector<WindowHandle>{};
}

void arrowInGroup(WindowHandle dialog, WindowHandle focus, bool backward) {
  auto group = groupOf(dialog, focus);
  auto n = group.size();
  std::size_t at = 0;
  while (at < n && group[at] != focus) ++at;
  if (at == n) return;
  for (std::size_t step = 1; step < n; ++step) {
    // Going back is going forward by n - step: in a group of 4, from 0, the first try is 3. The
    // loop stops short of n, so the focused control itself is never tried.
    WindowHandle c = group[(at + (backward ? n - step : step)) % n];
    if (canTakeFocus(c)) {
      setFocus(c);
      // For radio buttons the arrow also checks the button reached; its own procedure then clears
      // the others of the group.
      if (isKind(c, ControlKind::RadioButton)) sendMessage(c, msg::ButtonClick);
      return;
    }
  }
}

MResult dialogKey(WindowHandle dialog, MParam mp1, MParam mp2) {
  KeyInput k = keyFromParams(mp1, mp2);
  if ((k.flags & key::KeyUp) || !(k.flags & key::VirtualKey)) return 0;
  WindowHandle focus = focusWindow();
  // A focus outside this dialog counts as none, so Tab starts at the first stop and the arrows do
  // nothing.
  if (focus && focus != dialog && !isChild(focus, dialog)) focus = 0;
  switch (k.vk) {
    case vk::Tab:
      tabTo(nextTabStop(dialog, focus, (k.flags & key::Shift) != 0));
      return 1;
    case vk::Backtab:
      tabTo(nextTabStop(dialog, focus, true));
      return 1;
    case vk::Newline:
    case vk::Enter: {
      // A focused push button takes Enter for itself; otherwise the default button gets it. If
      // that button is missing, hidden or disabled, the key is used up without effect.
      WindowHandle b = focus && isKind(focus, ControlKind::PushButton) ? focus : defaultButton(dialog);
      if (b && isWindowEnabled(b) && isWindowVisible(b)) sendMessage(b, msg::ButtonClick);
      return 1;
    }
    case vk::Esc:
      // Goes through the dialog's own procedure as an ordinary command, so a program can handle or
      // refuse it there.
      postMessage(dialog, msg::Command, kDidCancel, cmdsrc::Accelerator);
      return 1;
    case vk::Up:
    case vk::Left:
      if (focus) arrowInGroup(dialog, focus, true);
      return 1;
    case vk::Down:
    case vk::Right:
      if (focus) arrowInGroup(dialog, focus, false);
      return 1;
    default:
      return 0;
  }
}

// Null for a window without state and for one that is a control, not a dialog. Use it on the
// window's own thread.
ControlState* dialogState(WindowHandle dialog) {
  ControlState* st = stateOf(dialog);
  return st && st->isDialog ? st : nullptr;
}

}  // namespace

MResult dialogClassProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  return defaultDialogProc(w, m, mp1, mp2);
}

}  // namespace detail

using namespace detail;

MResult defaultDialogProc(WindowHandle dialog, MsgId m, MParam mp1, MParam mp2) {
  switch (m) {
    case msg::InitDialog:
      // Zero tells loadDialog to set the focus to the first tab stop.
      return 0;
    case msg::Char:
      return dialogKey(dialog, mp1, mp2);
    case msg::Command:
      // A dialog whose procedure passes its commands on ends with the command's id as its result.
      dismissDialog(dialog, lowWord(mp1));
      return 0;
    case msg::Close:
      postMessage(dialog, msg::Command, kDidCancel, cmdsrc::Other);
      return 0;
    case msg::SysCommand:
      if (lowWord(mp1) == sc::Close) {
        postMessage(dialog, msg::Command, kDidCancel, cmdsrc::Other);
        return 0;
      }
      return defaultWindowProc(dialog, m, mp1, mp2);
    default:
      return defaultWindowProc(dialog, m, mp1, mp2);
  }
}

WindowHandle loadDialog(WindowHandle parent, WindowHandle owner, WindowProc proc,
                        const DialogTemplate& tmpl, void* data) {
  registerControlClasses();
  // Read before anything is created, since loading may move the focus into the dialog;
  // processDialog gives it back at the end.
  const WindowHandle focusBefore = focusWindow();
  WindowSpec spec;
  spec.parent = parent ? parent : kDesktop;
  spec.className = "#dialog";
  spec.text = tmpl.title;
  // Stays hidden until the controls exist and InitDialog has been handled, even if the template
  // asks for a visible window.
  spec.style = tmpl.style & ~ws::Visible;
  spec.rect = tmpl.rect;
  spec.owner = owner;
  spec.id = tmpl.id;
  WindowHandle dialog = createWindow(spec);
  if (!dialog) return 0;
  ensureState(dialog, ControlKind::Static, true).focusBefore = focusBefore;
  for (const ControlTemplate& c : tmpl.controls) {
    WindowSpec cs;
    cs.parent = dialog;
    cs.owner = dialog;
    cs.className = std::string(controlClassName(c.kind));
    cs.text = c.text;
    cs.style = c.style | (isFocusable(c.kind) ? ws::TabStop : 0);
    cs.rect = c.rect;
    cs.id = c.id;
    const WindowHandle control = createWindow(cs);
    // One control that cannot be made, or a font that cannot be set, gives up the whole dialog; no
    // half-built one is returned.
    if (!control || (!c.font.empty() && !setWindowFont(control, c.font))) {
      destroyWindow(dialog);
      return 0;
    }
  }
  // Installed after the controls are made, so InitDialog finds them all in place.
  if (proc) subclassWindow(dialog, proc);
  WindowHandle first = nextTabStop(dialog, 0);
  // The first tab stop is passed along. A nonzero answer means the procedure has placed the focus
  // itself and it is left alone below.
  MResult keep = sendMessage(dialog, msg::InitDialog, first, mpFromPtr(data));
  // The procedure may have destroyed the dialog while initializing it.
  if (!isWindow(dialog)) return 0;
  if (tmpl.style & ws::Visible) showWindow(dialog, true);
  if (!keep && first && isWindow(first)) setFocus(first);
  return dialog;
}

MResult processDialog(WindowHandle dialog) {
  MessageQueue* q = MessageQueue::current();
  ControlState* st = dialogState(dialog);
  if (!q || !st || !isWindow(dialog)) return kDidError;
  // Loading it may have moved the focus into it already: the focus before that goes back.
  WindowHandle previousFocus = focusWindow();
  if (previousFocus == dialog || isChild(previousFocus, dialog)) previousFocus = st->focusBefore;
  WindowHandle owner = ownerOf(dialog);
  bool disabledOwner = false;
  // An owner that is already disabled is left so and not enabled afterwards, since someone else,
  // such as an outer modal dialog, may have disabled it.
  if (owner && owner != kDesktop && isWindowEnabled(owner)) {
    enableWindow(owner, false);
    disabledOwner = true;
  }
  st->modal = true;
  showWindow(dialog, true);
  if (!isChild(focusWindow(), dialog)) {
    if (WindowHandle first = nextTabStop(dialog, 0)) setFocus(first);
  }
  bool completed = q->runNestedLoop([dialog] {
    // Looked up afresh each time, because the dialog can be destroyed during the loop. A missing
    // state ends the loop as a dismissal does.
    ControlState* s = dialogState(dialog);
    return !s || s->dismissed;
  });
  // Stays an error if the dialog vanished or the loop ended without a dismissal.
  MResult code = kDidError;
  if (ControlState* s = dialogState(dialog)) {
    s->modal = false;
    if (completed && s->dismissed) code = s->result;
  }
  // The owner is enabled before the focus goes back, as the window getting it may be the owner or
  // lie inside it.
  if (disabledOwner && isWindow(owner)) enableWindow(owner, true);
  if (previousFocus && isWindow(previousFocus)) setFocus(previousFocus);
  return code;
}

MResult dialogBox(WindowHandle parent, WindowHandle owner, WindowProc proc, const DialogTemplate& tmpl,
                  void* data) {
  WindowHandle dialog = loadDialog(parent, owner, proc, tmpl, data);
  if (!dialog) return kDidError;
  MResult code = processDialog(dialog);
  destroyWindow(dialog);
  return code;
}

// Marks and hides the dialog but does not destroy it: dialogBox does that after its loop, and a
// caller of loadDialog must do it itself. False when the window has no dialog state.
bool dismissDialog(WindowHandle dialog, MResult code) {
  return runOnWindowThread(dialog, [&]() -> MResult {
           ControlState* st = dialogState(dialog);
           if (!st) return 0;
           st->dismissed = true;
           st->result = code;
           showWindow(dialog, false);
           // A view's loop looks at its modal frame only when woken: a dismissal from a
           // view event, with nothing posted after it, must end the frame too.
           if (auto w = findWindow(dialog)) w->core->wake();
           return 1;
         }) != 0;
}

// Also false for a window that has no dialog state, so false does not prove that the dialog is
// still open.
bool isDialogDismissed(WindowHandle dialog) {
  bool d = false;
  runOnWindowThread(dialog, [&]() -> MResult {
    if (ControlState* st = dialogState(dialog)) d = st->dismissed;
    return 0;
  });
  return d;
}

namespace {
std::atomic<WindowHandle> sysModal{0};
}  // namespace

bool setSystemModalWindow(WindowHandle window) {
  if (window && !isWindow(window)) return false;
  setModalHook(&systemModalWindow);
  // The exchange hands back the previous window in the same step, so its view can be told that it
  // lost the state. Passing 0 only clears.
  WindowHandle old = sysModal.exchange(window);
  if (old && old != window) notifyView(old, Change::Style);
  if (window) notifyView(window, Change::Style);
  return true;
}

WindowHandle systemModalWindow() {
  WindowHandle w = sysModal.load();
  if (w && !isWindow(w)) {  // it went without clearing the state
    // Clears the entry only if it still holds the dead window; another thread may have set a new
    // one since the load.
    sysModal.compare_exchange_strong(w, 0);
    return 0;
  }
  return w;
}

WindowHandle dialogItem(WindowHandle dialog, std::uint16_t id) { return windowFromId(dialog, id); }

bool setDialogItemText(WindowHandle dialog, std::uint16_t id, std::string_view text) {
  WindowHandle c = dialogItem(dialog, id);
  return c && setWindowText(c, text);
}

std::string dialogItemText(WindowHandle dialog, std::uint16_t id) {
  WindowHandle c = dialogItem(dialog, id);
  return c ? windowText(c) : std::string();
}

MResult sendDialogItemMessage(WindowHandle dialog, std::uint16_t id, MsgId m, MParam mp1, MParam mp2) {
  WindowHandle c = dialogItem(dialog, id);
  // A missing control gives 0, which the caller cannot tell from a control that answered 0.
  return c ? sendMessage(c, m, mp1, mp2) : 0;
}

WindowHandle nextTabStop(WindowHandle dialog, WindowHandle from, bool backward) {
  std::vector<WindowHandle> kids = childrenOf(dialog);
  // `at` stays n when `from` is 0 or not a direct child. The search then begins at the first
  // child, or at the last one going backward.
  std::size_t n = kids.size(), at = n;
  for (std::size_t i = 0; i < n; ++i)
    if (kids[i] == from) at = i;
  for (std::size_t step = 1; step <= n; ++step) {
    // Wraps round both ways: with 3 children, backward from 0 tries 2, then 1, then 0. The last
    // step is `from` itself, so a sole tab stop finds itself again.
    std::size_t i = at == n ? (backward ? n - step : step - 1)
                            : (backward ? (at + n - step) % n : (at + step) % n);
    if (canTakeFocus(kids[i])) return kids[i];
  }
  return 0;
}

// The first match in child order wins if several buttons carry the style.
WindowHandle defaultButton(WindowHandle dialog) {
  for (WindowHandle c : childrenOf(dialog))
    if (isKind(c, ControlKind::PushButton) && (windowStyle(c) & cs::DefaultButton)) return c;
  return 0;
}

Rect controlRectPixels(WindowHandle control) {
  FontMetrics f;
  windowFontMetrics(frameOf(control), f);
  // The control's rectangle is taken as dialog units and scaled by the font of its frame, so the
  // same numbers give other pixels under another font.
  Rect r = windowRect(control);
  return dialogUnitsToPixels(f, r.x, r.y, r.cx, r.cy);
}

}  // namespace platform
