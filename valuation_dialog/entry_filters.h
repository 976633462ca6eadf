// Keystroke filters placed in front of an entry field's or list's own procedure: they
// swallow, pass or change character messages and leave every other message alone. The
// previous procedure is kept in the control's window word 0. Shared by every dialog and
// thread (no state of their own).
#pragma once
#include "platform/message.h"
#include "platform/window.h"

namespace orv::cvdialog {

platform::MResult DigitsFilter(platform::WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
platform::MResult DecimalFilter(platform::WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
// Minus only while the owner's control 416 has item 1 ("by an amount") selected.
platform::MResult SignedDecimalFilter(platform::WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
platform::MResult EnterAsTabFilter(platform::WindowHandle, platform::MsgId, platform::MParam, platform::MParam);

// Subclasses `control` with `filter` and keeps the previous procedure in word 0.
bool installFilter(platform::WindowHandle control, platform::WindowProc filter);

}  // namespace orv::cvdialog
