/*
 * Holds what the control classes share: their state, their class names and registration, and the
 * default handling of messages. A control's state hangs on its window and is created on demand by
 * ensureState. News goes from a control to its owner by notifyOwner, and keys it has no use for
 * take the same way through controlCommon. The list helpers at the end wrap messages in typed
 * calls.
 */
#include "platform/control.h"

#include <mutex>

#include "platform/control_internal.h"
#include "platform/message_queue.h"
#include "platform/window_input.h"

namespace platform {
namespace detail {

namespace {
void freeState(ControlState* s) { delete s; }
}  // namespace

// Null for an unknown window and for one that has no control state yet. The window owns the state,
// so the pointer is not to be kept beyond the window's life.
ControlState* stateOf(WindowHandle window) {
  auto w = findWindow(window);
  return w ? w->control.get() : nullptr;
}

// The window must exist. kind and isDialog count only in the call that creates the state; later
// calls return it unchanged.
ControlState& ensureState(WindowHandle window, ControlKind kind, bool isDialog) {
  auto w = findWindow(window);
  if (!w->control) {
    w->control = std::unique_ptr<ControlState, void (*)(ControlState*)>(new ControlState, &freeState);
    w->control->kind = kind;
    w->control->isDialog = isDialog;
  }
  return *w->control;
}

void notifyOwner(WindowHandle control, std::uint16_t code) {
  WindowHandle owner = ownerOf(control);
  // Sent, not posted, so the owner has dealt with the notification before the control goes on. A
  // control without an owner stays silent.
  if (owner) sendMessage(owner, msg::Control, makeParam(windowId(control), code), control);
}

bool isFocusable(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Image:
      return false;
    default:
      return true;
  }
}

// The fallback for messages that a control's own procedure does not handle.
MResult controlCommon(WindowHandle window, MsgId m, MParam mp1, MParam mp2) {
  switch (m) {
    case msg::SetFocus:
      // A nonzero mp2 means that the focus was gained, zero that it was lost.
      notifyOwner(window, mp2 ? notify::SetFocus : notify::KillFocus);
      return 0;
    case msg::Char: {
      // Keys the control has no use for go to its owner (the dialog).
      WindowHandle owner = ownerOf(window);
      // The owner's answer is returned, so a dialog can report a key as used. This is how an Enter
      // reaches the dialog after the list has acted on it.
      return owner ? sendMessage(owner, msg::Char, mp1, mp2) : 0;
    }
    case msg::Click:
      return 0;
    default:
      return defaultWindowProc(window, m, mp1, mp2);
  }
}

}  // namespace detail

using namespace detail;

std::string_view controlClassName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static: return "#static";
    case ControlKind::GroupBox: return "#groupbox";
    case ControlKind::PushButton: return "#pushbutton";
    case ControlKind::CheckBox: return "#checkbox";
    case ControlKind::RadioButton: return "#radiobutton";
    case ControlKind::EntryField: return "#entryfield";
    case ControlKind::ListBox: return "#listbox";
    case ControlKind::DropDownList: return "#dropdownlist";
    case ControlKind::Slider: return "#slider";
    case ControlKind::SpinButton: return "#spinbutton";
    case ControlKind::Image: return "#image";
  }
  return "#static";
}

// Compares the window's class name with the name of each kind. kind is left untouched when nothing
// matches, as for a "#dialog" window.
bool controlKindOf(WindowHandle window, ControlKind& kind) {
  static constexpr ControlKind all[] = {
      ControlKind::Static,      ControlKind::GroupBox, ControlKind::PushButton,   ControlKind::CheckBox,
      ControlKind::RadioButton, ControlKind::EntryField, ControlKind::ListBox, ControlKind::DropDownList,
      ControlKind::Slider,      ControlKind::SpinButton, ControlKind::Image};
  std::string name = className(window);
  for (ControlKind k : all)
    if (controlClassName(k) == name) {
      kind = k;
      return true;
    }
  return false;
}

void registerControlClasses() {
  // Repeated calls, even from several threads, register the classes once, and a call that comes
  // during the registration waits for its end.
  static std::once_flag once;
  std::call_once(once, [] {
    // Related kinds share a procedure: text and group boxes, the three buttons, and the two lists.
    registerClass(controlClassName(ControlKind::Static), staticProc, 0, 2);
    registerClass(controlClassName(ControlKind::GroupBox), staticProc, 0, 2);
    registerClass(controlClassName(ControlKind::Image), imageProc, 0, 2);
    registerClass(controlClassName(ControlKind::PushButton), buttonProc, 0, 2);
    registerClass(controlClassName(ControlKind::CheckBox), buttonProc, 0, 2);
    registerClass(controlClassName(ControlKind::RadioButton), buttonProc, 0, 2);
    registerClass(controlClassName(ControlKind::EntryField), entryFieldProc, 0, 2);
    registerClass(controlClassName(ControlKind::ListBox), listProc, 0, 2);
    registerClass(controlClassName(ControlKind::DropDownList), listProc, 0, 2);
    registerClass(controlClassName(ControlKind::Slider), sliderProc, 0, 2);
    registerClass(controlClassName(ControlKind::SpinButton), spinProc, 0, 2);
    registerClass("#dialog", dialogClassProc, 0, 2);
  });
}

MResult insertItem(WindowHandle list, std::string_view text, MParam where) {
  // A string_view need not end in a zero, but the message carries a plain character pointer. The
  // copy lives until the send returns, so this message must not be posted.
  std::string copy(text);
  return sendMessage(list, msg::ListInsertItem, where, mpFromPtr(copy.c_str()));
}

MResult itemCount(WindowHandle list) { return sendMessage(list, msg::ListQueryItemCount); }

MResult selectedItem(WindowHandle list, MParam after) {
  // A loop over the selection needs kListNone to end; an answer of 0 would mean that item 0 is
  // selected.
  if (!isWindow(list)) return kListNone;
  return sendMessage(list, msg::ListQuerySelection, after);
}

std::string itemText(WindowHandle list, MParam index) {
  MResult n = sendMessage(list, msg::ListQueryItemTextLength, index);
  if (n == kListNone) return {};
  // One byte more than the text for the closing zero: a text of 5 characters gets a buffer of 6.
  std::string s(n + 1, '\0');
  MResult got = sendMessage(list, msg::ListQueryItemText, makeParam(static_cast<std::uint16_t>(index),
                                                                      static_cast<std::uint16_t>(s.size())),
                            mpFromPtr(s.data()));
  // Cuts the string to what was copied, without the closing zero and never beyond the length asked
  // for before.
  s.resize(got == kListNone ? 0 : std::min<std::size_t>(got, n));
  return s;
}

}  // namespace platform
