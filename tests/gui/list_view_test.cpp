// A list in the Qt view (offscreen): the font the program names, its top item both ways, and
// the wait pointer.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "gui/qt_view.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/window_pointer.h"

using namespace platform;

namespace {

constexpr std::uint16_t kList = 2;

// Each test fills the list with load() while the dialog is hidden and then calls show(), so that
// settings made before the first layout are covered too.
class ListView : public ::testing::Test {
 protected:
  // Loaded hidden, as a dialog is while its initialisation fills it.
  void load() {
    // The dialog has style 0 and so starts hidden, while the list inside is marked visible and
    // appears along with it.
    DialogTemplate t{1, "Articles", 0, {0, 0, 200, 120}, {{kList, ControlKind::ListBox, "", ws::Visible, {8, 8, 184, 100}}}};
    dlg_ = loadDialog(kDesktop, 0, nullptr, t);
    ASSERT_NE(dlg_, 0u);
    list_ = dialogItem(dlg_, kList);
    for (int i = 0; i < 100; ++i) insertItem(list_, "article " + std::to_string(i));
  }
  void show() {
    showWindow(dlg_, true);
    // Row positions are reliable only after the window has been laid out, so shownTop() is meant
    // for use after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.widgetOf(dlg_)));
  }
  void TearDown() override { destroyWindow(dlg_); }
  QListWidget* widget() const { return qobject_cast<QListWidget*>(view_.widgetOf(list_)); }
  // Reads the row under the viewport's top left corner, which is what the user sees and not what
  // the model reports; -1 if no item is there.
  int shownTop() const { return widget()->indexAt(QPoint(1, 1)).row(); }

  MessageQueue queue_{960};
  gui::QtView view_{queue_};
  WindowHandle dlg_ = 0, list_ = 0;
};

}  // namespace

TEST_F(ListView, TheNamedFontIsARealFixedPitchOrProportionalFace) {
  load();
  show();
  ASSERT_NE(widget(), nullptr);
  ASSERT_TRUE(setWindowFont(list_, "10.System Monospaced"));
  // QFontInfo describes the face really in use, while font() only repeats the request, so a
  // proportional substitute would fail here.
  EXPECT_TRUE(QFontInfo(widget()->font()).fixedPitch()) << widget()->font().family().toStdString();
  EXPECT_EQ(widget()->font().pointSize(), 10);
  FontMetrics f;
  ASSERT_TRUE(windowFontMetrics(list_, f));
  EXPECT_EQ(f.averageCharWidth, QFontMetrics(widget()->font()).averageCharWidth());  // the list's own face
  ASSERT_TRUE(setWindowFont(list_, "12.System Proportional"));
  EXPECT_FALSE(QFontInfo(widget()->font()).fixedPitch()) << widget()->font().family().toStdString();
  EXPECT_EQ(widget()->font().pointSize(), 12);
  ASSERT_TRUE(setWindowFont(list_, ""));
  EXPECT_EQ(widget()->font(), view_.widgetOf(dlg_)->font());  // the dialog's again
}

TEST_F(ListView, TheTopItemScrollsTheListAndTheUsersScrollingIsTheModels) {
  load();
  ASSERT_EQ(sendMessage(list_, msg::ListSetTopIndex, 40), 1u);  // set while hidden
  show();
  EXPECT_EQ(shownTop(), 40);
  sendMessage(list_, msg::ListSetTopIndex, 7);
  EXPECT_EQ(shownTop(), 7);
  // The bar counts in items, not pixels: from 7, five further makes 12, the value the model must
  // then report.
  widget()->verticalScrollBar()->setValue(widget()->verticalScrollBar()->value() + 5);  // the user scrolls
  EXPECT_EQ(sendMessage(list_, msg::ListQueryTopIndex), 12u);
  sendMessage(list_, msg::ListDeleteAll);
  // The old top index of 12 no longer exists in a list of one item, so the view must start again
  // at row 0.
  insertItem(list_, "only");
  EXPECT_EQ(shownTop(), 0);
}

namespace {
// A global, because a dialog procedure is a plain function and cannot reach the fixture. Each
// notice overwrites the one before, so the test sees the last.
std::uint16_t gNotice = 0;
MResult noticeProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  // The first parameter packs two values: the control's id in the low word and the notification
  // code in the high word.
  if (m == msg::Control && lowWord(mp1) == kList) gNotice = highWord(mp1);
  return defaultDialogProc(d, m, mp1, mp2);
}
}  // namespace

TEST_F(ListView, ADoubleClickChoosesTheItemAsEnterDoes) {
  // Runs once with the plain style and once with extended selection, since both must treat a
  // double click alike.
  for (std::uint32_t style : {ws::Visible, ws::Visible | cs::Extended}) {
    DialogTemplate t{1, "Forums", 0, {0, 0, 200, 120}, {{kList, ControlKind::ListBox, "", style, {8, 8, 184, 100}}}};
    dlg_ = loadDialog(kDesktop, 0, noticeProc, t);
    list_ = dialogItem(dlg_, kList);
    for (const char* text : {"one", "two", "three"}) insertItem(list_, text);
    show();
    gNotice = 0;
    QListWidget* l = widget();
    const QPoint at = l->visualItemRect(l->item(1)).center();
    // A real double click starts with a single one, which selects the item. The notice left at the
    // end must be Enter and not that selection.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(gNotice, notify::Enter) << style;
    EXPECT_EQ(selectedItem(list_), 1) << style;
    // The next pass puts a new dialog into dlg_, so this one has to go first.
    destroyWindow(dlg_);
  }
  // TearDown destroys whatever dlg_ names, and the loop has already destroyed the last dialog.
  dlg_ = 0;
}

// The calls nest: after two shows the first clear must leave the pointer in place, and only the
// second brings back the state without an override.
TEST_F(ListView, TheWaitPointerIsTheApplicationsWhileShown) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  showWaitPointer();
  showWaitPointer();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  clearWaitPointer();
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  clearWaitPointer();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
