// The message boxes and entry dialogs in the Qt view, each called from a manager thread of
// its own as the program's managers do: what the user sees is saved as a screenshot, then
// the user answers with real key presses and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "gui/qt_view.h"
#include "pensirolib.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"

using namespace platform;

namespace {

// Hidden windows are passed over, since a window can still exist under the same title. Null means
// not shown yet, so callers can poll.
QWidget* shownWindowTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// The label may carry the '&' that marks its shortcut key: "&Yes" matches "Yes". text() returns a
// copy, so removing the mark leaves the button as it was.
QPushButton* buttonLabelled(QWidget* top, const QString& text) {
  for (QPushButton* b : top->findChildren<QPushButton*>())
    if (b->isVisible() && b->text().remove('&') == text) return b;
  return nullptr;
}

bool hasImage(QWidget* top) {
  for (QLabel* l : top->findChildren<QLabel*>())
    if (!l->pixmap().isNull() && l->pixmap().width() == 48 && l->pixmap().height() == 64) return true;
  return false;
}

class BoxScreenshots : public ::testing::Test {
 protected:
  // Runs `call` on a manager thread; once its window shows, saves it as `png` and lets
  // `answer` act as the user. Returns the call's result.
  int show(const QString& title, const char* png, const std::function<int()>& call,
           const std::function<void(QWidget*)>& answer, bool expectImage = false) {
    // -1 stands for "no answer yet", so a call passed to show() must not return it itself.
    std::atomic<int> result{-1};
    std::thread manager([&] {
      // The box's modal loop runs on this thread and needs a queue here, which has to outlive the
      // call.
      MessageQueue own(32);
      result = call();
    });
    QWidget* top = nullptr;
    // qWaitFor keeps handling events on the main thread, which has to show the window for the
    // manager; a plain sleep here would hold that up. The last try leaves its window in `top` for
    // the steps below.
    bool up = QTest::qWaitFor([&] {
      top = shownWindowTitled(title);
      return top && (!expectImage || hasImage(top));
    }, 5000);
    EXPECT_TRUE(up) << png;
    if (up) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(top));
      QTest::qWait(30);  // let the last forwarded changes paint
      EXPECT_TRUE(top->grab().save(QString(ORVELLO_ARTEFACTS "/") + png));
      answer(top);
    }
    bool answered = QTest::qWaitFor([&] { return result.load() != -1; }, 5000);
    EXPECT_TRUE(answered) << png;
    // Ending the box with 0xBAD lets the manager return, so the join below can finish; the value
    // also differs from the results the tests expect.
    if (!answered && top) dismissDialog(view_.windowOf(top), 0xBAD);  // fail, never hang
    // The thread refers to `result` and `call`, which belong to this call of show(), so it must
    // end before the function returns.
    manager.join();
    return result.load();
  }

  // Declared before the view, which is built on it: members are destroyed in reverse order, so the
  // queue outlives the view.
  MessageQueue queue_{960};
  gui::QtView view_{queue_};
};

const char* kLong =
    "The table check found a difference in the shipped mortality table. The data file may be "
    "damaged or replaced; install the program again from its original files before you value "
    "any case, and keep the damaged file for inspection. This fifth line is cut off.";

TEST_F(BoxScreenshots, TheFiveBoxes) {
  // Makes an answer for show() that clicks the button with this label. The ASSERT leaves only the
  // inner lambda, so with a missing button show() still goes on to its wait and its dismissal.
  auto click = [](const char* text) {
    return [text](QWidget* top) {
      QPushButton* b = buttonLabelled(top, text);
      ASSERT_NE(b, nullptr) << text;
      QTest::mouseClick(b, Qt::LeftButton);
    };
  };
  auto escape = [](QWidget* top) { QTest::keyClick(top, Qt::Key_Escape); };
  EXPECT_EQ(show("Packet Manager", "box_err.png", [] { return ErrBox(0, "Packet Manager", kLong); },
                 click("OK"), true), 2);
  // Escape on a box with a single button gives 2, the same as clicking OK in the box above.
  EXPECT_EQ(show("Orvello", "box_info.png",
                 [] { return InfoBox(0, "Orvello", "The valuation report went to the printer queue."); },
                 escape, true), 2);
  EXPECT_EQ(show("Exit", "box_yesno.png",
                 [] { return YesNoBox(0, "Exit", "A file search is still running. Stop it and exit?"); },
                 click("Yes"), true), 6);
  EXPECT_EQ(show("Print", "box_okcancel.png",
                 [] { return OkCancelBox(0, "Print", "Print the valuation of this case?"); }, escape, true), 2);
  // Here the answer is the button's position: the third label gives 3, unlike the fixed 2 and 6 of
  // the boxes above.
  EXPECT_EQ(show("File Tools", "box_three.png",
                 [] {
                   return ThreeButtonBox(0, "File Tools", "The file is read-only. Delete it anyway?",
                                         "Delete all", "Skip", "Elevenchars", PENSIRO_IMAGE_WARNING);
                 },
                 click("Elevenchars"), true), 3);
}

TEST_F(BoxScreenshots, TheThreeEntryDialogs) {
  // Room for the 40 characters allowed in the call plus the closing zero. The dialog writes here
  // from the manager thread, and the test reads it only after show() has joined that thread.
  char keyword[41] = "pension";
  int got = show("Find Articles", "entry_one.png",
                 [&] { return OneFieldEntry(0, "Find Articles", 700, 40, "Keyword:", keyword); },
                 [](QWidget* top) {
                   QLineEdit* e = nullptr;
                   for (QLineEdit* f : top->findChildren<QLineEdit*>())
                     if (f->isVisible()) e = f;
                   ASSERT_NE(e, nullptr);
                   // Puts the cursor behind "pension", so the typed text is appended and replaces
                   // no selection.
                   QTest::keyClick(e, Qt::Key_End);
                   QTest::keyClicks(e, " fund");
                   // The keys take effect through the manager's thread, so the widget changes some
                   // time after keyClicks returns. Return is pressed only once the whole text has
                   // arrived.
                   ASSERT_TRUE(QTest::qWaitFor([&] {
                     for (QLineEdit* f : top->findChildren<QLineEdit*>())
                       if (f->isVisible() && f->text() == "pension fund") return true;
                     return false;
                   }, 5000));
                   QWidget* focused = QApplication::focusWidget();
                   QTest::keyClick(focused ? focused : top, Qt::Key_Return);
                 });
  EXPECT_EQ(got, 1);
  EXPECT_STREQ(keyword, "pension fund");

  char name[31] = "Article 12", group[31] = "orvello.users";
  // Escape answers 2, and the caller's text must come back as it went in.
  got = show("Rename Article", "entry_two.png",
             [&] { return TwoFieldEntry(0, "Rename Article", 701, 30, "New name:", name, 30, "Group:", group); },
             [](QWidget* top) { QTest::keyClick(top, Qt::Key_Escape); });
  EXPECT_EQ(got, 2);
  EXPECT_STREQ(name, "Article 12");

  char a[21] = "alpha", b[21] = "beta", c[21] = "gamma";
  got = show("Areas", "entry_three.png",
             [&] { return ThreeFieldEntry(0, "Areas", 702, 20, "First:", a, 20, "Second:", b, 20, "Third:", c); },
             [](QWidget* top) { QTest::mouseClick(buttonLabelled(top, "OK"), Qt::LeftButton); });
  EXPECT_EQ(got, 1);
  EXPECT_STREQ(c, "gamma");
}

}  // namespace
