// A window's font by name, what it measures headless, templates that name fonts, and the wait
// pointer: the model and what a view is told.
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/window_pointer.h"
#include "platform/window_view.h"

using namespace platform;

namespace {

// Records what it is told, as a view would see it.
class RecordingView final : public WindowView {
 public:
  // Other kinds of change are dropped, so the tests can compare the complete list without
  // depending on what creating a dialog or filling a list reports.
  void windowChanged(WindowHandle window, Change what) override {
    if (what == Change::Font || what == Change::TopIndex) changes.emplace_back(window, what);
  }
  void focusChanged(WindowHandle, WindowHandle) override {}
  void pointerChanged(bool wait) override { pointer.push_back(wait); }
  std::vector<std::pair<WindowHandle, Change>> changes;
  std::vector<bool> pointer;
};

constexpr std::uint16_t kList = 2, kText = 3;

// The list box names a font and the static text does not, so one dialog shows both a control's own
// font and an inherited one. An empty name counts as naming none.
DialogTemplate fontTemplate(const char* listFont) {
  DialogTemplate t{1, "Fonts", ws::Visible, {0, 0, 200, 100}, {}};
  t.controls = {{kList, ControlKind::ListBox, "", ws::Visible, {8, 8, 100, 60}, listFont},
                {kText, ControlKind::Static, "Title", ws::Visible, {8, 70, 100, 8}}};
  return t;
}

class WindowFontTest : public ::testing::Test {
 protected:
  MessageQueue queue_{64};
};

}  // namespace

TEST(FontNames, PointsDotFace) {
  // The name splits at its first dot. The points must be a whole number from 1 to 999, and the
  // face must not be empty or hold a line break.
  const struct {
    const char* text;
    std::optional<FontName> name;
  } cases[] = {
      {"10.System Monospaced", FontName{10, "System Monospaced"}},
      {"8.Helv.Bold", FontName{8, "Helv.Bold"}},  // what follows the points is the face
      {"999.Courier", FontName{999, "Courier"}},
      {"1000.Courier", std::nullopt},
      {"0.Courier", std::nullopt},
      {"10.", std::nullopt},
      {".Courier", std::nullopt},
      {"System Monospaced", std::nullopt},
      {"1x.Courier", std::nullopt},
      {"10.Cour\nier", std::nullopt},
      {"", std::nullopt},
  };
  // Comparing optionals checks both sides at once: a bad name that is accepted fails just like a
  // good one read wrongly.
  for (const auto& c : cases) EXPECT_EQ(parseFontName(c.text), c.name) << c.text;
}

TEST_F(WindowFontTest, ATemplatesFontIsTheControlsOwnAndItsChildrenTakeTheirParents) {
  const WindowHandle d = loadDialog(kDesktop, 0, nullptr, fontTemplate("10.System Monospaced"));
  ASSERT_NE(d, 0u);
  const WindowHandle list = dialogItem(d, kList), text = dialogItem(d, kText);
  EXPECT_EQ(windowFont(list), "10.System Monospaced");
  EXPECT_EQ(windowFont(text), "");
  // windowFont gives what the control itself was given, while effectiveWindowFont goes on to the
  // parent. Here both are empty because the dialog has no font yet.
  EXPECT_EQ(effectiveWindowFont(text), "");
  // Setting the dialog's font reaches the text control without touching it, while the list keeps
  // its own.
  ASSERT_TRUE(setWindowFont(d, "12.System Proportional"));
  EXPECT_EQ(effectiveWindowFont(text), "12.System Proportional");
  EXPECT_EQ(effectiveWindowFont(list), "10.System Monospaced");
  EXPECT_FALSE(setWindowFont(list, "Monospaced"));
  EXPECT_EQ(windowFont(list), "10.System Monospaced");  // a bad name changes nothing
  EXPECT_FALSE(setWindowFont(0x7FFFFFFF, "10.Courier"));
  // The empty name is accepted, unlike a malformed one: it takes the control's own font away, so
  // the list now follows the dialog.
  ASSERT_TRUE(setWindowFont(list, ""));
  EXPECT_EQ(effectiveWindowFont(list), "12.System Proportional");
  destroyWindow(d);
  // A template naming a font that is not of the form is a fault: the dialog does not load.
  EXPECT_EQ(loadDialog(kDesktop, 0, nullptr, fontTemplate("System Monospaced")), 0u);
}

TEST_F(WindowFontTest, HeadlessMetricsFollowTheFontAndDialogUnitsStayTheDialogs) {
  const WindowHandle d = loadDialog(kDesktop, 0, nullptr, fontTemplate("10.System Monospaced"));
  ASSERT_NE(d, 0u);
  FontMetrics list, dialog;
  ASSERT_TRUE(windowFontMetrics(dialogItem(d, kList), list));
  ASSERT_TRUE(windowFontMetrics(d, dialog));
  EXPECT_EQ(dialog.averageCharWidth, kDefaultFontMetrics.averageCharWidth);
  EXPECT_EQ(list.lineHeight, 16);
  EXPECT_EQ(list.averageCharWidth, 8);  // the fixed-pitch face is wider
  // The rectangle is worked out with the dialog's metrics, not the list's wider font. With
  // characters of 7 by 16 pixels, 100 units across give 100 * 7 / 4 = 175 pixels; the list's width
  // of 8 would give 200 and break the layout.
  EXPECT_EQ(controlRectPixels(dialogItem(d, kList)), dialogUnitsToPixels(dialog, 8, 8, 100, 60));
  // Twice the points give twice the line height: 16 pixels at 10 points, 32 at 20.
  EXPECT_EQ(headlessFontMetrics({20, "System Proportional"}).lineHeight, 32);
  EXPECT_EQ(headlessFontMetrics({10, "System Proportional"}).averageCharWidth, kDefaultFontMetrics.averageCharWidth);
  destroyWindow(d);
}

TEST_F(WindowFontTest, TheViewIsToldOfFontsAndTopItemsThatChange) {
  RecordingView view;
  queue_.setView(&view);
  const WindowHandle d = loadDialog(kDesktop, 0, nullptr, fontTemplate(""));
  const WindowHandle list = dialogItem(d, kList);
  // Three items are needed so that index 2 exists and can become the top one.
  for (const char* s : {"a", "b", "c"}) insertItem(list, s);
  setWindowFont(list, "10.System Monospaced");
  setWindowFont(list, "10.System Monospaced");  // the same again: nothing to show
  sendMessage(list, msg::ListSetTopIndex, 2);
  sendMessage(list, msg::ListSetTopIndex, 2);
  using C = std::vector<std::pair<WindowHandle, Change>>;
  // Four calls give two entries, because repeating a font or a top index that is already set is
  // not reported.
  EXPECT_EQ(view.changes, (C{{list, Change::Font}, {list, Change::TopIndex}}));
  destroyWindow(d);
  // The view is a local of this test and is destroyed before the fixture's queue, so the queue
  // must let go of it first.
  queue_.setView(nullptr);
}

TEST_F(WindowFontTest, WaitPointerRequestsNestAndAThreadThatEndsBusyClearsIt) {
  RecordingView view;
  queue_.setView(&view);
  EXPECT_FALSE(waitPointerShown());
  {
    // The request lasts as long as the object's scope: it is made by the constructor and taken
    // back by the destructor.
    WaitPointer outer;
    EXPECT_TRUE(waitPointerShown());
    {
      WaitPointer inner;
    }
    EXPECT_TRUE(waitPointerShown());  // the outer request still stands
  }
  EXPECT_FALSE(waitPointerShown());
  clearWaitPointer();  // one too many: no harm
  // The view hears just the first request and the last release. Neither the inner request nor the
  // surplus clear adds an entry.
  EXPECT_EQ(view.pointer, (std::vector<bool>{true, false}));
  queue_.setView(nullptr);

  RecordingView other;
  // The thread asks for the wait pointer and ends without clearing it, so the closing false must
  // come from its queue going away. The view is declared outside the thread because it is still
  // called at that moment.
  std::thread busy([&] {
    MessageQueue q(8);
    q.setView(&other);
    showWaitPointer();
  });
  // The record is written on the other thread, so it may be read only after the join.
  busy.join();
  EXPECT_EQ(other.pointer, (std::vector<bool>{true, false}));
}
