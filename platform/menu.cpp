/*
 * Keeps each window's menu and accelerator table and touches them only on that window's thread.
 * Menu calls go through one helper that runs a callback on the stored menu and, for changes,
 * notifies the view. Choosing an item first lets the program update the menu, then posts a
 * command. Installing an accelerator table also hooks key matching into the input path.
 */
#include "platform/menu.h"

#include <cctype>

#include "platform/input_hooks.h"
#include "platform/message_queue.h"
#include "platform/window_input.h"
#include "platform/window_internal.h"

namespace platform {

namespace detail {
struct MenuState {
  Menu menu;
  AcceleratorTable accelerators;
};
}  // namespace detail

using namespace detail;

namespace {

// On the window's own thread.
MenuState& menusOf(Window& w) {
  // Created on first use. The deleter is supplied here, where MenuState is a complete type.
  if (!w.menus) w.menus = {new MenuState, [](MenuState* s) { delete s; }};
  return *w.menus;
}

std::optional<KeyCommand> acceleratorCommand(WindowHandle frame, const KeyInput& k) {
  if (auto a = matchAccelerator(frame, k.flags, k.ch, k.vk)) return KeyCommand{a->command, a->sysCommand};
  return std::nullopt;
}

// Folds case for ASCII only; the bound also keeps the argument within the range tolower accepts.
int lower(std::uint16_t c) { return c < 128 ? std::tolower(c) : c; }

// Searches depth first and returns the first match, so with duplicate ids the earlier item hides
// the later. Separators never match. The pointer leads into the stored menu, so use it only inside
// the withMenu callback.
MenuItem* find(std::vector<MenuItem>& items, std::uint16_t id) {
  for (auto& it : items) {
    if (!it.separator && it.id == id) return &it;
    if (MenuItem* sub = find(it.submenu, id)) return sub;
  }
  return nullptr;
}

// The top-level item that holds `id`.
MenuItem* topOf(std::vector<MenuItem>& items, std::uint16_t id) {
  for (auto& it : items)
    if ((!it.separator && it.id == id) || find(it.submenu, id)) return &it;
  return nullptr;
}

// The callback returns false when it finds nothing to act on; the view is then not notified and
// the caller gets false.
template <class F> bool withMenu(WindowHandle window, bool changes, F f) {
  return runOnWindowThread(window, [&]() -> MResult {
           auto w = findWindow(window);
           if (!w || !f(menusOf(*w).menu)) return 0;
           if (changes) notifyView(window, Change::Menu);
           return 1;
         }) != 0;
}

}  // namespace

bool setMenu(WindowHandle window, const Menu& menu) {
  return withMenu(window, true, [&](Menu& m) { return m = menu, true; });
}

Menu menuOf(WindowHandle window) {
  Menu out;
  withMenu(window, false, [&](Menu& m) { return out = m, true; });
  return out;
}

bool enableMenuItem(WindowHandle window, std::uint16_t itemId, bool enable) {
  return withMenu(window, true, [&](Menu& m) {
    MenuItem* it = find(m.items, itemId);
    // The comma makes the result true once the item is found; the assignment's own value would be
    // false when enabling.
    return it && (it->disabled = !enable, true);
  });
}

bool checkMenuItem(WindowHandle window, std::uint16_t itemId, bool check) {
  return withMenu(window, true, [&](Menu& m) {
    MenuItem* it = find(m.items, itemId);
    return it && (it->checked = check, true);
  });
}

std::optional<MenuItem> findMenuItem(WindowHandle window, std::uint16_t itemId) {
  std::optional<MenuItem> out;
  withMenu(window, false, [&](Menu& m) {
    if (MenuItem* it = find(m.items, itemId)) out = *it;
    return out.has_value();
  });
  return out;
}

bool chooseMenuItem(WindowHandle window, std::uint16_t itemId) {
  std::uint16_t top = 0;
  if (!withMenu(window, false, [&](Menu& m) {
        MenuItem* t = topOf(m.items, itemId);
        return t && (top = t->id, true);
      }))
    return false;
  // Sent, not posted, so the program has handled it before the item is looked up.
  sendMessage(window, msg::InitMenu, top, 0);  // the program may enable or check items now
  // Looked up again because the program may have disabled, replaced or removed the item. An item
  // that opens a submenu gives no command.
  auto it = findMenuItem(window, itemId);
  if (!it || it->disabled || !it->submenu.empty()) return false;
  return postMessage(window, msg::Command, itemId, cmdsrc::Menu);
}

bool setAcceleratorTable(WindowHandle window, const AcceleratorTable& table) {
  // The input path finds no accelerators until this hook is set; setting it again with each table
  // changes nothing.
  setAcceleratorHook(&acceleratorCommand);  // keys meet accelerators from now on
  return runOnWindowThread(window, [&]() -> MResult {
           auto w = findWindow(window);
           return w ? (menusOf(*w).accelerators = table, 1) : 0;
         }) != 0;
}

AcceleratorTable acceleratorTableOf(WindowHandle window) {
  AcceleratorTable out;
  runOnWindowThread(window, [&]() -> MResult {
    if (auto w = findWindow(window)) out = menusOf(*w).accelerators;
    return 0;
  });
  return out;
}

AcceleratorTable dialogKeyTable(std::uint16_t help, std::uint16_t ok, std::uint16_t cancel) {
  AcceleratorTable t;
  t.push_back({vk::f(1), true, false, false, false, help});
  // Character entries compare the character and not the key, so '?' and '/' are both listed, each
  // once for either of two modifiers.
  for (char c : {'?', '/'}) {
    t.push_back({static_cast<std::uint16_t>(c), false, false, false, true, help});
    t.push_back({static_cast<std::uint16_t>(c), false, false, true, false, help});
  }
  t.push_back({vk::f(3), true, false, false, false, ok});
  t.push_back({vk::Esc, true, false, false, false, cancel});
  return t;
}

std::optional<Accelerator> matchAccelerator(WindowHandle frame, std::uint16_t flags, std::uint16_t ch,
                                            std::uint16_t vkey) {
  bool shift = flags & key::Shift, ctrl = flags & key::Ctrl, alt = flags & key::Alt;
  // Works on a copy of the table, and the first matching entry wins, so order matters when entries
  // overlap.
  for (const Accelerator& a : acceleratorTableOf(frame)) {
    if (a.virtualKey) {
      // Modifiers must match exactly: an F3 entry without modifiers does not fire for Shift+F3.
      if ((flags & key::VirtualKey) && vkey == a.key && a.shift == shift && a.ctrl == ctrl && a.alt == alt)
        return a;
    } else if ((flags & key::Char) && ch != 0 && a.ctrl == ctrl && a.alt == alt &&
               lower(ch) == lower(a.key)) {
      return a;  // a character's shift state is part of the character
    }
  }
  return std::nullopt;
}

bool postSysCommand(WindowHandle window, std::uint16_t command) {
  return postMessage(window, msg::SysCommand, command, cmdsrc::Menu);
}

}  // namespace platform
