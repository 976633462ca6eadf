// The table dialogs in the Qt view (offscreen), driven with Qt key events as a user's keys
// arrive: the inspect selection's list in a fixed-pitch face, and the display of the chosen
// published table, saved as screenshots.
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "decrement_fixture.h"
#include "decrements/table_dialog_ids.h"
#include "decrements/table_display.h"
#include "decrements/table_properties.h"
#include "decrements/table_selection.h"
#include "gui/desktop_look.h"
#include "gui/qt_view.h"

namespace decrements {
namespace {

using namespace platform;
using testing::DecrementDialogs;

class TableView : public DecrementDialogs {
 protected:
  TableView() { gui::installDesktopLook(view_); }
  void TearDown() override {
    DecrementDialogs::TearDown();
    program_.reset();  // before the view and the queue go
  }
  QWidget* shown(WindowHandle d) {
    QWidget* w = view_.widgetOf(d);
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::qWait(50);  // the last changes paint
    return w;
  }
  void save(QWidget* w, const char* png) {
    EXPECT_TRUE(w->grab().save(QString(ORVELLO_ARTEFACTS "/") + png)) << png;
  }

  MessageQueue queue_{1000};
  gui::QtView view_{queue_};
};

TEST_F(TableView, InspectUp94mWithRealKeysAndSeeItsRates) {
  start();
  TableDialogData& data = record();
  const WindowHandle sel = open(InspectSelectionProc, inspectSelectionTemplate(), &data);
  QWidget* top = shown(sel);
  ASSERT_NE(top, nullptr);
  auto* list = qobject_cast<QListWidget*>(view_.widgetOf(dialogItem(sel, tsel::List)));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(QFontInfo(list->font()).fixedPitch()) << list->font().family().toStdString();
  ASSERT_EQ(list->count(), 8);

  // The list takes the focus by a click; Down three times reaches UP94M; F3 is OK.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  for (int i = 0; i < 2; ++i) QTest::keyClick(list, Qt::Key_Down);
  QTest::qWait(20);
  save(top, "table_inspect_selection.png");
  EXPECT_EQ(platform::testing::selection(sel, tsel::List), std::vector<std::size_t>{2});
  QTest::keyClick(list, Qt::Key_F3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return isDialogDismissed(sel); }, 3000));
  ASSERT_EQ(data.table.header.key(), "UP94M");

  const WindowHandle d = open(TableDisplayProc, tableDisplayTemplate(), &data);
  QWidget* display = shown(d);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->windowTitle().toStdString(), "Decrement Table  -  UP94M  -  UP-94 Uninsured Pensioner Table (SOA), male");
  auto* first = qobject_cast<QLineEdit*>(view_.widgetOf(dialogItem(d, tdisp::FirstField)));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text().toStdString(), ".000637");
  EXPECT_TRUE(first->isReadOnly());
  const QSize screen = QApplication::primaryScreen()->size();
  EXPECT_GE(display->width(), screen.width() - 8) << "over the whole screen";
  save(display, "table_display_up94m.png");
  QTest::keyClick(display->focusWidget() ? display->focusWidget() : display, Qt::Key_F3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return isDialogDismissed(d); }, 3000));
  EXPECT_TRUE(program_->boxes().shown().empty());

  // The table's properties, as Alt+Enter in the display shows them.
  const WindowHandle p = open(TablePropertiesProc, tablePropertiesTemplate(), &data);
  QWidget* props = shown(p);
  ASSERT_NE(props, nullptr);
  save(props, "table_properties_up94m.png");
  QTest::keyClick(props->focusWidget() ? props->focusWidget() : props, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return isDialogDismissed(p); }, 3000));
}

}  // namespace
}  // namespace decrements
