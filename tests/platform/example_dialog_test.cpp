// The example dialog headless: its digits filter installed by subclassing, Enter moving on
// like Tab, commits on focus loss, the list, and OK/Cancel.
#include <gtest/gtest.h>

#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "tests/platform/filter_cases.h"
#include "tools/platform_example/example_dialog.h"

using namespace platform;
namespace pt = platform::testing;
using namespace example;

namespace {

// Plays a case's keys one at a time, with \b, \n and \t as Backspace, Enter and Tab. Characters
// are sent byte by byte, so a case should keep to ASCII: a longer UTF-8 letter would arrive in
// pieces.
void typeCase(const std::string& keys) {
  for (char c : keys) {
    if (c == '\b') pt::pressKey(pt::Key::Backspace);
    else if (c == '\n') pt::pressKey(pt::Key::Enter);
    else if (c == '\t') pt::pressKey(pt::Key::Tab);
    else pt::typeText(std::string(1, c));
  }
}

// Opens the example dialog on a fresh ExampleData for each test. The dialog gets the address of
// data_ and writes its commits and final texts there, so tests check both the controls and the
// data.
class ExampleDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg_ = loadDialog(kDesktop, 0, exampleDialogProc, exampleTemplate(), &data_);
    ASSERT_NE(dlg_, 0u);
  }
  MessageQueue queue_{64};
  ExampleData data_;
  WindowHandle dlg_ = 0;
};

}  // namespace

TEST_F(ExampleDialogTest, TheFilterSwallowsPassesOrChangesKeys) {
  for (const auto& c : filter_cases::cases()) {
    // One dialog serves all cases. A case may have moved the focus on or left text behind, so both
    // are reset before the next.
    pt::focus(dlg_, kCountField);
    setDialogItemText(dlg_, kCountField, "");
    typeCase(c.typed);
    EXPECT_EQ(pt::text(dlg_, kCountField), c.fieldText) << c.what;
    EXPECT_EQ(pt::focusId(), c.focusMovedOn ? kFrequencyList : kCountField) << c.what;
    EXPECT_FALSE(isDialogDismissed(dlg_)) << c.what << ": Enter must not press OK here";
  }
}

TEST_F(ExampleDialogTest, EnterInTheUnfilteredFieldPressesTheDefaultButton) {
  pt::focus(dlg_, kNoteField);
  pt::typeText("abc");
  pt::pressKey(pt::Key::Enter);
  EXPECT_TRUE(isDialogDismissed(dlg_));
  EXPECT_EQ(data_.note, "abc");
}

TEST_F(ExampleDialogTest, LeavingTheFieldCommitsItAndTheResultLineFollows) {
  EXPECT_EQ(pt::focusId(), kCountField);
  EXPECT_EQ(pt::text(dlg_, kResultText), "12 payments of 12 a year: 1 years and 0 payments");
  // Nothing was typed, yet this departure is the first of the two commits expected below.
  pt::pressKey(pt::Key::Tab);  // leaving commits, changed or not
  pt::focus(dlg_, kCountField);
  // Places the caret after "12", so that the 5 makes "125" and does not replace the text.
  pt::pressKey(pt::Key::End);
  pt::typeText("5");
  pt::pressKey(pt::Key::Enter);  // leaves the field: it commits
  EXPECT_EQ(data_.count, "125");
  EXPECT_EQ(data_.commits, (std::vector<std::uint16_t>{kCountField, kCountField}));
  // 125 divided by 12 is 10 with 5 left over; with 4 a year it is 31 with 1 left over. A new
  // frequency updates the line with no further commit of the count.
  EXPECT_EQ(pt::text(dlg_, kResultText), "125 payments of 12 a year: 10 years and 5 payments");
  pt::chooseItem(dlg_, kFrequencyList, "Quarterly");
  EXPECT_EQ(data_.frequency, 2);
  EXPECT_EQ(pt::text(dlg_, kResultText), "125 payments of 4 a year: 31 years and 1 payments");
}

TEST_F(ExampleDialogTest, OkKeepsTheTextsAndCancelGivesItsCode) {
  // The field starts with "12", so the typed digits make "1236".
  pt::typeText("36");  // the first focus is no Tab: the caret is at the end
  pt::click(dlg_, kDidOk);
  EXPECT_TRUE(isDialogDismissed(dlg_));
  EXPECT_EQ(data_.count, "1236");
  WindowHandle again = loadDialog(kDesktop, 0, exampleDialogProc, exampleTemplate(), &data_);
  // Posted in the form a button press takes, so that processDialog finds it in its loop and
  // returns its code.
  postMessage(again, msg::Command, kDidCancel, cmdsrc::PushButton);
  EXPECT_EQ(processDialog(again), kDidCancel);
}

TEST(ExampleProgram, RunsHeadlessFromAScriptOfUserActions) {
  // The same dialog as a program: see tools/platform_example/main.cpp.
  std::string cmd = std::string(ORVELLO_EXAMPLE) + " key:End type:4x key:Enter choose:7 click:1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[512] = {};
  std::string out;
  while (fgets(buf, sizeof buf, p)) out += buf;
  // pclose gives the program's exit status. The output has been read to its end by then, so the
  // program is not cut off while still writing.
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(out,
            "code=1 count=124 frequency=Weekly note=\n"
            "result=124 payments of 52 a year: 2 years and 20 payments\n");
}
