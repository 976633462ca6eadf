// The five message boxes as a user meets them: buttons, positions, hiding, images, results,
// Escape and Enter, driven through the platform's input path.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <thread>

#include "dialogs/box_images.h"
#include "dialogs/message_box.h"
#include "pensirolib.h"
#include "platform/bitmap.h"
#include "platform/testing/user_input.h"
#include "tests/dialogs/box_driver.h"

using namespace platform;
namespace pt = platform::testing;
using namespace orv::dialogs;
using boxtest::BoxDriver;

namespace {

// What the box showed when it came up.
struct Seen {
  std::string title, text;
  std::array<std::string, 3> buttons;  // "" when hidden
  std::uint16_t focus = 0;
  // Shared ownership keeps the pixels readable for the checks after the call, when the box has
  // already deleted its bitmap.
  std::shared_ptr<const Bitmap> image;
};

// Works only from inside a script, while the box is up. Button ids run 1 to 3 from left to right
// and land at index id - 1; a hidden button is recorded as "" whatever text it holds.
Seen look(WindowHandle box) {
  Seen s;
  s.title = windowText(box);
  s.text = pt::text(box, kMsgBoxText);
  for (std::uint16_t id = 1; id <= 3; ++id)
    s.buttons[id - 1] = pt::isVisible(box, id) ? pt::text(box, id) : "";
  s.focus = pt::focusId();
  s.image = bitmapData(sendDialogItemMessage(box, kMsgBoxImage, msg::ImageQueryHandle));
  return s;
}

enum class Act { Escape, Enter, Click1, Click2, Click3 };

void act(WindowHandle box, Act a) {
  switch (a) {
    case Act::Escape: pt::pressKey(pt::Key::Escape); break;
    case Act::Enter: pt::pressKey(pt::Key::Enter); break;
    case Act::Click1: pt::click(box, 1); break;
    case Act::Click2: pt::click(box, 2); break;
    case Act::Click3: pt::click(box, 3); break;
  }
}

using BoxCall = std::function<int()>;

struct BoxCase {
  const char* what;
  BoxCall call;
  Act action;
  // What the box function returns, which need not be the button's id: button 1 of YesNoBox gives
  // 6.
  int result;
  std::array<std::string, 3> buttons;
  std::uint32_t image;
  std::uint16_t focus;  // kMsgBoxTemplate: the box itself
};

class MessageBoxTest : public ::testing::Test {
 protected:
  // Must stay ahead of driver_, which creates its window in its constructor and destroys it in its
  // destructor; both need the queue alive.
  MessageQueue queue_{64};
  BoxDriver driver_;
};

const char* kTitle = "Packet Manager";
const char* kText = "The data file could not be opened.";

TEST_F(MessageBoxTest, ButtonsImagesResultsEscapeAndEnter) {
  auto err = [] { return ErrBox(0, kTitle, kText); };
  auto info = [] { return InfoBox(0, kTitle, kText); };
  auto yesNo = [] { return YesNoBox(0, kTitle, kText); };
  auto okCancel = [] { return OkCancelBox(0, kTitle, kText); };
  auto three = [] { return ThreeButtonBox(0, kTitle, kText, "Abort", "Retry", "Ignore", PENSIRO_IMAGE_WARNING); };
  // An empty text hides its button, and the others keep their ids and places: here 1 and 3 remain
  // and 2 is missing.
  auto sides = [] { return ThreeButtonBox(0, kTitle, kText, "Left", "", "Right", PENSIRO_IMAGE_BLANK); };
  auto none = [] { return ThreeButtonBox(0, kTitle, kText, "", "", "", PENSIRO_IMAGE_WARNING); };
  const std::array<std::string, 3> ok{"", "OK", ""}, yn{"Yes", "No", ""}, oc{"OK", "Cancel", ""},
      arn{"Abort", "Retry", "Ignore"}, lr{"Left", "", "Right"}, empty{"", "", ""};
  // The one-button boxes put OK in the middle, so the click, Enter and Escape all give 2. Escape
  // counts as button 2 even where that button is hidden. YesNoBox adds 5 to the id: Yes is 1 + 5 =
  // 6, and No or Escape is 2 + 5 = 7. Focus starts on the leftmost visible button, or on the box
  // itself when there is none.
  const BoxCase cases[] = {
      {"ErrBox OK", err, Act::Click2, 2, ok, kImageStop, 2},
      {"ErrBox Escape", err, Act::Escape, 2, ok, kImageStop, 2},
      {"ErrBox Enter", err, Act::Enter, 2, ok, kImageStop, 2},
      {"InfoBox OK", info, Act::Click2, 2, ok, kImageInfo, 2},
      {"InfoBox Escape", info, Act::Escape, 2, ok, kImageInfo, 2},
      {"YesNoBox Yes", yesNo, Act::Click1, 6, yn, kImageQuestion, 1},
      {"YesNoBox No", yesNo, Act::Click2, 7, yn, kImageQuestion, 1},
      {"YesNoBox Escape is No", yesNo, Act::Escape, 7, yn, kImageQuestion, 1},
      {"YesNoBox Enter is Yes", yesNo, Act::Enter, 6, yn, kImageQuestion, 1},
      {"OkCancelBox OK", okCancel, Act::Click1, 1, oc, kImageQuestion, 1},
      {"OkCancelBox Cancel", okCancel, Act::Click2, 2, oc, kImageQuestion, 1},
      {"OkCancelBox Escape", okCancel, Act::Escape, 2, oc, kImageQuestion, 1},
      {"ThreeButtonBox right", three, Act::Click3, 3, arn, kImageWarning, 1},
      {"ThreeButtonBox left", three, Act::Click1, 1, arn, kImageWarning, 1},
      {"ThreeButtonBox Escape", three, Act::Escape, 2, arn, kImageWarning, 1},
      {"middle hidden, Escape still 2", sides, Act::Escape, 2, lr, kImageBlank, 1},
      {"middle hidden, right", sides, Act::Click3, 3, lr, kImageBlank, 1},
      {"no buttons, Escape closes", none, Act::Escape, 2, empty, kImageWarning, kMsgBoxTemplate},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for every case, so a bitmap left behind is reported under the case that left it.
    std::size_t bitmapsBefore = bitmapCount();
    Seen seen;
    int got = driver_.run(
        [&](WindowHandle box) {
          // look() has to come first, because act() ends the box.
          seen = look(box);
          act(box, c.action);
        },
        c.call);
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(seen.title, kTitle);
    EXPECT_EQ(seen.text, kText);
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.focus, c.focus);
    // An ASSERT, since the lines below dereference the pointer.
    ASSERT_TRUE(seen.image);
    EXPECT_EQ(seen.image->width, 48);
    EXPECT_EQ(seen.image->height, 64);
    EXPECT_EQ(seen.image->pixels, boxImage(c.image)->pixels);
    EXPECT_EQ(bitmapCount(), bitmapsBefore) << "the box deletes its bitmap";
  }
}

TEST_F(MessageBoxTest, WithNoButtonsEnterDoesNothingAndOnlyEscapeCloses) {
  bool openAfterEnter = false;
  int got = driver_.run(
      [&](WindowHandle box) {
        // Enter and Space are the keys that would press a focused button. The flag is read before
        // Escape, which then closes the box with 2.
        pt::pressKey(pt::Key::Enter);
        pt::pressKey(pt::Key::Space);
        openAfterEnter = !isDialogDismissed(box);
        pt::pressKey(pt::Key::Escape);
      },
      [] { return ThreeButtonBox(0, "t", "x", "", "", "", PENSIRO_IMAGE_BLANK); });
  EXPECT_TRUE(openAfterEnter);
  EXPECT_EQ(got, 2);
}

TEST_F(MessageBoxTest, ButtonTextsOfElevenCharactersShowWholeLongerOnesAreCut) {
  std::array<std::string, 3> seen;
  // The limit is 11 bytes, not characters. "Twelve chars" has 12 and loses its last. The third
  // text is 10 letters and one character of two bytes, 12 in all; a cut at 11 would split that
  // character, so it is dropped whole and 10 bytes remain.
  driver_.run(
      [&](WindowHandle box) {
        for (std::uint16_t id = 1; id <= 3; ++id) seen[id - 1] = pt::text(box, id);
        pt::click(box, 1);
      },
      [] { return ThreeButtonBox(0, "t", "x", "Elevenchars", "Twelve chars", "abcdefghij\xC3\xA9", 1700); });
  EXPECT_EQ(seen[0], "Elevenchars");
  EXPECT_EQ(seen[1], "Twelve char");
  EXPECT_EQ(seen[2], "abcdefghij") << "cut before a character, not inside it";
}

TEST_F(MessageBoxTest, AnImageTheLibraryLacksLeavesTheControlEmptyAndTheBoxShows) {
  // Starts at a value other than 0, so the 0 expected below must have come from the control.
  MResult handle = 99;
  int got = driver_.run(
      [&](WindowHandle box) {
        handle = sendDialogItemMessage(box, kMsgBoxImage, msg::ImageQueryHandle);
        pt::click(box, 2);
      },
      [] { return ThreeButtonBox(0, "t", "x", "", "Go", "", 1799); });
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(got, 2);
}

TEST_F(MessageBoxTest, ALongMessageKeepsTheBoxsSizeAndItsFourLineTextArea) {
  // Far more than four lines can show, so a box that grew with its text would fail the size
  // checks.
  const std::string longText(2000, 'w');
  Rect box, textArea;
  bool centred = false;
  driver_.run(
      [&](WindowHandle dlg) {
        box = windowRect(dlg);
        textArea = windowRect(dialogItem(dlg, kMsgBoxText));
        // Centred on the default 1024 by 768 screen (the default font: 7 by 16 pixels).
        centred = box.x == (1024 * 4 / 7 - box.cx) / 2 && box.y == (768 * 8 / 16 - box.cy) / 2;
        pt::pressKey(pt::Key::Escape);
      },
      [&] { return ErrBox(0, "t", longText.c_str()); });
  EXPECT_EQ(box.cx, kMsgBoxCx);
  EXPECT_EQ(box.cy, kMsgBoxCy);
  EXPECT_EQ(textArea.cy, 8 * kMsgBoxTextLines) << "four lines of the dialog's font";
  // The screen is converted to dialog units, a quarter of a character wide and an eighth high:
  // 1024 * 4 / 7 is 585 and 768 * 8 / 16 is 384. The divisions are integer ones, so changing their
  // order can shift the expected position by one.
  EXPECT_TRUE(centred);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsUpAndEnabledAfter) {
  WindowSpec s;
  s.className = "#frame";
  s.text = "owner";
  WindowHandle owner = createWindow(s);
  // Starts true, so the test passes only if the script ran and found the owner disabled.
  bool enabledDuring = true;
  int got = driver_.run(
      [&](WindowHandle box) {
        enabledDuring = isWindowEnabled(owner);
        EXPECT_EQ(ownerOf(box), owner);
        pt::click(box, 1);
      },
      [&] { return OkCancelBox(owner, "t", "x"); });
  EXPECT_EQ(got, 1);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(isWindowEnabled(owner));
  destroyWindow(owner);
}

// Uses no fixture, whose queue would belong to the test's own thread; the new thread has none. The
// two results are plain ints, read only after join().
TEST(MessageBoxWithoutQueue, AThreadWithNoQueueGetsTheCreationFailure) {
  int err = 0, yesNo = 0;
  std::thread t([&] {
    err = ErrBox(0, "t", "x");
    yesNo = YesNoBox(0, "t", "x");
  });
  t.join();
  EXPECT_EQ(err, 0xFFFF);
  // The failure comes back as 65540 here, so a caller of YesNoBox that compares with 0xFFFF does
  // not see it.
  EXPECT_EQ(yesNo, 0xFFFF + 5) << "YesNoBox adds 5 to every result";
}

TEST(BoxImages, FiveImagesOfSixteenColoursOnLightGrey) {
  const Color grey{192, 192, 192};
  // Counts through the ids, so the five images must stay consecutive with kImageBlank first and
  // kImageQuestion last.
  for (std::uint32_t id = kImageBlank; id <= kImageQuestion; ++id) {
    SCOPED_TRACE(id);
    const Bitmap* b = boxImage(id);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->pixels.size(), 48u * 64u);
    EXPECT_EQ(b->pixels.front(), grey) << "corners are background";
    EXPECT_EQ(b->pixels.back(), grey);
    for (const Color& c : b->pixels) {
      // A pixel passes if it equals one of the 16 palette colours. The ASSERT stops at the first
      // that does not, instead of reporting up to 3072 failures per image.
      bool inPalette = false;
      for (int i = 0; i < 16; ++i) inPalette |= c == paletteColor(i);
      ASSERT_TRUE(inPalette);
    }
  }
  auto count = [](std::uint32_t id, Color c) {
    std::size_t n = 0;
    for (const Color& p : boxImage(id)->pixels) n += p == c;
    return n;
  };
  EXPECT_EQ(count(kImageBlank, grey), 48u * 64u);
  // Each picture is mostly its own colour.
  EXPECT_GT(count(kImageWarning, Color{255, 255, 0}), 150u);
  // The thresholds are lower bounds out of 3072 pixels, so a picture can be retouched without
  // breaking the test, but not swapped for one in another colour.
  EXPECT_GT(count(kImageStop, Color{255, 0, 0}), 500u);
  EXPECT_GT(count(kImageInfo, Color{0, 0, 255}), 200u);
  EXPECT_GT(count(kImageQuestion, Color{0, 255, 0}), 200u);
  // An unknown id gives null, not a substitute picture, so callers must check before using the
  // pointer.
  EXPECT_EQ(boxImage(1699), nullptr);
  EXPECT_EQ(boxImage(1705), nullptr);
}

}  // namespace
