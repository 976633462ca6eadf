/*
 * Builds the program's two main menus, benefit analysis and corporate valuation, and its key table
 * as plain data for the caller to install. Small helpers make items, separators and pulldowns;
 * each menu is first written out in full and then adjusted by removing items by id or inserting
 * the ones that depend on the country. Separators that may have to disappear, or that mark a
 * place, therefore carry an id of their own, while id 0 means one that cannot be addressed.
 */
#include "shell/main_menus.h"

#include <algorithm>

#include "platform/window_input.h"

namespace shell {

using platform::Accelerator;
using platform::Menu;
using platform::MenuItem;

namespace {

MenuItem item(std::uint16_t id, const char* text, bool disabled = false) {
  MenuItem m;
  m.id = id;
  m.text = text;
  m.disabled = disabled;
  return m;
}
MenuItem separator(std::uint16_t id = 0) {
  MenuItem m;
  m.id = id;
  m.separator = true;
  return m;
}
// A pulldown is given no id, so it cannot be removed by number, only searched through.
MenuItem pulldown(const char* text, std::vector<MenuItem> items) {
  MenuItem m;
  m.text = text;
  m.submenu = std::move(items);
  return m;
}

// Used by both menus under different titles but with the same ids 201 to 206, so a command alone
// does not tell which menu it came from. Only Inspect and Print start enabled.
MenuItem tablesMenu(const char* title) {
  return pulldown(title, {item(201, "~Add", true), item(202, "~Inspect"), item(203, "~Delete", true),
                          item(204, "~Print"), separator(), item(205, "I~mport", true), item(206, "~Export", true)});
}

MenuItem helpMenu() {
  return pulldown("~Help", {item(901, "Help ~Index"), item(902, "~General Help"), item(903, "~Using Help"),
                            item(904, "~Keys Help"), separator(), item(905, "~About Orvello...")});
}

// Removes the first item with this id: the whole current level is searched before any submenu, and
// the search stops at the first hit. Id 0 never matches, otherwise a request for 0 would take out
// the first unnumbered separator or a pulldown with everything in it.
bool removeFrom(std::vector<MenuItem>& items, std::uint16_t id) {
  auto it = std::find_if(items.begin(), items.end(), [&](const MenuItem& m) { return m.id == id && id != 0; });
  if (it != items.end()) {
    items.erase(it);
    return true;
  }
  for (MenuItem& m : items)
    if (removeFrom(m.submenu, id)) return true;
  return false;
}

}  // namespace

bool removeMenuItem(Menu& menu, std::uint16_t id) {
  const bool removed = removeFrom(menu.items, id);
  // Item 705 stands alone below separator 704, so the separator goes with it. The result still
  // reports only whether the requested item was found.
  if (removed && id == 705) removeFrom(menu.items, 704);
  return removed;
}

Menu benefitMenu(bool soupFiles) {
  Menu m;
  m.items = {
      pulldown("~Environment", {item(103, "~User Configuration"), separator(),
                                item(102, "~Corporate Pension Plan Valuation Mode\tF4"), separator(110),
                                item(111, "~Exit Program\tF3")}),
      tablesMenu("~Decrements"),
      pulldown("~Calculations", {item(301, "~Commuted Values"), separator(), item(302, "~Term Certain Annuity Value"),
                                 item(303, "~Single Life Annuity Value"), item(304, "~Joint Life Annuity Value"),
                                 separator(305), item(306, "~Actuarial Equivalent")}),
      pulldown("~Utilities", {item(701, "~Temporary Files"), item(702, "~Files Needing Backup"),
                              item(703, "~Duplicate Files"), separator(704), item(705, "~Internet Connect Time\tAlt-I"),
                              separator(706), item(707, "~Newsgroup Articles\tAlt-E"),
                              item(709, "~Newsgroup Headers\tAlt-H")}),
      helpMenu(),
  };
  // Actuarial Equivalent and the separator above it are taken out of every benefit menu, leaving
  // the two annuity groups' last entry, 304, at the end of Calculations.
  removeMenuItem(m, 306);
  removeMenuItem(m, 305);
  // Without soup files both newsgroup items go, and separator 706 with them, so that Utilities
  // does not end in a line.
  if (!soupFiles)
    for (std::uint16_t id : {709, 707, 706}) removeMenuItem(m, id);
  return m;
}

// Puts the government items for a country into the first pulldown, all of them disabled. It can be
// called again after the country changes, because whatever an earlier call inserted is removed
// first.
void setGovernmentItems(Menu& menu, int country, int province) {
  for (std::uint16_t id : {109, 108, 106, 105, 107}) removeMenuItem(menu, id);
  if (menu.items.empty()) return;
  std::vector<MenuItem> add;
  if (country == 1) {
    // Within country 1, province 0 gets the Quebec item and any other number the Canada one; 107
    // follows in both cases. Country 1 with province 8 thus yields 105 and 107, and country 2
    // yields 108 alone.
    add.push_back(province != 0 ? item(105, "Canada ~Pension Plan Parameters", true)
                                : item(106, "Quebec ~Pension Plan Parameters", true));
    add.push_back(item(107, "~Old Age Security Benefits", true));
  } else if (country == 2) {
    add.push_back(item(108, "~Social Security Parameters", true));
  } else {
    add.push_back(item(109, "~Governmental Pension Parameters", true));
  }
  std::vector<MenuItem>& env = menu.items[0].submenu;
  // In the corporate menu, 103, a separator, 101 and separator 104 occupy indexes 0 to 3, so the
  // new items land between separators 104 and 110. The minimum keeps the insertion at the end if
  // the pulldown is shorter. The old items must be gone by now, or they would shift this position.
  std::size_t at = std::min<std::size_t>(4, env.size());  // position 5 of the menu, counting from 1
  env.insert(env.begin() + static_cast<std::ptrdiff_t>(at), add.begin(), add.end());
}

Menu corporateMenu(int country, int province) {
  auto plain = [](std::initializer_list<std::pair<std::uint16_t, const char*>> items) {
    std::vector<MenuItem> v;
    // A null text makes a separator that keeps its id: {3102, nullptr} can be removed by number
    // later, {0, nullptr} cannot.
    for (auto [id, text] : items) v.push_back(text ? item(id, text) : separator(id));
    return v;
  };
  Menu m;
  m.items = {
      pulldown("~Environment", {item(103, "~User Configuration"), separator(), item(101, "~Benefit Analysis Mode\tF4"),
                                separator(104), separator(110), item(111, "~Exit Program\tF3")}),
      pulldown("~Data", plain({{3001, "~Add"}, {3002, "~Import"}, {3003, "~Delete"}, {0, nullptr}, {3004, "~Verify"},
                               {3005, "~Inspect/Modify"}, {3006, "~Summarize"}, {0, nullptr}, {3007, "~Report"}})),
      tablesMenu("~Tables"),
      pulldown("~Assets", plain({{3201, "Assets"}})),
      pulldown("~Benefits", plain({{3101, "Open..."}, {3102, nullptr}, {3103, "Pension Formulas"},
                                   {3104, "Bridging Bension"}, {3105, "Overall Maximums"}, {3106, nullptr},
                                   {3107, "Retirement Eligibility"}, {3108, "Vesting Rules"}, {3109, nullptr},
                                   {3110, "Disability Benefits"}, {3111, "Death Benefits"}, {3112, nullptr},
                                   {3113, "Employee Contributions"}})),
      pulldown("~Assumptions",
               plain({{3301, "Open..."}, {3302, nullptr}, {3303, "~Interest"}, {3304, "Salary Scales"},
                      {3305, "Pension Indexing"}, {3306, "Government Benefit Projection"},
                      {3307, "Government Maximums Projections"}, {3308, nullptr}, {3309, "Mortality"},
                      {3310, "Turnover"}, {3311, "Disability"}, {3312, "Retirement Incidence"}, {3313, nullptr},
                      {3314, "Portability"}, {3315, "Future New Entrants"}, {3316, "Contribution Timing"},
                      {3317, "Marital Status Assumptions"}, {3318, nullptr}, {3319, "Valuation Methods"},
                      {3320, "Miscellaneous Assumptions"}})),
      pulldown("~Valuations", plain({{601, "~Active Members Valuations..."}, {602, "~Inactive Members Valuations..."},
                                     {0, nullptr}, {603, "~Results"}})),
      helpMenu(),
  };
  // Runs last, since it needs the Environment pulldown to be in place as the first entry.
  setGovernmentItems(m, country, province);
  return m;
}

// The key table is fixed and does not follow the menus: Alt-E sends 707 even if benefitMenu left
// that item out. Several keys may share a command, as F3 and Esc do for 111.
platform::AcceleratorTable mainAccelerators() {
  using namespace platform;
  // Makes an entry for a virtual key such as F1, where `chr` below makes one for a character;
  // `virtualKey` tells the two kinds of code apart.
  auto vkey = [](std::uint16_t k, std::uint16_t command, bool ctrl = false, bool alt = false) {
    Accelerator a;
    a.key = k;
    a.virtualKey = true;
    a.ctrl = ctrl;
    a.alt = alt;
    a.command = command;
    return a;
  };
  auto chr = [](char c, std::uint16_t command, bool ctrl, bool alt) {
    Accelerator a;
    a.key = static_cast<std::uint16_t>(c);
    a.virtualKey = false;
    a.ctrl = ctrl;
    a.alt = alt;
    a.command = command;
    return a;
  };
  return {vkey(vk::f(1), 902), chr('?', 902, false, true), chr('/', 902, false, true), chr('?', 902, true, false),
          chr('/', 902, true, false), vkey(vk::f(3), 111), vkey(vk::Esc, 111), vkey(vk::f(4), 101),
          chr('c', 301, false, true), chr('e', 707, false, true), chr('i', 705, false, true),
          chr('p', 103, true, false)};
}

}  // namespace shell
