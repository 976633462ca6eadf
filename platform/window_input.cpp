/*
 * Routes a user's key or click to a window on the calling thread. Both paths first ask the modal
 * hook whether the target is blocked. A key press then tries the accelerator hook and Alt+F4,
 * which post a command to the frame; anything left is sent to the focus window, or to the active
 * frame when nothing has the focus.
 */
#include "platform/window_input.h"

#include <atomic>

#include "platform/input_hooks.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace platform {

namespace {
std::atomic<detail::AcceleratorHook> acceleratorHook{nullptr};
std::atomic<detail::ModalHook> modalHook{nullptr};

// While a window is system-modal only it takes the user's input.
bool blockedByModal(WindowHandle target) {
  const detail::ModalHook hook = modalHook.load();
  WindowHandle modal = hook ? hook() : 0;
  // Children of the modal window stay usable; with no hook or no modal window, nothing is blocked.
  return modal && target && target != modal && !isChild(target, modal);
}
}  // namespace

namespace detail {
void setAcceleratorHook(AcceleratorHook hook) { acceleratorHook.store(hook); }
void setModalHook(ModalHook hook) { modalHook.store(hook); }
}  // namespace detail

MResult deliverKey(const KeyInput& k) {
  WindowHandle focus = focusWindow();
  WindowHandle frame = focus ? frameOf(focus) : activeWindow();
  if (blockedByModal(focus ? focus : frame)) return 0;
  // Releases skip the accelerators, so one keystroke does not post its command twice.
  if (frame && !(k.flags & key::KeyUp)) {
    const detail::AcceleratorHook accelerator = acceleratorHook.load();
    if (auto a = accelerator ? accelerator(frame, k) : std::nullopt) {
      postMessage(frame, a->sysCommand ? msg::SysCommand : msg::Command, a->command, cmdsrc::Accelerator);
      return 1;
    }
    // Tested after the table, so a frame's own accelerator for Alt+F4 wins.
    if ((k.flags & key::VirtualKey) && k.vk == vk::f(4) && (k.flags & key::Alt)) {
      postMessage(frame, msg::SysCommand, sc::Close, cmdsrc::Accelerator);
      return 1;
    }
  }
  WindowHandle target = focus ? focus : frame;
  return target ? sendMessage(target, msg::Char, k.mp1(), k.mp2()) : 0;
}

MResult deliverClick(WindowHandle control) {
  if (!isWindow(control) || !isWindowVisible(control) || !isWindowEnabled(control)) return 0;
  if (blockedByModal(control)) return 0;
  if (windowStyle(control) & ws::TabStop) setFocus(control);
  return sendMessage(control, msg::Click, 0, 0);
}

}  // namespace platform
