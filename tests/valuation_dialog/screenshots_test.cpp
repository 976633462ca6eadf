// The eight commuted value dialogs in the Qt view (offscreen) with their cases valued by the
// program's Calc Manager thread: each must fit its screen (1024 x 768 for the wide templates,
// 640 x 480 for the narrow ones) with every shown control inside, and is saved as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "gui/qt_view.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "shell/shell_fixtures.h"
#include "shell/testing/headless_program.h"
#include "valuation_dialog/cv_dialog.h"
#include "valuation_dialog/cv_templates.h"

namespace {

using namespace platform;

// mode and wide together pick the dialog template, and wide also picks the screen size that the
// dialog is measured against.
struct Variant {
  std::uint16_t mode;
  bool wide;
  int chooseType;  // -1: as it opens
};

TEST(CvDialogScreenshots, EveryVariantFitsItsScreen) {
  MessageQueue queue(960);
  gui::QtView view(queue);
  shell::testing::TempDir dir;
  shell::testing::installShippedDataFile(dir.path());
  // The data file must already be in the directory when the program starts. This one program
  // serves all the variants, so it has to outlast each dialog that borrows its pool, mutex and
  // manager windows.
  shell::testing::HeadlessProgram program(shell::testing::setupIn(dir.path()));
  ASSERT_TRUE(program.startAndWaitRunning());
  for (const Variant v : {Variant{999, true, -1}, Variant{0, true, -1}, Variant{1, true, -1}, Variant{2, true, -1},
                          Variant{999, false, -1}, Variant{0, false, -1}, Variant{1, false, -1},
                          Variant{2, false, -1}}) {
    const ScreenSize screen = v.wide ? ScreenSize{1024, 768} : ScreenSize{640, 480};
    // Set before the dialog is loaded, so that it opens on the screen it is checked against.
    setScreenSize(screen);
    orv::cvdialog::CvDialogContext c;
    c.pool = program.context().pool;
    c.poolMutex = program.context().poolMutex;
    c.hwndCalcManager = program.manager(shell::Manager::Calc);
    c.hwndPacketManager = program.manager(shell::Manager::Packet);
    c.today = (2024u << 16) | (1u << 8) | 15u;
    const std::uint16_t id = orv::cvdialog::cvTemplateId(v.mode, v.wide);
    const WindowHandle d = orv::cvdialog::loadCvDialog(c, id);
    ASSERT_NE(d, 0u);
    showWindow(d, true);
    QWidget* w = nullptr;
    // The values come from another thread, so this keeps Qt's events running for up to 10 seconds
    // until the widget is visible and item 442 has text. w is captured by reference because the
    // checks below use it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      w = view.widgetOf(d);
      return w && w->isVisible() && !dialogItemText(d, 442).empty();
    }, 10000)) << id;
    QTest::qWait(50);
    EXPECT_LE(w->width(), screen.cx) << id;
    EXPECT_LE(w->height(), screen.cy) << id;
    for (QWidget* child : w->findChildren<QWidget*>()) {
      // findChildren also returns nested widgets, whose geometry is relative to their own parent.
      // Only direct children can be compared with the dialog's coordinates.
      if (!child->isVisible() || child->parentWidget() != w) continue;
      const QRect g = child->geometry();
      EXPECT_LE(g.right(), screen.cx) << id << " control " << view.windowOf(child);
      EXPECT_LE(g.bottom(), screen.cy) << id << " control " << view.windowOf(child);
    }
    // The template id in the name gives each variant its own picture.
    const QString png = QString(ORVELLO_ARTEFACTS "/cv_dialog_%1.png").arg(id);
    EXPECT_TRUE(w->grab().save(png)) << png.toStdString();
    sendMessage(d, msg::Command, 1, 0);
    destroyWindow(d);
  }
  // Shutdown begins only after the last dialog is destroyed, and the program must still end with
  // code 0.
  program.beginShutdown(0);
  EXPECT_EQ(program.finish().code, 0);
}

}  // namespace
