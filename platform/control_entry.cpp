// Entry field: one line of text edited by character messages, with a text limit and a
// read-only state. The text is the window text.
#include <algorithm>
#include <cstring>

#include "platform/control_internal.h"
#include "platform/window_clipboard.h"
#include "platform/window_input.h"

namespace platform::detail {
namespace {

// The reference points into the window's own record, so the window must exist and changes through
// it are changes of the window text. No notification is sent from here.
std::string& textOf(WindowHandle window) { return findWindow(window)->text; }

// Appends one code point. For example U+00E9 takes the second branch: 0xC0 | 3 gives C3 and 0x80 |
// 0x29 gives A9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Steps over whole UTF-8 characters.
std::size_t prevChar(const std::string& s, std::size_t i) {
  // Bytes of the form 10xxxxxx continue a character and are skipped. In "aé" (3 bytes) the step
  // back from 3 meets such a byte at 2 and ends at 1.
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}
std::size_t nextChar(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}
// Counts the bytes that start a character. The text limit is in characters while anchor and caret
// are in bytes, so "é" counts 1 here but moves the caret by 2.
std::size_t charCount(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Call this only after text, anchor and caret are all stored: the view and the owner may read them
// as soon as they are told.
void changed(WindowHandle window) {
  notifyView(window, Change::Text);
  notifyView(window, Change::Selection);
  notifyOwner(window, notify::Change);
}

// With `extend` the anchor stays and the selection grows or shrinks from it: Shift+Right from 2
// over a one-byte character leaves anchor 2 and caret 3. Otherwise both ends meet at `pos`, which
// drops the selection.
void setCaret(WindowHandle window, ControlState& st, std::size_t pos, bool extend) {
  st.caret = pos;
  if (!extend) st.anchor = pos;
  notifyView(window, Change::Selection);
}

// Replaces the selection by `insert`; false (nothing changed) when read-only or over the limit.
bool replaceSelection(WindowHandle window, ControlState& st, const std::string& insert) {
  if (st.readOnly) return false;
  std::string& text = textOf(window);
  std::size_t a = std::min(st.anchor, st.caret), b = std::max(st.anchor, st.caret);
  std::string next = text.substr(0, a) + insert + text.substr(b);
  // A pure deletion skips the limit. A text set by the program may be longer than the limit, and
  // with 8 characters against a limit of 5 the user must still be able to delete down from 8 to 7.
  if (!insert.empty() && charCount(next) > st.limit) return false;
  // Nothing to do, for example Backspace at the start of the text: no one is notified.
  if (next == text) return true;
  text = std::move(next);
  st.anchor = st.caret = a + insert.size();
  changed(window);
  return true;
}

// Only the first line of a pasted text is taken: the field holds one line.
std::string firstLine(std::string s) {
  // Cuts at the first CR or LF, so "ab\r\ncd" becomes "ab".
  auto nl = s.find_first_of("\r\n");
  if (nl != std::string::npos) s.resize(nl);
  return s;
}

MResult onChar(WindowHandle window, ControlState& st, MParam mp1, MParam mp2) {
  KeyInput k = keyFromParams(mp1, mp2);
  if (k.flags & key::KeyUp) return 0;
  std::string& text = textOf(window);
  bool shift = (k.flags & key::Shift) != 0;
  bool ctrl = (k.flags & key::Ctrl) != 0;
  // Taken once for the whole key. replaceSelection works out its own range, so the branches below
  // may still move the anchor before calling it.
  std::size_t a = std::min(st.anchor, st.caret), b = std::max(st.anchor, st.caret);
  auto copy = [&] {
    // Without a selection the clipboard keeps what it had.
    if (a != b) setClipboardText(text.substr(a, b - a));
  };
  auto paste = [&] {
    replaceSelection(window, st, firstLine(clipboardText()));  // refused whole when over the limit
    return MResult{1};
  };
  // The clipboard keys are tested before the editing keys: further down, plain Delete would remove
  // the text without copying it and Insert would do nothing.
  if (k.flags & key::VirtualKey) {
    if (k.vk == vk::Insert && shift) return paste();
    if (k.vk == vk::Insert && ctrl) return copy(), 1;
    if (k.vk == vk::Delete && shift) {
      copy();
      // In a read-only field cutting only copies; the key still counts as used.
      if (!st.readOnly) replaceSelection(window, st, "");
      return 1;
    }
  }
  // Alt is excluded, so a character typed with Ctrl and Alt together is not taken for a clipboard
  // command.
  if ((k.flags & key::Char) && ctrl && !(k.flags & key::Alt)) {
    switch (k.ch) {
      case 'v': case 'V': return paste();
      case 'c': case 'C': return copy(), 1;
      case 'x': case 'X':
        copy();
        if (!st.readOnly) replaceSelection(window, st, "");
        return 1;
      default: break;
    }
  }
  if (k.flags & key::VirtualKey) {
    switch (k.vk) {
      case vk::Backspace:
        if (st.readOnly) return 1;
        // With no selection, one is made over the previous character and then deleted like any
        // other. At position 0 it stays empty and nothing changes.
        if (a == b) st.anchor = prevChar(text, st.caret);
        replaceSelection(window, st, "");
        return 1;
      case vk::Delete:
        if (st.readOnly) return 1;
        if (a == b) st.anchor = nextChar(text, st.caret);
        replaceSelection(window, st, "");
        return 1;
      // Moves from the caret even when text is selected; without Shift the selection then
      // collapses there.
      case vk::Left: setCaret(window, st, prevChar(text, st.caret), shift); return 1;
      case vk::Right: setCaret(window, st, nextChar(text, st.caret), shift); return 1;
      case vk::Home: setCaret(window, st, 0, shift); return 1;
      case vk::End: setCaret(window, st, text.size(), shift); return 1;
      case vk::Insert: return 1;
      // Leaves the switch so that the character test further down inserts the blank.
      case vk::Space: break;  // a character
      default:
        return controlCommon(window, msg::Char, mp1, mp2);
    }
  }
  if ((k.flags & key::Char) && k.ch == 8) {  // backspace as a bare character
    if (st.readOnly) return 1;
    if (a == b) st.anchor = prevChar(text, st.caret);
    replaceSelection(window, st, "");
    return 1;
  }
  // Control characters, DEL and anything typed with Ctrl or Alt are not text. A character refused
  // by the limit or by read-only still returns 1, so it is not passed on.
  if ((k.flags & key::Char) && k.ch >= 0x20 && k.ch != 0x7F && !(k.flags & (key::Ctrl | key::Alt))) {
    std::string s;
    appendUtf8(s, k.ch);
    replaceSelection(window, st, s);
    return 1;
  }
  return controlCommon(window, msg::Char, mp1, mp2);
}

}  // namespace

MResult entryFieldProc(WindowHandle window, MsgId m, MParam mp1, MParam mp2) {
  ControlState* stp = stateOf(window);
  if (!stp) {
    // The state is made on the first message. Read-only comes from the window style, and the caret
    // starts behind the text the window was created with.
    ControlState& s = ensureState(window, ControlKind::EntryField);
    s.readOnly = (windowStyle(window) & cs::ReadOnly) != 0;
    s.anchor = s.caret = textOf(window).size();
    stp = &s;
  }
  ControlState& st = *stp;
  switch (m) {
    case msg::SetWindowText: {
      // A program may set more than the limit: the limit only stops typing.
      std::string& text = textOf(window);
      std::string next = mp1 ? mpToPtr<const char>(mp1) : "";
      // Set before the notifications, so a listener never sees a caret beyond the new text. The
      // caret goes to the end even when the text is the same; then only the selection is reported
      // and the owner hears nothing.
      st.anchor = st.caret = next.size();
      if (next != text) {
        text = std::move(next);
        changed(window);
      } else {
        notifyView(window, Change::Selection);
      }
      return 1;
    }
    case msg::EntrySetTextLimit:
      st.limit = mp1;
      return 1;
    case msg::EntryQueryTextLimit:
      return st.limit;
    case msg::EntrySetReadOnly: {
      st.readOnly = mp1 != 0;
      // The style bit follows the state, so both ways of asking give the same answer.
      setWindowStyleBits(window, cs::ReadOnly, st.readOnly ? cs::ReadOnly : 0);
      return 1;
    }
    case msg::EntryQueryReadOnly:
      return st.readOnly ? 1 : 0;
    case msg::EntrySetSelection: {
      // Byte positions; one inside a character goes to its start, so editing never splits it.
      const std::string& text = textOf(window);
      auto boundary = [&](std::size_t pos) {
        // Clamped first, so a position past the end means the end. In "é" position 1 is inside the
        // character and becomes 0.
        pos = std::min(pos, text.size());
        while (pos > 0 && pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
        return pos;
      };
      // Low word is the anchor, high word the caret. The caret may come before the anchor; the
      // query below returns the two in ascending order.
      st.anchor = boundary(lowWord(mp1));
      st.caret = boundary(highWord(mp1));
      notifyView(window, Change::Selection);
      return 1;
    }
    case msg::EntryQuerySelection:
      return makeParam(static_cast<std::uint16_t>(std::min(st.anchor, st.caret)),
                       static_cast<std::uint16_t>(std::max(st.anchor, st.caret)));
    case msg::Char:
      return onChar(window, st, mp1, mp2);
    default:
      return controlCommon(window, m, mp1, mp2);
  }
}

}  // namespace platform::detail
