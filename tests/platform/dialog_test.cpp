// Dialogs: modal loops and their dismissal codes, the caller's data, default key handling,
// and the notifications of focus changes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

enum : std::uint16_t { kFirst = 11, kSecond = 12, kHidden = 13, kDisabled = 14, kThird = 15, kLabel = 20 };
// A message of the tests' own. Dialogs post it to themselves, or a test posts it, to get code run
// from inside a running message loop.
constexpr MsgId kStep = msg::User + 5;

// The tab order follows this list: first, second, third, OK, Cancel. The label, the hidden field
// and the disabled field lie between them so that the tests can tell they are skipped.
DialogTemplate fieldsTemplate() {
  return DialogTemplate{
      50, "Fields", ws::Visible, {0, 0, 160, 80},
      {{kLabel, ControlKind::Static, "Label:", ws::Visible, {4, 4, 40, 8}},
       {kFirst, ControlKind::EntryField, "one", ws::Visible, {50, 4, 60, 12}},
       {kSecond, ControlKind::EntryField, "two", ws::Visible, {50, 18, 60, 12}},
       {kHidden, ControlKind::EntryField, "", 0, {50, 32, 60, 12}},
       {kDisabled, ControlKind::EntryField, "", ws::Visible | ws::Disabled, {50, 46, 60, 12}},
       {kThird, ControlKind::DropDownList, "", ws::Visible, {50, 60, 60, 12}},
       {kDidOk, ControlKind::PushButton, "OK", ws::Visible | cs::DefaultButton, {10, 66, 40, 12}},
       {kDidCancel, ControlKind::PushButton, "Cancel", ws::Visible, {60, 66, 40, 12}}}};
}

// What a dialog saw: its init data, control notifications and focus changes.
struct Seen {
  void* initData = nullptr;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> notes;  // id, code
  std::vector<std::pair<std::uint16_t, std::uint16_t>> focusChanges;  // losing id, gaining id
  std::vector<std::uint16_t> killFocusFrom;  // id of the control named by mp2
};
// The dialog procedure is a plain function, so it finds its record through this pointer. SetUp has
// to point it at the fixture's record before a recording dialog is loaded.
Seen* seen = nullptr;

// Writes initialisation, control notifications and focus changes into the record. Initialisation
// still goes on to the default procedure, while the two recorded kinds of notification end here.
MResult recordingDialog(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  switch (m) {
    case msg::InitDialog:
      seen->initData = mpToPtr<void>(mp2);
      break;
    case msg::Control:
      seen->notes.emplace_back(lowWord(mp1), highWord(mp1));
      // For a focus loss, mp2 is the window of the control, and its id is kept so that a test can
      // compare it with the id in mp1.
      if (highWord(mp1) == notify::KillFocus) seen->killFocusFrom.push_back(windowId(mp2));
      return 0;
    case msg::FocusChange:
      seen->focusChanges.emplace_back(windowId(mp1), windowId(mp2));
      return 0;
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { seen = &seen_; }
  MessageQueue queue_{64};
  Seen seen_;
};

// The inner dialog of the nesting test: presses its keys from inside its own loop.
MResult innerDialog(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  // Initialisation comes before the modal loop runs. A posted message waits in the queue until the
  // loop takes it, so the keys are pressed inside the loop.
  if (m == msg::InitDialog) postMessage(dlg, kStep);
  if (m == kStep) {
    pt::typeText("x");
    pt::pressKey(pt::Key::Escape);  // the default handling gives kDidCancel
    return 0;
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

MResult innerResult = 0;
bool outerStillModalWhileInner = false;

// Runs a second modal dialog while handling its own message, so the inner loop is nested in the
// outer one. The results go to the globals above, because both dialogs are gone by the time the
// test looks.
MResult outerDialog(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) postMessage(dlg, kStep);
  if (m == kStep) {
    innerResult = dialogBox(kDesktop, dlg, innerDialog, fieldsTemplate());
    // Read before this dialog dismisses itself; afterwards the first half would be false in any
    // case.
    outerStillModalWhileInner = !isDialogDismissed(dlg) && isWindowEnabled(dlg);
    // 77 is no button's id in the template, so it cannot be mistaken for the code of the inner
    // dialog.
    dismissDialog(dlg, 77);
    return 0;
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

// Runs the inner dialog from its second field and notes where the focus is afterwards.
WindowHandle focusAfterInner = 0;
MResult focusedOuterDialog(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) postMessage(dlg, kStep);
  if (m == kStep) {
    // The second field is not the one that gets the focus at the start, so finding it focused
    // afterwards shows that the focus was given back and not merely set anew.
    setFocus(dialogItem(dlg, kSecond));
    dialogBox(kDesktop, dlg, innerDialog, fieldsTemplate());
    focusAfterInner = focusWindow();
    dismissDialog(dlg, 1);
    return 0;
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

// The keys scriptedDialog presses on kStep. The pointer is followed unchecked, so it has to be set
// before that message is dispatched.
std::vector<pt::Key>* scriptKeys = nullptr;
MResult scriptedDialog(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == kStep) {
    for (pt::Key k : *scriptKeys) pt::pressKey(k);
    return 0;
  }
  return recordingDialog(d, m, mp1, mp2);
}

constexpr MsgId kQuitLoop = msg::User + 0xF00;
MResult quittingDialog(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  // Posts the message the outermost loop waits for while this inner dialog is still open. The 3 in
  // mp2 travels along, so the test can recognise the message on arrival.
  if (m == msg::InitDialog) postMessage(d, kQuitLoop, 0, 3);
  return defaultDialogProc(d, m, mp1, mp2);
}
MResult hostInnerCode = 0;
// Opens the quitting dialog from within a handler, so that its modal loop runs inside the test's
// runLoop.
MResult hostDialog(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == kStep) {
    hostInnerCode = dialogBox(kDesktop, d, quittingDialog, fieldsTemplate());
    return 0;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

}  // namespace

TEST_F(DialogTest, NestedModalDialogsReturnTheirOwnDismissalCodes) {
  EXPECT_EQ(dialogBox(kDesktop, 0, outerDialog, fieldsTemplate()), 77u);
  EXPECT_EQ(innerResult, kDidCancel);
  EXPECT_TRUE(outerStillModalWhileInner);  // its owner was enabled again after the inner one
}

TEST_F(DialogTest, AModalDialogGivesTheFocusBackToTheControlThatHadIt) {
  // Loaded and processed in two steps, not with dialogBox, so that the window still exists after
  // its dismissal and its second field can be compared with the noted focus.
  WindowHandle outer = loadDialog(kDesktop, 0, focusedOuterDialog, fieldsTemplate());
  ASSERT_NE(outer, 0u);
  processDialog(outer);
  EXPECT_NE(focusAfterInner, 0u);
  EXPECT_EQ(focusAfterInner, dialogItem(outer, kSecond));
  destroyWindow(outer);
}

TEST_F(DialogTest, InitialisationCarriesTheCallersDataAndFocusesTheFirstTabStop) {
  // Only the address matters: the pointer given to loadDialog has to arrive unchanged in mp2 of
  // the init message.
  int data = 0;
  WindowHandle dlg = loadDialog(kDesktop, 0, recordingDialog, fieldsTemplate(), &data);
  ASSERT_NE(dlg, 0u);
  EXPECT_EQ(seen_.initData, &data);
  EXPECT_EQ(pt::focusId(), kFirst);  // the label takes no focus
  EXPECT_TRUE(isWindowVisible(dlg));
}

TEST_F(DialogTest, TabMovesAlongVisibleEnabledStopsAndWrapsBacktabReturns) {
  WindowHandle dlg = loadDialog(kDesktop, 0, recordingDialog, fieldsTemplate());
  std::vector<std::uint16_t> order;
  // From the first field four Tabs reach second, third, OK and Cancel, and the fifth wraps back to
  // the first.
  for (int i = 0; i < 5; ++i) {
    pt::pressKey(pt::Key::Tab);
    order.push_back(pt::focusId());
  }
  EXPECT_EQ(order, (std::vector<std::uint16_t>{kSecond, kThird, kDidOk, kDidCancel, kFirst}));
  pt::pressKey(pt::Key::Tab, {.shift = true});
  EXPECT_EQ(pt::focusId(), kDidCancel);
  pt::pressKey(pt::Key::Backtab);
  EXPECT_EQ(pt::focusId(), kDidOk);
  (void)dlg;
}

TEST_F(DialogTest, TabIntoAFieldSelectsItsTextSoTypingReplacesIt) {
  WindowHandle dlg = loadDialog(kDesktop, 0, recordingDialog, fieldsTemplate());
  // The field holds "two". Had Tab only placed the caret, typing would have given a mix of both
  // texts.
  pt::pressKey(pt::Key::Tab);
  pt::typeText("60");
  EXPECT_EQ(pt::text(dlg, kSecond), "60");
}

TEST_F(DialogTest, FocusLossIsNotifiedNamingTheFieldThatLostItThenTheGain) {
  WindowHandle dlg = loadDialog(kDesktop, 0, recordingDialog, fieldsTemplate());
  // Opening the dialog sets the focus too, so the record is emptied to leave only what the Tab
  // causes.
  seen_.notes.clear();
  seen_.focusChanges.clear();
  pt::pressKey(pt::Key::Tab);
  using P = std::pair<std::uint16_t, std::uint16_t>;
  // The order is part of the rule: the loss comes before the gain.
  EXPECT_EQ(seen_.notes, (std::vector<P>{{kFirst, notify::KillFocus}, {kSecond, notify::SetFocus}}));
  EXPECT_EQ(seen_.killFocusFrom, (std::vector<std::uint16_t>{kFirst}));
  EXPECT_EQ(seen_.focusChanges, (std::vector<P>{{kFirst, kSecond}}));
  (void)dlg;
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonOrTheFocusedOneAndEscapeCancels) {
  struct Case {
    const char* what;
    std::vector<pt::Key> keys;
    MResult code;
  };
  const Case cases[] = {
      {"Enter in a field: default button", {pt::Key::Enter}, kDidOk},
      {"Enter on Cancel: that button", {pt::Key::Tab, pt::Key::Tab, pt::Key::Tab, pt::Key::Tab, pt::Key::Enter}, kDidCancel},
      {"Escape", {pt::Key::Escape}, kDidCancel},
      {"Space on a button", {pt::Key::Tab, pt::Key::Tab, pt::Key::Tab, pt::Key::Space}, kDidOk},
  };
  // Each case runs twice: first with the keys pressed straight at a modeless dialog, to see it
  // dismissed, then from inside processDialog, to read the code.
  for (const Case& c : cases) {
    WindowHandle dlg = loadDialog(kDesktop, 0, recordingDialog, fieldsTemplate());
    for (pt::Key k : c.keys) pt::pressKey(k);
    EXPECT_TRUE(isDialogDismissed(dlg)) << c.what;
    // A modeless dialog is dismissed by the same command; the code is kept for processDialog.
    destroyWindow(dlg);
    dlg = loadDialog(kDesktop, 0, recordingDialog, fieldsTemplate());
    // A copy, since the cases are const and scriptKeys points to a vector that is not.
    std::vector<pt::Key> keys = c.keys;
    postMessage(dlg, kStep);
    scriptKeys = &keys;
    // Put in place after the post but before the loop: kStep is dispatched only in processDialog,
    // and by then the scripted procedure receives it. Its other messages still go to
    // recordingDialog.
    subclassWindow(dlg, scriptedDialog);
    EXPECT_EQ(processDialog(dlg), c.code) << c.what;
    destroyWindow(dlg);
  }
}

TEST_F(DialogTest, CloseFromTheSystemMenuDismissesWithCancel) {
  WindowHandle dlg = loadDialog(kDesktop, 0, recordingDialog, fieldsTemplate());
  // The command is only posted here; the loop in processDialog picks it up and then ends with
  // Cancel's code.
  postSysCommand(dlg, sc::Close);
  EXPECT_EQ(processDialog(dlg), kDidCancel);
}

TEST_F(DialogTest, AModalLoopLeavesTheOuterLoopsEndMessageForIt) {
  WindowHandle host = loadDialog(kDesktop, 0, hostDialog, fieldsTemplate());
  postMessage(host, kStep);
  // On kStep the host opens the inner dialog, which posts kQuitLoop. The inner loop meets it
  // first, gives up with kDidError and leaves it, so this loop can end on it with mp2 intact.
  QueueMessage end = queue_.runLoop({kQuitLoop});
  EXPECT_EQ(end.msg, kQuitLoop);
  EXPECT_EQ(end.mp2, 3u);
  EXPECT_EQ(hostInnerCode, kDidError);  // the inner dialog never finished
}

TEST_F(DialogTest, ASystemModalWindowAloneTakesTheUsersInput) {
  WindowHandle main = loadDialog(kDesktop, 0, recordingDialog, fieldsTemplate());
  WindowHandle box = loadDialog(kDesktop, 0, recordingDialog, fieldsTemplate());
  ASSERT_TRUE(setSystemModalWindow(box));
  pt::focus(main, kFirst);  // a program may move the focus; the user's keys still go nowhere
  pt::typeText("x");
  EXPECT_EQ(pt::text(main, kFirst), "one");
  pt::click(main, kDidOk);
  EXPECT_FALSE(isDialogDismissed(main));
  // Typing reaches the system modal window as usual, and the "!" goes in after the existing text.
  pt::focus(box, kFirst);
  pt::typeText("!");
  EXPECT_EQ(pt::text(box, kFirst), "one!");
  // Zero lifts the restriction, and the same click on OK that was ignored before now works.
  setSystemModalWindow(0);
  pt::click(main, kDidOk);
  EXPECT_TRUE(isDialogDismissed(main));
  destroyWindow(box);
  EXPECT_EQ(systemModalWindow(), 0u);
}
