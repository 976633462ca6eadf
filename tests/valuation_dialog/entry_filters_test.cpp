// The four keystroke filters, each fed what a user types, as a table of cases.
#include "valuation_dialog/entry_filters.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "platform/window_clipboard.h"

namespace {

using namespace platform;
using namespace orv::cvdialog;
namespace ut = platform::testing;

// The filter under test sits on kField. kNext comes straight after it in the template, so it is
// where Enter should land. SignedDecimalFilter gets no setting from the tests directly: the choice
// in the kChangeKind list is what its minus cases vary.
constexpr std::uint16_t kField = 10, kNext = 11, kChangeKind = 416;

MResult proc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Command) return 0;  // a pressed default button would show here
  return defaultDialogProc(d, m, mp1, mp2);
}

// Needs a live MessageQueue, so each test makes its queue first. The destructor then takes the
// dialog down while the queue still exists.
struct FilterDialog {
  explicit FilterDialog(WindowProc filter, int changeKind = 0) {
    DialogTemplate t;
    t.rect = {0, 0, 200, 60};
    t.controls.push_back({kField, ControlKind::EntryField, "", ws::Visible, {4, 4, 80, 10}});
    t.controls.push_back({kNext, ControlKind::EntryField, "", ws::Visible, {4, 16, 80, 10}});
    t.controls.push_back({kChangeKind, ControlKind::DropDownList, "", ws::Visible, {4, 28, 80, 10}});
    t.controls.push_back({1, ControlKind::PushButton, "OK", ws::Visible | cs::DefaultButton, {4, 40, 40, 12}});
    dialog = loadDialog(kDesktop, 0, proc, t);
    // The items go in before the selection below because changeKind is an index into them: 0 is no
    // change, 1 by an amount, 2 to an amount.
    for (const char* item : {"No ", "by an amount ", "to an amount "}) insertItem(dialogItem(dialog, kChangeKind), item);
    sendDialogItemMessage(dialog, kChangeKind, msg::ListSelectItem, changeKind, 1);
    installFilter(dialogItem(dialog, kField), filter);
    showWindow(dialog, true);
    // typeText and pressKey name no window, so the focus decides that their keys reach the
    // filtered field.
    ut::focus(dialog, kField);
  }
  ~FilterDialog() { destroyWindow(dialog); }
  WindowHandle dialog = 0;
};

// name becomes part of the test's name, so it must be unique in the table and hold only letters,
// digits and underscores.
struct Case {
  const char* name;
  WindowProc filter;
  int changeKind;
  const char* typed;
  const char* shown;
};

class Filters : public ::testing::TestWithParam<Case> {
 protected:
  MessageQueue queue{64};
};

TEST_P(Filters, KeepOnlyWhatTheFieldTakes) {
  const Case& c = GetParam();
  FilterDialog f(c.filter, c.changeKind);
  ut::typeText(c.typed);
  EXPECT_EQ(ut::text(f.dialog, kField), c.shown);
}

// The expected text is what remains after the last key. With change kind 1, "-5-" goes from "-" to
// "-5", and the second minus then empties the field. With kind 0 the minus of "-5" is dropped and
// "5" stays.
INSTANTIATE_TEST_SUITE_P(
    Typed, Filters,
    ::testing::Values(
        Case{"DigitsTakeDigits", DigitsFilter, 0, "12a3-.", "123"},
        Case{"DigitsIgnoreLetters", DigitsFilter, 0, "abc", ""},
        Case{"DecimalOnePoint", DecimalFilter, 0, "1.2.5", "1.25"},
        Case{"DecimalNoMinus", DecimalFilter, 0, "-7.5", "7.5"},
        Case{"DecimalNoLetters", DecimalFilter, 0, "$1,000", "1000"},
        Case{"SignedMinusFirstByAnAmount", SignedDecimalFilter, 1, "-12.5", "-12.5"},
        Case{"SignedMinusReplacesTheText", SignedDecimalFilter, 1, "12-", "-"},
        Case{"SignedMinusTwiceEmpties", SignedDecimalFilter, 1, "-5-", ""},
        Case{"SignedMinusIgnoredWithNo", SignedDecimalFilter, 0, "-5", "5"},
        Case{"SignedMinusIgnoredToAnAmount", SignedDecimalFilter, 2, "5-", "5"},
        Case{"EnterAsTabTakesAnything", EnterAsTabFilter, 0, "a-1.2.3", "a-1.2.3"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Each filter gets a fresh dialog with the focus back on kField, so finding it on kNext proves
// that this Enter moved it.
TEST(EnterInAFilteredField, MovesToTheNextFieldAndPressesNoButton) {
  MessageQueue queue{64};
  for (WindowProc filter : {DigitsFilter, DecimalFilter, SignedDecimalFilter, EnterAsTabFilter}) {
    FilterDialog f(filter);
    ut::pressKey(ut::Key::Enter);
    EXPECT_EQ(ut::focusId(), kNext);
    EXPECT_FALSE(isDialogDismissed(f.dialog));
  }
}

// Backspace leaves "12", Home puts the caret before the 1 and Delete removes it, which leaves "2".
TEST(DigitsFilter, PassesEditingKeys) {
  MessageQueue queue{64};
  FilterDialog f(DigitsFilter);
  ut::typeText("123");
  ut::pressKey(ut::Key::Backspace);
  ut::pressKey(ut::Key::Home);
  ut::pressKey(ut::Key::Delete);
  EXPECT_EQ(ut::text(f.dialog, kField), "2");
}

// The paste adds ".2" at the caret behind "1.5" without typing the point as a key. Code that reads
// such a field therefore cannot count on the filter for a well-formed number.
TEST(DecimalFilter, APastedSecondPointIsNotStopped) {
  MessageQueue queue{64};
  FilterDialog f(DecimalFilter);
  ut::typeText("1.5");
  setClipboardText(".2");
  ut::pressKey(ut::Key::Insert, {true, false, false});
  EXPECT_EQ(ut::text(f.dialog, kField), "1.5.2");
}

}  // namespace
