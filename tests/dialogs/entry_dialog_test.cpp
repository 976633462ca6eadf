// The entry dialogs as a user meets them: rows shown and hidden, focus, limits, OK, Cancel,
// Escape and the help request, and what comes back in the caller's buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/entry_dialog.h"
#include "pensirolib.h"
#include "platform/testing/user_input.h"
#include "tests/dialogs/box_driver.h"

using namespace platform;
namespace pt = platform::testing;
using namespace orv::dialogs;
using boxtest::BoxDriver;

namespace {

// Rows count from 1, so field(1) is kEntryField1 itself and field(3) is kEntryField1 + 2. This
// holds only while the three field ids are consecutive; label() below needs the same of the label
// ids. The sum is an int, hence the cast back to a 16-bit control id.
constexpr std::uint16_t field(int row) { return static_cast<std::uint16_t>(kEntryField1 + row - 1); }
constexpr std::uint16_t label(int row) { return static_cast<std::uint16_t>(kEntryLabel1 + row - 1); }

// A caller's buffer with guard bytes behind it, so a write past its end shows.
struct Buffer {
  // `size` is what the caller claims to own; eight '#' bytes follow it. The initial text and its
  // terminator must fit in `size`, or this copy would itself overwrite the guards.
  // Buffer("pension", 41) fills bytes 0 to 7 and has its guards at 41 to 48.
  explicit Buffer(const std::string& initial, std::size_t size) : bytes(size + 8, '#'), size_(size) {
    std::memcpy(bytes.data(), initial.c_str(), initial.size() + 1);
  }
  char* data() { return bytes.data(); }
  std::string text() const { return std::string(bytes.data()); }
  bool guardsIntact() const {
    for (std::size_t i = size_; i < bytes.size(); ++i)
      if (bytes[i] != '#') return false;
    return true;
  }
  std::vector<char> bytes;
  std::size_t size_;
};

struct Help {
  MsgId msg = 0;
  MParam mp1 = 0, mp2 = 0;
  int count = 0;
};
// ownerProc is a plain function with no way to reach the fixture, so the fixture's record is found
// through this pointer. It is null outside SetUp and TearDown, and msg::User then goes to the
// default procedure.
Help* help = nullptr;

// Keeps the parameters of the latest request and counts them, so a request sent twice shows as a
// count of 2.
MResult ownerProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::User && help) {
    help->msg = m;
    help->mp1 = mp1;
    help->mp2 = mp2;
    ++help->count;
    return 0;
  }
  return defaultWindowProc(w, m, mp1, mp2);
}

class EntryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerClass("#entry-owner", ownerProc, 0, 1);
    WindowSpec s;
    s.className = "#entry-owner";
    s.text = "owner";
    owner_ = createWindow(s);
    help = &help_;
  }
  void TearDown() override {
    // Cleared before the owner goes, so nothing sent during its destruction is recorded and no
    // pointer to help_ outlives the fixture.
    help = nullptr;
    destroyWindow(owner_);
  }
  // `b` supplies the initial text and receives the result, so it must live until run() returns.
  // The default limit of 40 goes with buffers of 41 bytes: the limit plus the terminator.
  int one(BoxDriver::Script script, Buffer& b, std::uint16_t limit = 40) {
    return driver_.run(std::move(script),
                       [&] { return OneFieldEntry(owner_, "Find", 512, limit, "Keyword:", b.data()); });
  }

  // Declared before driver_, whose constructor creates a window: the queue exists by then, and
  // reverse destruction removes that window before the queue.
  MessageQueue queue_{64};
  BoxDriver driver_;
  WindowHandle owner_ = 0;
  Help help_;
};

TEST_F(EntryDialogTest, OneFieldUsesTheMiddleRowWithTheFocusInItsField) {
  Buffer b("pension", 41);
  bool shown[3][2] = {};
  std::string title, labelText, fieldText;
  std::uint16_t focus = 0;
  // The dialog's controls can be asked only while it is up, so the script copies what it sees and
  // the checks follow the call. `shown` starts all false, so the middle row's check also fails if
  // the script never ran.
  int got = one(
      [&](WindowHandle dlg) {
        for (int row = 1; row <= 3; ++row) {
          shown[row - 1][0] = pt::isVisible(dlg, label(row));
          shown[row - 1][1] = pt::isVisible(dlg, field(row));
        }
        title = windowText(dlg);
        labelText = pt::text(dlg, label(2));
        fieldText = pt::text(dlg, field(2));
        focus = pt::focusId();
        pt::click(dlg, kEntryCancel);
      },
      b);
  EXPECT_EQ(got, 2);
  EXPECT_FALSE(shown[0][0] || shown[0][1] || shown[2][0] || shown[2][1]);
  EXPECT_TRUE(shown[1][0] && shown[1][1]);
  EXPECT_EQ(title, "Find");
  EXPECT_EQ(labelText, "Keyword:");
  EXPECT_EQ(fieldText, "pension");
  EXPECT_EQ(focus, field(2));
}

TEST_F(EntryDialogTest, OkHandsBackTheTextCancelAndEscapeLeaveTheBufferAsItWas) {
  // `finish` is pressed only when clickOk is false; the Enter in the clickOk rows has no effect.
  struct Case {
    const char* what;
    std::string typed;
    pt::Key finish;
    bool clickOk;
    int result;
    std::string after;
  };
  const Case cases[] = {
      {"typed then OK", "annuity", pt::Key::Enter, true, 1, "pensionannuity"},
      {"typed then Enter", "x", pt::Key::Enter, false, 1, "pensionx"},
      {"typed then Escape", "annuity", pt::Key::Escape, false, 2, "pension"},
      {"emptied then OK", "\b\b\b\b\b\b\b", pt::Key::Enter, true, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Buffer b("pension", 41);
    int got = one(
        [&](WindowHandle dlg) {
          // The field comes up with its text selected, so typing at once would replace it. End
          // drops the selection and puts the cursor behind "pension": "annuity" then gives
          // "pensionannuity", and emptying the field takes seven Backspaces, one for each letter.
          pt::pressKey(pt::Key::End);
          for (char ch : c.typed) {
            if (ch == '\b') pt::pressKey(pt::Key::Backspace);
            else pt::typeText(std::string(1, ch));
          }
          if (c.clickOk) pt::click(dlg, kEntryOk);
          else pt::pressKey(c.finish);
        },
        b);
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(b.text(), c.after);
    EXPECT_TRUE(b.guardsIntact());
  }
}

TEST_F(EntryDialogTest, CancelAfterEditingLeavesEveryByteOfTheBuffer) {
  Buffer b("abc", 10);
  // A copy of all 18 bytes, 10 plus the guards. Comparing the vectors also catches a change behind
  // the terminator, which comparing text() would miss.
  std::vector<char> before = b.bytes;
  int got = one(
      [&](WindowHandle dlg) {
        pt::typeText("zzz");
        pt::click(dlg, kEntryCancel);
      },
      b, 9);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(b.bytes, before);
}

TEST_F(EntryDialogTest, HelpAsksTheOwnerAndKeepsTheDialogAndItsField) {
  Buffer b("keep", 41);
  bool openAfterHelp = false;
  std::string fieldAfterHelp;
  WindowHandle dialog = 0;
  int got = one(
      [&](WindowHandle dlg) {
        // Kept only as a value to compare with mp2; the window itself is gone when the checks run.
        dialog = dlg;
        pt::typeText("!");
        pt::click(dlg, kEntryHelp);
        // Read between the two clicks: once OK is clicked the dialog is dismissed, and the flag
        // could no longer tell whether Help had closed it.
        openAfterHelp = !isDialogDismissed(dlg);
        fieldAfterHelp = pt::text(dlg, field(2));
        pt::click(dlg, kEntryOk);
      },
      b);
  EXPECT_TRUE(openAfterHelp);
  EXPECT_EQ(fieldAfterHelp, "!");
  EXPECT_EQ(help_.count, 1);
  // mp1 packs two 16-bit halves: the notification code in the low one and, in the high one, the
  // help id 512 that one() passes to OneFieldEntry.
  EXPECT_EQ(lowWord(help_.mp1), 0x8801);
  EXPECT_EQ(highWord(help_.mp1), 512);
  EXPECT_EQ(help_.mp2, dialog);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(b.text(), "!") << "a field reached first has its text selected, so typing replaced it";
}

TEST_F(EntryDialogTest, TheLimitStopsTypingAndNothingLongerComesBack) {
  Buffer b("", 6);
  int got = one([&](WindowHandle dlg) { pt::typeText("abcdefgh"); pt::click(dlg, kEntryOk); }, b, 5);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(b.text(), "abcde");
  EXPECT_TRUE(b.guardsIntact());

  // Characters of two bytes: the limit counts characters, the buffer holds limit + 1 bytes.
  Buffer narrow("", 4);
  // Three characters of two bytes pass the limit of 3 but make 6 bytes. The buffer of 4 leaves 3
  // for text, and the third would be the first half of the second character, so one character of 2
  // bytes comes back.
  got = one([&](WindowHandle dlg) { pt::typeText("\xC3\xA9\xC3\xA9\xC3\xA9"); pt::click(dlg, kEntryOk); },
            narrow, 3);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(narrow.text(), "\xC3\xA9") << "cut to the buffer, never inside a character";
  EXPECT_TRUE(narrow.guardsIntact());
}

TEST_F(EntryDialogTest, AtMost199CharactersGoInAndComeBack) {
  // The 250 characters and the limit of 280 both exceed 199, and the 300 bytes have room for
  // either, so the cut seen here comes from neither the limit nor the buffer. It happens on the
  // way in, and OK then writes the shorter text back over the longer one.
  Buffer b(std::string(250, 'q'), 300);
  std::size_t shownLength = 0;
  int got = one(
      [&](WindowHandle dlg) {
        shownLength = pt::text(dlg, field(2)).size();
        pt::click(dlg, kEntryOk);
      },
      b, 280);
  EXPECT_EQ(shownLength, 199u);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(b.text(), std::string(199, 'q'));
}

TEST_F(EntryDialogTest, TwoAndThreeFieldsUseTheUpperRowsFromTheFirst) {
  Buffer a("one", 20), b("two", 20), c("three", 20);
  // Starts true so that a script that never ran fails the check below.
  bool row3Shown = true;
  std::uint16_t focus = 0;
  int got = driver_.run(
      [&](WindowHandle dlg) {
        row3Shown = pt::isVisible(dlg, label(3)) || pt::isVisible(dlg, field(3));
        focus = pt::focusId();
        // Focus starts in row 1 with its text selected, so "A" replaces "one". Tab selects the
        // next field's text as well, so "B" replaces "two" instead of joining it.
        pt::typeText("A");
        pt::pressKey(pt::Key::Tab);
        pt::typeText("B");
        pt::click(dlg, kEntryOk);
      },
      [&] { return TwoFieldEntry(owner_, "Rename", 7, 10, "Name:", a.data(), 10, "Group:", b.data()); });
  EXPECT_EQ(got, 1);
  EXPECT_FALSE(row3Shown);
  EXPECT_EQ(focus, field(1));
  EXPECT_EQ(a.text(), "A");
  EXPECT_EQ(b.text(), "B");

  Buffer x("1", 20), y("2", 20), z("3", 20);
  std::vector<std::string> labels;
  got = driver_.run(
      [&](WindowHandle dlg) {
        for (int row = 1; row <= 3; ++row) labels.push_back(pt::isVisible(dlg, field(row)) ? pt::text(dlg, label(row)) : "");
        focus = pt::focusId();
        // Two Tabs go from row 1 through row 2 to row 3. Passing through a field must not change
        // it, so "1" and "2" come back as they went in.
        pt::pressKey(pt::Key::Tab);
        pt::pressKey(pt::Key::Tab);
        pt::typeText("third");
        pt::click(dlg, kEntryOk);
      },
      [&] {
        return ThreeFieldEntry(owner_, "Areas", 7, 10, "First:", x.data(), 10, "Second:", y.data(), 10,
                               "Third:", z.data());
      });
  EXPECT_EQ(got, 1);
  EXPECT_EQ(labels, (std::vector<std::string>{"First:", "Second:", "Third:"}));
  EXPECT_EQ(focus, field(1));
  EXPECT_EQ(x.text(), "1");
  EXPECT_EQ(y.text(), "2");
  EXPECT_EQ(z.text(), "third");
}

}  // namespace
