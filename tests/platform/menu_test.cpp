// Menus and accelerators as data and messages.
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

// A window procedure is a plain function with no fixture at hand, so the records live at file
// scope. Both lists grow together: sources[i] tells where received[i] came from.
std::vector<std::pair<MsgId, MParam>> received;  // message, mp1 low word
std::vector<std::uint16_t> sources;

MResult menuDialog(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  // These three are recorded and answered with 0 without reaching the default procedure, so a
  // close command is noted but the dialog stays open for the rest of the test.
  if (m == msg::Command || m == msg::SysCommand || m == msg::InitMenu) {
    received.emplace_back(m, lowWord(mp1));
    sources.push_back(lowWord(mp2));
    // Item 302 is checked while the menu is being initialised, which lets the test see that a
    // change made at this point lasts.
    if (m == msg::InitMenu) checkMenuItem(dlg, 302, true);
    return 0;
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the dialog is loaded, since the lists outlive a single test.
    received.clear();
    sources.clear();
    DialogTemplate t{1, "Main", ws::Visible, {0, 0, 100, 50},
                     {{11, ControlKind::EntryField, "", ws::Visible, {}}}};
    dlg_ = loadDialog(kDesktop, 0, menuDialog, t);
    setMenu(dlg_, Menu{{MenuItem{300, "~Calculations", false, false, false,
                                 {MenuItem{301, "~Commuted Values", false, false, false, {}}, MenuItem{0, "", true, false, false, {}},
                                  MenuItem{302, "~Term Certain Annuity Value", false, false, false, {}},
                                  MenuItem{303, "~Add", false, true, false, {}}}}}});
    setAcceleratorTable(dlg_, {Accelerator{vk::f(1), true, false, false, false, 998},
                               Accelerator{vk::f(3), true, false, false, false, 1},
                               Accelerator{'?', false, false, false, true, 998},
                               Accelerator{'/', false, false, true, false, 998}});
  }
  MessageQueue queue_{64};
  WindowHandle dlg_ = 0;
};

}  // namespace

TEST_F(MenuTest, ChoosingAnItemInitialisesTheMenuThenGivesItsCommand) {
  EXPECT_TRUE(chooseMenuItem(dlg_, 302));
  // The queue is run before the record is read, so a command that arrives as a post is counted
  // too.
  pt::processPending();
  using R = std::pair<MsgId, MParam>;
  // InitMenu carries the number of the submenu that holds the item, 300, and the command carries
  // the item's own, 302.
  EXPECT_EQ(received, (std::vector<R>{{msg::InitMenu, 300}, {msg::Command, 302}}));
  EXPECT_EQ(sources.back(), cmdsrc::Menu);
  EXPECT_TRUE(findMenuItem(dlg_, 302)->checked);
  EXPECT_FALSE(chooseMenuItem(dlg_, 303));  // disabled
  EXPECT_FALSE(chooseMenuItem(dlg_, 300));  // a submenu, not a command
  EXPECT_FALSE(chooseMenuItem(dlg_, 999));
  EXPECT_TRUE(enableMenuItem(dlg_, 303, true));
  EXPECT_TRUE(chooseMenuItem(dlg_, 303));
}

TEST_F(MenuTest, AcceleratorsGiveTheirCommandBeforeTheFocusWindowSeesTheKey) {
  pt::pressKey(pt::Key::F3);
  // The table entry for this character asks for Alt alone. Shift is often needed just to type a
  // "?", so holding it must not spoil the match.
  pt::press(pt::charInput('?', {.shift = true, .alt = true}));
  pt::press(pt::charInput('/', {.ctrl = true}));
  pt::typeText("?");  // no modifier: an ordinary character
  using R = std::pair<MsgId, MParam>;
  // F3 gives 1, and "?" with Alt and "/" with Ctrl both give 998. The plain "?" gives no command
  // and is the one character that reaches the entry field.
  EXPECT_EQ(received, (std::vector<R>{{msg::Command, 1}, {msg::Command, 998}, {msg::Command, 998}}));
  EXPECT_EQ(sources.front(), cmdsrc::Accelerator);
  EXPECT_EQ(pt::text(dlg_, 11), "?");
  // Alt+F4 is not in the accelerator table, yet it arrives as a system command.
  pt::pressKey(pt::Key::F4, {.alt = true});
  EXPECT_EQ(received.back(), (R{msg::SysCommand, sc::Close}));
}
