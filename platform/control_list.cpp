// List box and drop-down list: items with texts and handles, single or extended selection,
// insertion at a position, at the end or in order. A drop-down list's window text is the
// chosen item's text.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <utility>
#include <cctype>

#include "platform/control_internal.h"
#include "platform/window_input.h"

namespace platform::detail {
namespace {

// Means "no item", both as a search result and in ControlState::cursor, whose initial value is the
// same.
constexpr std::size_t npos = static_cast<std::size_t>(-1);

bool extended(WindowHandle w) { return (windowStyle(w) & cs::Extended) != 0; }

// The lowest selected index. In a single-selection list this is the selection; in an extended one
// more may follow.
std::size_t firstSelected(const ControlState& st) {
  for (std::size_t i = 0; i < st.items.size(); ++i)
    if (st.items[i].selected) return i;
  return npos;
}

// Keeps a drop-down list's window text equal to its chosen item, or empty when none is chosen.
// Call it after any change to the selection or to a selected item's text; other lists are left
// alone.
void showSelectionText(WindowHandle window, ControlState& st) {
  if (st.kind != ControlKind::DropDownList) return;
  std::size_t i = firstSelected(st);
  auto w = findWindow(window);
  std::string t = i == npos ? std::string() : st.items[i].text;
  if (w->text != t) {
    w->text = t;
    notifyView(window, Change::Text);
  }
}

// Selects or deselects; true when anything changed. `only`: the others go off even in an
// extended list (the keyboard moving the choice).
bool select(WindowHandle window, ControlState& st, std::size_t index, bool on, bool only = false) {
  bool changed = false;
  // Leaves the cursor where it is, so the keyboard continues from the same item after everything
  // was deselected.
  if (index == npos) {  // everything off
    for (auto& it : st.items) changed |= std::exchange(it.selected, false);
  } else if (index < st.items.size()) {
    // Moves even when the selection itself does not change.
    st.cursor = index;
    // Turning an item on in a single-selection list turns the rest off, which keeps at most one
    // selected. An extended list does so only on request.
    if (on && (only || !extended(window))) {
      for (std::size_t i = 0; i < st.items.size(); ++i)
        if (i != index) changed |= std::exchange(st.items[i].selected, false);
    }
    // The exchange yields the old state; a difference from the new one counts as a change.
    // Selecting an already selected item alone is therefore silent.
    changed |= std::exchange(st.items[index].selected, on) != on;
  }
  if (changed) {
    // The window text is brought up to date first, so an owner that reads it on Select gets the
    // new choice. Selections made by a program come through here too and also notify the owner.
    showSelectionText(window, st);
    notifyView(window, Change::Selection);
    notifyOwner(window, notify::Select);
  }
  return changed;
}

// Expects the items to be in that order already. Returns the place before the first item that
// sorts strictly after the text, ignoring case, so equals keep their order of arrival: "BEE" into
// "Ant", "bee" goes to 2.
std::size_t sortedPosition(const ControlState& st, const char* text, bool ascending) {
  for (std::size_t i = 0; i < st.items.size(); ++i) {
    int c = strcasecmp(text, st.items[i].text.c_str());
    if (ascending ? c < 0 : c > 0) return i;
  }
  return st.items.size();
}

MResult onChar(WindowHandle window, ControlState& st, MParam mp1, MParam mp2) {
  KeyInput k = keyFromParams(mp1, mp2);
  if (k.flags & key::KeyUp) return 0;
  std::size_t n = st.items.size();
  const bool ext = extended(window);
  // An extended list continues from the keyboard's item, which need not be selected. A single one
  // follows the selection, including one set by a program.
  std::size_t cur = ext && st.cursor < n ? st.cursor : firstSelected(st);
  // In an extended list the keys move one choice, as in a single one; Shift adds the item
  // reached and Space turns the item the keyboard is on on or off.
  auto moveTo = [&](std::size_t i) {
    // An empty list has no item to clamp to: n - 1 would wrap round to a huge index.
    if (n == 0) return MResult{1};
    select(window, st, std::min(i, n - 1), true, !(k.flags & key::Shift));
    return MResult{1};
  };
  if (k.flags & key::VirtualKey) {
    switch (k.vk) {
      // With nothing chosen, Up and Down both start at item 0.
      case vk::Up: return moveTo(cur == npos || cur == 0 ? 0 : cur - 1);
      case vk::Down: return moveTo(cur == npos ? 0 : cur + 1);
      case vk::Home: return moveTo(0);
      case vk::End: return moveTo(n ? n - 1 : 0);
      // A page is 8 items. From 5 it goes to 0, since 5 - 8 would wrap; from 20 it goes to 12.
      // Down from 20 in a list of 25 asks for 28, which moveTo cuts to 24.
      case vk::PageUp: return moveTo(cur == npos || cur < 8 ? 0 : cur - 8);
      case vk::PageDown: return moveTo(cur == npos ? 0 : cur + 8);
      case vk::Newline:
      case vk::Enter:
        // The key is passed on in either case, after a list box has told its owner.
        if (st.kind == ControlKind::ListBox) notifyOwner(window, notify::Enter);
        return controlCommon(window, msg::Char, mp1, mp2);
      case vk::Space:
        if (ext && n) {
          std::size_t at = cur == npos ? 0 : cur;
          // Called without `only`, so the other selected items stay. In a single-selection list
          // Space falls out of the switch and ends in controlCommon, as the letter test excludes
          // it.
          select(window, st, at, !st.items[at].selected);
          return 1;
        }
        break;
      default:
        return controlCommon(window, msg::Char, mp1, mp2);
    }
  }
  if ((k.flags & key::Char) && k.ch > 0x20 && k.ch < 0x7F && !(k.flags & (key::Ctrl | key::Alt))) {
    // A letter jumps to the next item beginning with it.
    for (std::size_t step = 1; step <= n; ++step) {
      // Starts behind the current item and wraps round: with 4 items and the current one at 2 the
      // order is 3, 0, 1, 2. With none current, n - 1 makes the first step land on 0. The current
      // item comes last, so a sole match stays chosen.
      std::size_t i = ((cur == npos ? n - 1 : cur) + step) % n;
      const std::string& t = st.items[i].text;
      if (!t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == std::tolower(k.ch)) return moveTo(i);
    }
    return 1;
  }
  return controlCommon(window, msg::Char, mp1, mp2);
}

}  // namespace

MResult listProc(WindowHandle window, MsgId m, MParam mp1, MParam mp2) {
  ControlState* stp = stateOf(window);
  if (!stp) {
    ControlKind kind = ControlKind::ListBox;
    controlKindOf(window, kind);
    stp = &ensureState(window, kind);
  }
  ControlState& st = *stp;
  auto& items = st.items;
  switch (m) {
    case msg::ListQueryItemCount:
      return items.size();
    case msg::ListInsertItem: {
      const char* text = mp2 ? mpToPtr<const char>(mp2) : "";
      // The special positions are tested before a number is taken as an index. An index past the
      // end appends.
      std::size_t at = mp1 == kListEnd             ? items.size()
                       : mp1 == kListSortAscending  ? sortedPosition(st, text, true)
                       : mp1 == kListSortDescending ? sortedPosition(st, text, false)
                                                    : std::min<std::size_t>(mp1, items.size());
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), ListItem{text, 0, false});
      // Keeps the cursor on the same item: with the cursor at 3, an insertion at 3 moves that item
      // to 4.
      if (st.cursor != npos && at <= st.cursor) ++st.cursor;
      notifyView(window, Change::Items);
      return at;
    }
    case msg::ListDeleteItem: {
      if (mp1 >= items.size()) return kListNone;
      // Read before the erase, after which the index belongs to the next item.
      bool wasSelected = items[mp1].selected;
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(mp1));
      // A cursor on the deleted item is lost; one behind it moves down with its item.
      if (st.cursor == mp1) st.cursor = npos;
      else if (st.cursor != npos && st.cursor > mp1) --st.cursor;
      // With 5 items and top 4, a deletion leaves 4 and top becomes 3. The first test also covers
      // the list that has just become empty, where size() - 1 would wrap.
      if (st.top && st.top >= items.size()) st.top = items.size() - 1;  // the top stays an item
      notifyView(window, Change::Items);
      // The view is told, the owner gets no Select for a deletion.
      if (wasSelected) {
        showSelectionText(window, st);
        notifyView(window, Change::Selection);
      }
      return items.size();
    }
    case msg::ListDeleteAll:
      items.clear();
      st.cursor = npos;
      st.top = 0;
      showSelectionText(window, st);
      notifyView(window, Change::Items);
      return 1;
    case msg::ListSelectItem:
      // Handled before the range check, because here kListNone is a request to deselect everything
      // and not an index.
      if (mp1 == kListNone) return select(window, st, npos, false), 1;
      if (mp1 >= items.size()) return 0;
      select(window, st, mp1, mp2 != 0);
      return 1;
    case msg::ListQuerySelection: {
      // Continues behind the item given, so a caller can walk through the selection: with 1 and 4
      // selected, kListFirst gives 1, then 1 gives 4, then 4 gives kListNone.
      std::size_t from = mp1 == kListFirst ? 0 : mp1 + 1;
      for (std::size_t i = from; i < items.size(); ++i)
        if (items[i].selected) return i;
      return kListNone;
    }
    case msg::ListSetItemText:
      if (mp1 >= items.size()) return 0;
      items[mp1].text = mp2 ? mpToPtr<const char>(mp2) : "";
      notifyView(window, Change::Items);
      if (items[mp1].selected) showSelectionText(window, st);
      return 1;
    case msg::ListQueryItemTextLength:
      return mp1 < items.size() ? items[mp1].text.size() : kListNone;
    case msg::ListQueryItemText: {
      // One parameter carries both the index and the buffer size. A size of 0 is refused, as there
      // is no room for the terminator and size - 1 would wrap. A size of 5 for "abcdefg" copies
      // "abcd" and returns 4.
      std::size_t index = lowWord(mp1), size = highWord(mp1);
      char* buf = mpToPtr<char>(mp2);
      if (index >= items.size() || !buf || size == 0) return kListNone;
      std::size_t n = std::min(items[index].text.size(), size - 1);
      std::memcpy(buf, items[index].text.data(), n);
      buf[n] = '\0';
      return n;
    }
    case msg::ListSetItemHandle:
      if (mp1 >= items.size()) return 0;
      items[mp1].handle = mp2;
      return 1;
    case msg::ListQueryItemHandle:
      return mp1 < items.size() ? items[mp1].handle : 0;
    case msg::ListSearchString: {
      const char* text = mp2 ? mpToPtr<const char>(mp2) : "";
      std::size_t len = std::strlen(text);
      for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& t = items[i].text;
        // Bit 0 asks for a match on the beginning instead of the whole text; both ignore case. An
        // empty beginning matches item 0 of any list that has items.
        if ((mp1 & 1) ? strncasecmp(t.c_str(), text, len) == 0 : strcasecmp(t.c_str(), text) == 0) return i;
      }
      return kListNone;
    }
    case msg::ListSetTopIndex:
      if (mp1 >= items.size()) return 0;
      if (std::exchange(st.top, mp1) != mp1) notifyView(window, Change::TopIndex);
      return 1;
    case msg::ListQueryTopIndex:
      return st.top;
    case msg::Char:
      return onChar(window, st, mp1, mp2);
    default:
      return controlCommon(window, m, mp1, mp2);
  }
}

}  // namespace platform::detail
