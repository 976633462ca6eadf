#include "platform/window_input.h"

#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace platform {

namespace {
// While a window is system-modal only it takes the user's input.
bool blockedByModal(WindowHandle target) {
  WindowHandle modal = systemModalWindow();
  return modal && target && target != modal && !isChild(target, modal);
}
}  // namespace

MResult deliverKey(const KeyInput& k) {
  WindowHandle focus = focusWindow();
  WindowHandle frame = focus ? frameOf(focus) : activeWindow();
  if (blockedByModal(focus ? focus : frame)) return 0;
  if (frame && !(k.flags & key::KeyUp)) {
    if (auto a = matchAccelerator(frame, k.flags, k.ch, k.vk)) {
      postMessage(frame, a->sysCommand ? msg::SysCommand : msg::Command, a->command, cmdsrc::Accelerator);
      return 1;
    }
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
