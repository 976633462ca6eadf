// Controls driven through their messages and by typed keys: entry fields, lists, buttons,
// slider and spin button.
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "platform/window_clipboard.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

enum : std::uint16_t { kEntry = 1, kList = 2, kDrop = 3, kMulti = 4, kCheck = 5, kRadioA = 6,
                       kRadioB = 7, kRadioC = 8, kSlider = 9, kSpin = 10, kAfter = 11 };

// Pairs of control id and notification code in order of arrival. It is global because the dialog
// procedure is a plain function with no access to the fixture.
std::vector<std::pair<std::uint16_t, std::uint16_t>> notes;

// Records each control notification, with the id in the low word of mp1 and the code in the high
// word, then hands every message on, so the default handling still takes place.
MResult noteDialog(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Control) notes.emplace_back(lowWord(mp1), highWord(mp1));
  return defaultDialogProc(dlg, m, mp1, mp2);
}

// Gives each test a fresh dialog with one control of each kind under test. The queue is a member,
// so it exists before SetUp loads the dialog and the controls get their messages. Tests reach the
// controls by id, through send for messages and through the user input helpers for keys and
// clicks.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notes.clear();
    // The order of the controls matters: ws::Group on the first radio button and again on the
    // slider bounds the group to A, B and C. Only the multiple choice list carries cs::Extended.
    DialogTemplate t{1, "Controls", ws::Visible, {0, 0, 200, 200},
                     {{kEntry, ControlKind::EntryField, "", ws::Visible, {}},
                      {kList, ControlKind::ListBox, "", ws::Visible, {}},
                      {kDrop, ControlKind::DropDownList, "", ws::Visible, {}},
                      {kMulti, ControlKind::ListBox, "", ws::Visible | cs::Extended, {}},
                      {kCheck, ControlKind::CheckBox, "Sound", ws::Visible, {}},
                      {kRadioA, ControlKind::RadioButton, "A", ws::Visible | ws::Group, {}},
                      {kRadioB, ControlKind::RadioButton, "B", ws::Visible, {}},
                      {kRadioC, ControlKind::RadioButton, "C", ws::Visible, {}},
                      {kSlider, ControlKind::Slider, "", ws::Visible | ws::Group, {}},
                      {kSpin, ControlKind::SpinButton, "", ws::Visible, {}},
                      {kAfter, ControlKind::PushButton, "OK", ws::Visible, {}}}};
    dlg_ = loadDialog(kDesktop, 0, noteDialog, t);
    ASSERT_NE(dlg_, 0u);
  }
  WindowHandle item(std::uint16_t id) { return dialogItem(dlg_, id); }
  MResult send(std::uint16_t id, MsgId m, MParam mp1 = 0, MParam mp2 = 0) {
    return sendDialogItemMessage(dlg_, id, m, mp1, mp2);
  }
  MessageQueue queue_{64};
  WindowHandle dlg_ = 0;
};

}  // namespace

TEST_F(ControlTest, EntryFieldEditsByCharactersWithinItsLimit) {
  // Traced: typing stops at "123456", Backspace leaves "12345", and Home with Delete leaves
  // "2345". Right puts the caret after the 2, where the point goes in. Five characters are then
  // held, so the limit of 6 does not get in the way.
  send(kEntry, msg::EntrySetTextLimit, 6);
  pt::focus(dlg_, kEntry);
  pt::typeText("12345678");
  EXPECT_EQ(pt::text(dlg_, kEntry), "123456");  // the limit stops typing
  pt::pressKey(pt::Key::Backspace);
  pt::pressKey(pt::Key::Home);
  pt::pressKey(pt::Key::Delete);
  pt::pressKey(pt::Key::Right);
  pt::typeText(".");
  EXPECT_EQ(pt::text(dlg_, kEntry), "2.345");
  pt::pressKey(pt::Key::End);
  pt::pressKey(pt::Key::Left, {.shift = true});
  pt::pressKey(pt::Key::Left, {.shift = true});
  pt::typeText("9");  // replaces the selected "45"
  EXPECT_EQ(pt::text(dlg_, kEntry), "2.39");
  // A program may set more than the limit; nothing it sets is cut.
  setDialogItemText(dlg_, kEntry, "A long text from the engine");
  EXPECT_EQ(pt::text(dlg_, kEntry), "A long text from the engine");
}

TEST_F(ControlTest, ASelectionSetInsideACharacterNeverSplitsIt) {
  setDialogItemText(dlg_, kEntry, "\u00e4b");  // "ä" is two bytes
  pt::focus(dlg_, kEntry);
  // Selection positions count bytes. The "ä" covers bytes 0 and 1, so position 1 lies inside it
  // and is moved back to 0.
  send(kEntry, msg::EntrySetSelection, makeParam(1, 1));
  EXPECT_EQ(send(kEntry, msg::EntryQuerySelection), makeParam(0, 0));
  pt::typeText("x");
  EXPECT_EQ(pt::text(dlg_, kEntry), "x\u00e4b");
  // The text is now x at byte 0, "ä" at 1 and 2, and b at 3. The end at 2 moves back to 1, so
  // Delete removes bytes 1 and 2 together and leaves "xb".
  send(kEntry, msg::EntrySetSelection, makeParam(3, 2));  // from after "ä" back into it
  pt::pressKey(pt::Key::Delete);
  EXPECT_EQ(pt::text(dlg_, kEntry), "xb");
}

TEST_F(ControlTest, ReadOnlyEntryFieldKeepsItsTextAgainstTyping) {
  setDialogItemText(dlg_, kEntry, "$1,000.00");
  // Read-only holds off typed characters, Backspace and Delete alike. Once it is cleared, typing
  // goes on at the end of the text.
  send(kEntry, msg::EntrySetReadOnly, 1);
  EXPECT_TRUE(pt::isReadOnly(dlg_, kEntry));
  pt::focus(dlg_, kEntry);
  pt::typeText("9");
  pt::pressKey(pt::Key::Backspace);
  pt::pressKey(pt::Key::Delete);
  EXPECT_EQ(pt::text(dlg_, kEntry), "$1,000.00");
  send(kEntry, msg::EntrySetReadOnly, 0);
  pt::typeText("9");
  EXPECT_EQ(pt::text(dlg_, kEntry), "$1,000.009");
}

TEST_F(ControlTest, ListInsertsSortedAtTheEndOrAtAPositionAndKeepsHandles) {
  WindowHandle list = item(kList);
  // The return value is the index the item got. "annually " takes 0 and pushes "Monthly " to 1, so
  // "Weekly " lands at 2. Items added by position or at the end are not sorted in.
  EXPECT_EQ(insertItem(list, "Monthly ", kListSortAscending), 0u);
  EXPECT_EQ(insertItem(list, "annually ", kListSortAscending), 0u);  // order ignores case
  EXPECT_EQ(insertItem(list, "Weekly ", kListSortAscending), 2u);
  EXPECT_EQ(insertItem(list, "Daily ", kListEnd), 3u);
  EXPECT_EQ(insertItem(list, "First ", 0), 0u);
  EXPECT_EQ(insertItem(list, "Far ", 99), 5u);  // past the end: the end
  EXPECT_EQ(pt::items(dlg_, kList),
            (std::vector<std::string>{"First ", "annually ", "Monthly ", "Weekly ", "Daily ", "Far "}));
  // The handle is an opaque pointer kept with the item. The comparisons below are between
  // addresses, not characters, so the very same pointer has to come back.
  static const char key[] = "CAN82M";
  EXPECT_EQ(send(kList, msg::ListSetItemHandle, 2, mpFromPtr(key)), 1u);
  EXPECT_EQ(mpToPtr<const char>(send(kList, msg::ListQueryItemHandle, 2)), key);
  // Deleting returns the number of items left, 5 of 6. "Monthly " moves from index 2 to 1 and its
  // handle moves along.
  EXPECT_EQ(send(kList, msg::ListDeleteItem, 0), 5u);
  EXPECT_EQ(mpToPtr<const char>(send(kList, msg::ListQueryItemHandle, 1)), key);  // moved with its item
  EXPECT_EQ(send(kList, msg::ListSetItemText, 1, mpFromPtr("Month ")), 1u);
  EXPECT_EQ(itemText(list, 1), "Month ");
  EXPECT_EQ(itemCount(list), 5u);
  // The list now reads annually, Month, Weekly, Daily, Far. With 1 as first parameter "week" finds
  // "Weekly " at index 2 despite the capital and the longer text; with 0 it finds nothing.
  EXPECT_EQ(send(kList, msg::ListSearchString, 1, mpFromPtr("week")), 2u);
  EXPECT_EQ(send(kList, msg::ListSearchString, 0, mpFromPtr("week")), kListNone);
  // An index past the end is answered, not ignored: kListNone from the delete, an empty string
  // from itemText.
  EXPECT_EQ(send(kList, msg::ListDeleteItem, 9), kListNone);
  EXPECT_EQ(itemText(list, 9), "");
}

TEST_F(ControlTest, SingleSelectionNotifiesOnlyChangesAndFollowsArrowKeys) {
  for (const char* s : {"Term Certain ", "Single Life ", "Joint Life "}) insertItem(item(kDrop), s);
  // Cleared after the list is filled, so that only the choices made below are counted.
  notes.clear();
  EXPECT_TRUE(pt::chooseItem(dlg_, kDrop, 1));
  EXPECT_EQ(pt::text(dlg_, kDrop), "Single Life ");  // a drop-down list shows its choice
  EXPECT_TRUE(pt::chooseItem(dlg_, kDrop, 1));        // the same again: no change
  pt::pressKey(pt::Key::Down);
  pt::pressKey(pt::Key::Down);  // stays on the last
  EXPECT_EQ(pt::selection(dlg_, kDrop), (std::vector<std::size_t>{2}));
  pt::pressKey(pt::Key::Home);
  pt::typeText("j");  // a letter jumps to the next item beginning with it
  EXPECT_EQ(pt::selection(dlg_, kDrop), (std::vector<std::size_t>{2}));
  int selects = 0;
  // Other controls and other codes may be noted as well, so only Select from this list counts. The
  // repeated choice and the Down on the last item must add nothing.
  for (auto [id, code] : notes) selects += id == kDrop && code == notify::Select;
  EXPECT_EQ(selects, 4);  // 1, 2, 0, 2
}

TEST_F(ControlTest, ExtendedSelectionKeepsSeveralItems) {
  for (const char* s : {"C:", "D:", "E:", "F:"}) insertItem(item(kMulti), s);
  // Item 0 is toggled twice and so ends unselected, while 2 and 3 are toggled once and stay.
  pt::toggleItem(dlg_, kMulti, 0);
  pt::toggleItem(dlg_, kMulti, 2);
  pt::toggleItem(dlg_, kMulti, 3);
  pt::toggleItem(dlg_, kMulti, 0);
  EXPECT_EQ(pt::selection(dlg_, kMulti), (std::vector<std::size_t>{2, 3}));
  // With kListNone in place of an index, the message deselects all items at once.
  send(kMulti, msg::ListSelectItem, kListNone, 0);
  EXPECT_TRUE(pt::selection(dlg_, kMulti).empty());
}

TEST_F(ControlTest, KeysInAnExtendedListMoveOneChoiceShiftAndSpaceAddToIt) {
  for (const char* s : {"C:", "D:", "E:", "F:"}) insertItem(item(kMulti), s);
  pt::focus(dlg_, kMulti);
  using V = std::vector<std::size_t>;
  // No item has the keyboard yet, so the first Down lands on item 0 and the second on item 1.
  pt::pressKey(pt::Key::Down);
  pt::pressKey(pt::Key::Down);
  EXPECT_EQ(pt::selection(dlg_, kMulti), (V{1}));  // passing over an item does not choose it
  pt::pressKey(pt::Key::Down, {.shift = true});
  EXPECT_EQ(pt::selection(dlg_, kMulti), (V{1, 2}));
  pt::pressKey(pt::Key::End);
  EXPECT_EQ(pt::selection(dlg_, kMulti), (V{3}));
  pt::toggleItem(dlg_, kMulti, 0);  // a ctrl+click puts the keyboard on its item
  // The toggle above left {0, 3} with the keyboard on item 0. Space toggles that item, so the
  // first press takes 0 out and the second puts it back.
  pt::pressKey(pt::Key::Space);
  EXPECT_EQ(pt::selection(dlg_, kMulti), (V{3}));
  pt::pressKey(pt::Key::Space);
  EXPECT_EQ(pt::selection(dlg_, kMulti), (V{0, 3}));
  // Inserting at the front moves the selection from {0, 3} to {1, 4} and the keyboard from 0 to 1.
  // Shift+Down then goes to item 2 and adds it.
  send(kMulti, msg::ListInsertItem, 0, mpFromPtr("A:"));  // the keyboard stays on "C:"
  pt::pressKey(pt::Key::Down, {.shift = true});
  EXPECT_EQ(pt::selection(dlg_, kMulti), (V{1, 2, 4}));
}

// The top item is what the program set (or the user scrolled to), and stays an item.
TEST_F(ControlTest, ListTopIndexIsKeptWithinTheItems) {
  EXPECT_EQ(send(kList, msg::ListQueryTopIndex), 0u);
  EXPECT_EQ(send(kList, msg::ListSetTopIndex, 0), 0u);  // an empty list has no item 0
  for (int i = 0; i < 6; ++i) insertItem(item(kList), "article " + std::to_string(i));
  EXPECT_EQ(send(kList, msg::ListSetTopIndex, 4), 1u);
  // Six items have the indexes 0 to 5, so 6 is already out of range.
  EXPECT_EQ(send(kList, msg::ListSetTopIndex, 6), 0u);
  EXPECT_EQ(send(kList, msg::ListQueryTopIndex), 4u);  // refused: unchanged
  // An insertion and a deletion, both above the top item, cancel out and leave the index at 4.
  insertItem(item(kList), "first", 0);
  send(kList, msg::ListDeleteItem, 0);
  EXPECT_EQ(send(kList, msg::ListQueryTopIndex), 4u);
  // With items 5 and 4 gone, four remain and index 4 no longer exists, so the top falls back to 3.
  send(kList, msg::ListDeleteItem, 5);
  send(kList, msg::ListDeleteItem, 4);
  EXPECT_EQ(send(kList, msg::ListQueryTopIndex), 3u);  // the last item left
  send(kList, msg::ListDeleteAll);
  EXPECT_EQ(send(kList, msg::ListQueryTopIndex), 0u);
}

TEST_F(ControlTest, CheckBoxTogglesAndRadioButtonsOfAGroupExcludeEachOther) {
  pt::click(dlg_, kCheck);
  EXPECT_TRUE(pt::isChecked(dlg_, kCheck));
  // The click also gave the check box the focus, which is why Space reaches it.
  pt::pressKey(pt::Key::Space);
  EXPECT_FALSE(pt::isChecked(dlg_, kCheck));
  pt::click(dlg_, kRadioA);
  pt::click(dlg_, kRadioC);
  EXPECT_FALSE(pt::isChecked(dlg_, kRadioA));
  EXPECT_TRUE(pt::isChecked(dlg_, kRadioC));
  // The focus is on C after the click, so Up goes to B, and B's choice clears C.
  pt::pressKey(pt::Key::Up);  // arrows move within the group and choose
  EXPECT_EQ(pt::focusId(), kRadioB);
  EXPECT_TRUE(pt::isChecked(dlg_, kRadioB));
  EXPECT_FALSE(pt::isChecked(dlg_, kRadioC));
  EXPECT_FALSE(pt::isChecked(dlg_, kCheck));  // other groups untouched
  enableWindow(item(kRadioA), false);
  EXPECT_FALSE(pt::click(dlg_, kRadioA));  // a disabled button cannot be clicked
  EXPECT_FALSE(pt::isChecked(dlg_, kRadioA));
}

TEST_F(ControlTest, SliderAndSpinButtonStayWithinTheirLimits) {
  send(kSlider, msg::SliderSetRange, 0, 10);
  send(kSlider, msg::SliderSetPosition, 12);
  EXPECT_EQ(send(kSlider, msg::SliderQueryPosition), 10u);
  // The upper limit comes first, then the lower. The cast wraps -2 into the unsigned parameter,
  // and the cast to a signed type on the query brings it back.
  send(kSpin, msg::SpinSetLimits, 5, static_cast<MParam>(-2));
  pt::focus(dlg_, kSpin);
  // Counting from 0, Up gives 1 and the four Downs give 0, -1, -2 and -2 again: the last one stops
  // at the limit.
  pt::pressKey(pt::Key::Up);
  pt::pressKey(pt::Key::Down);
  pt::pressKey(pt::Key::Down);
  pt::pressKey(pt::Key::Down);
  pt::pressKey(pt::Key::Down);
  EXPECT_EQ(static_cast<std::intptr_t>(send(kSpin, msg::SpinQueryValue)), -2);
  EXPECT_EQ(pt::text(dlg_, kSpin), "-2");
}

TEST_F(ControlTest, ShiftInsertPastesCtrlInsertCopiesShiftDeleteCuts) {
  send(kEntry, msg::EntrySetTextLimit, 8);
  pt::focus(dlg_, kEntry);
  // Only the first line, "1.5", is pasted into the single-line field. Two pastes make 6
  // characters, and a third would make 9 against the limit of 8. Unlike typing, which fills up to
  // the limit, a paste that does not fit adds nothing.
  setClipboardText("1.5\nsecond line");
  pt::pressKey(pt::Key::Insert, {.shift = true});
  pt::pressKey(pt::Key::Insert, {.shift = true});  // nothing stops a second point pasted
  EXPECT_EQ(pt::text(dlg_, kEntry), "1.51.5");
  pt::pressKey(pt::Key::Insert, {.shift = true});  // 9 characters: over the limit, refused whole
  EXPECT_EQ(pt::text(dlg_, kEntry), "1.51.5");
  pt::pressKey(pt::Key::Home);
  // Home and two Shift+Rights select "1.", which Ctrl+Insert copies and Shift+Delete removes.
  // Ctrl+V then puts it back at the end, so "51.5" becomes "51.51.".
  pt::pressKey(pt::Key::Right, {.shift = true});
  pt::pressKey(pt::Key::Right, {.shift = true});
  pt::pressKey(pt::Key::Insert, {.ctrl = true});
  EXPECT_EQ(clipboardText(), "1.");
  pt::pressKey(pt::Key::Delete, {.shift = true});
  EXPECT_EQ(pt::text(dlg_, kEntry), "51.5");
  pt::pressKey(pt::Key::End);
  pt::press(pt::charInput('v', {.ctrl = true}));
  EXPECT_EQ(pt::text(dlg_, kEntry), "51.51.");
}

TEST_F(ControlTest, EnterOnAListBoxNotifiesEnter) {
  insertItem(item(kList), "C:");
  pt::chooseItem(dlg_, kList, 0);
  // Choosing the item sends notifications of its own; without this, front() would not be the one
  // sent by Enter.
  notes.clear();
  pt::pressKey(pt::Key::Enter);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front(), (std::pair<std::uint16_t, std::uint16_t>{kList, notify::Enter}));
}
