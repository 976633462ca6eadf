// The example dialog in the Qt view: keys typed with QTest go through the platform's subclass
// chain, the model changes show at once, focus, selections and clicks come back as the
// platform's notifications, modal dialogs run as nested loops woken by the queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <thread>

#include "gui/qt_view.h"
#include "platform/message_queue.h"
#include "platform/timer.h"
#include "platform/window_paint.h"
#include "tests/platform/filter_cases.h"
#include "tools/platform_example/example_dialog.h"

using namespace platform;
using namespace example;

namespace {

class QtViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg_ = loadDialog(kDesktop, 0, exampleDialogProc, exampleTemplate(), &data_);
    ASSERT_NE(dlg_, 0u);
    ASSERT_NE(widget(), nullptr);
    widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget()));
  }
  void TearDown() override { destroyWindow(dlg_); }
  QWidget* widget(std::uint16_t id = 0) const { return view_.widgetOf(id ? dialogItem(dlg_, id) : dlg_); }
  template <class W> W* control(std::uint16_t id) const { return qobject_cast<W*>(widget(id)); }

  MessageQueue queue_{960};
  gui::QtView view_{queue_};
  ExampleData data_;
  WindowHandle dlg_ = 0;
};

void typeInto(QWidget* w, const std::string& keys) {
  for (char c : keys) {
    if (c == '\b') QTest::keyClick(w, Qt::Key_Backspace);
    else if (c == '\n') QTest::keyClick(w, Qt::Key_Return);
    else if (c == '\t') QTest::keyClick(w, Qt::Key_Tab);
    else QTest::keyClick(w, c);
  }
}

}  // namespace

TEST_F(QtViewTest, ControlsAreRealWidgetsLaidOutFromDialogUnits) {
  auto* field = control<QLineEdit>(kCountField);
  ASSERT_NE(field, nullptr);
  ASSERT_NE(control<QComboBox>(kFrequencyList), nullptr);
  ASSERT_NE(control<QPushButton>(kDidOk), nullptr);
  EXPECT_EQ(control<QLabel>(kCountLabel)->text(), "Number of payments:");
  EXPECT_EQ(control<QComboBox>(kFrequencyList)->currentText(), "Monthly");
  QFontMetrics fm(widget()->font());
  // x 106, width 50 dialog units: a quarter of the average character width each.
  EXPECT_EQ(field->x(), (106 * fm.averageCharWidth() + 2) / 4);
  EXPECT_EQ(field->width(), (50 * fm.averageCharWidth() + 2) / 4);
  EXPECT_EQ(field->y(), (6 * fm.height() + 4) / 8);
  EXPECT_EQ(widget()->windowTitle(), "Payment Count");
}

TEST_F(QtViewTest, TheFilterActsOnQtKeysAsItDoesHeadless) {
  QWidget* field = widget(kCountField);
  for (const auto& c : filter_cases::cases()) {
    QTest::mouseClick(field, Qt::LeftButton);
    setDialogItemText(dlg_, kCountField, "");
    typeInto(field, c.typed);
    EXPECT_EQ(dialogItemText(dlg_, kCountField), c.fieldText) << c.what;
    EXPECT_EQ(control<QLineEdit>(kCountField)->text().toStdString(), c.fieldText) << c.what;
    EXPECT_EQ(windowId(focusWindow()), c.focusMovedOn ? kFrequencyList : kCountField) << c.what;
    EXPECT_EQ(QApplication::focusWidget(), widget(c.focusMovedOn ? kFrequencyList : kCountField)) << c.what;
    EXPECT_FALSE(isDialogDismissed(dlg_)) << c.what;
  }
}

TEST_F(QtViewTest, TextFromAnInputMethodGoesThroughTheFilterToo) {
  // Composed characters (dead keys, input methods) come as input method events, not keys.
  QWidget* field = widget(kCountField);
  QTest::mouseClick(field, Qt::LeftButton);
  setDialogItemText(dlg_, kCountField, "");
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("4\u00e9" "2"));
  QApplication::sendEvent(field, &composed);
  EXPECT_EQ(dialogItemText(dlg_, kCountField), "42");  // the filter swallowed the letter
  EXPECT_EQ(control<QLineEdit>(kCountField)->text().toStdString(), "42");
}

TEST_F(QtViewTest, TheWidgetsOwnEditingNeverGetsPastTheModel) {
  // A line edit pastes, drops and undoes by itself (context menu, middle button, dragging):
  // none of that may show text the model and its filter never had.
  auto* field = control<QLineEdit>(kCountField);
  setDialogItemText(dlg_, kCountField, "12");
  EXPECT_EQ(field->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_FALSE(field->acceptDrops());
  QGuiApplication::clipboard()->setText("9x");
  field->paste();  // what the context menu's Paste and a middle click do
  field->insert("7y");
  EXPECT_EQ(field->text().toStdString(), "12");
  EXPECT_EQ(dialogItemText(dlg_, kCountField), "12");
}

TEST_F(QtViewTest, TypedKeysReachTheModelFocusLossCommitsAndTheScreenshotIsSaved) {
  QWidget* field = widget(kCountField);
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, "0x4");
  EXPECT_EQ(dialogItemText(dlg_, kCountField), "1204");
  EXPECT_TRUE(data_.commits.empty());
  QTest::keyClick(field, Qt::Key_Tab);  // leaves the field: the dialog commits it
  EXPECT_EQ(data_.commits, (std::vector<std::uint16_t>{kCountField}));
  EXPECT_EQ(data_.count, "1204");
  // On the list, Down chooses the next item: a selection notification for the dialog.
  QTest::keyClick(widget(kFrequencyList), Qt::Key_Down);
  EXPECT_EQ(data_.frequency, 5);
  EXPECT_EQ(control<QComboBox>(kFrequencyList)->currentText(), "Semi-Monthly");
  EXPECT_EQ(control<QLabel>(kResultText)->text(), "1204 payments of 24 a year: 50 years and 4 payments");
  QTest::mouseClick(widget(kNoteField), Qt::LeftButton);
  QTest::keyClicks(widget(kNoteField), "Checked by QTest");
  QApplication::processEvents();
  QPixmap shot = widget()->grab();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(ORVELLO_ARTEFACTS "/example_dialog.png"));
}

TEST_F(QtViewTest, ModelChangesOnTheOwnerThreadShowAtOnce) {
  setDialogItemText(dlg_, kResultText, "Recomputed");
  EXPECT_EQ(control<QLabel>(kResultText)->text(), "Recomputed");
  showWindow(dialogItem(dlg_, kNoteField), false);
  EXPECT_FALSE(widget(kNoteField)->isVisible());
  enableWindow(dialogItem(dlg_, kDidOk), false);
  EXPECT_FALSE(widget(kDidOk)->isEnabled());
  sendDialogItemMessage(dlg_, kCountField, msg::EntrySetReadOnly, 1);
  EXPECT_TRUE(control<QLineEdit>(kCountField)->isReadOnly());
  insertItem(dialogItem(dlg_, kFrequencyList), "Daily", 0);
  EXPECT_EQ(control<QComboBox>(kFrequencyList)->itemText(0), "Daily");
  EXPECT_EQ(control<QComboBox>(kFrequencyList)->currentText(), "Monthly");  // selection kept
}

TEST_F(QtViewTest, ClicksAndMouseChoicesComeBackAsPlatformNotifications) {
  auto* combo = control<QComboBox>(kFrequencyList);
  combo->activated(2);  // what the popup does when the user picks "Quarterly"
  EXPECT_EQ(data_.frequency, 2);
  EXPECT_EQ(windowId(focusWindow()), kFrequencyList);
  QTest::mouseClick(widget(kDidCancel), Qt::LeftButton);
  QApplication::processEvents();  // the button's command is posted, then served
  EXPECT_TRUE(isDialogDismissed(dlg_));
  EXPECT_FALSE(widget()->isVisible());
}

TEST_F(QtViewTest, AModalDialogRunsANestedLoopAndReturnsItsCode) {
  // The outer dialog is modeless; a second one runs modal and is answered by the user's Enter
  // in its note field, which presses the default button.
  ExampleData inner;
  bool ownerDisabled = false;
  WindowHandle modal = loadDialog(kDesktop, dlg_, exampleDialogProc, exampleTemplate(), &inner);
  QTimer::singleShot(0, [&] {
    ownerDisabled = !isWindowEnabled(dlg_) && !widget()->isEnabled();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.widgetOf(modal)));
    EXPECT_TRUE(view_.widgetOf(modal)->isEnabled());  // only its owner is disabled
    QWidget* note = view_.widgetOf(dialogItem(modal, kNoteField));
    QTest::mouseClick(note, Qt::LeftButton);
    QTest::keyClicks(note, "inner");
    QTest::keyClick(note, Qt::Key_Return);
  });
  MResult code = processDialog(modal);
  EXPECT_EQ(code, kDidOk);
  EXPECT_EQ(inner.note, "inner");
  EXPECT_TRUE(ownerDisabled);  // modal to its owner while it ran
  EXPECT_TRUE(isWindowEnabled(dlg_));  // the owner is enabled again
  destroyWindow(modal);
}

TEST_F(QtViewTest, ADialogDismissedStraightFromAViewEventEndsItsModalLoop) {
  // A dialog procedure may dismiss from a notification the view delivers synchronously (a
  // click, a key), with nothing posted after it: the nested loop must still end then.
  ExampleData inner;
  WindowHandle modal = loadDialog(kDesktop, dlg_, exampleDialogProc, exampleTemplate(), &inner);
  bool rescued = false;
  QTimer rescue;  // only so that a fault fails instead of hanging
  rescue.setSingleShot(true);
  QObject::connect(&rescue, &QTimer::timeout, [&] {
    rescued = true;
    postMessage(modal, msg::User + 0x7F0);
  });
  rescue.start(5000);
  QTimer::singleShot(50, [&] { dismissDialog(modal, 7); });  // after the loop's first drain
  EXPECT_EQ(processDialog(modal), 7u);
  EXPECT_FALSE(rescued);
  destroyWindow(modal);
}

TEST_F(QtViewTest, AModalDialogInsideAModalDialogReturnsFirstThenTheOuterOne) {
  ExampleData innerData;
  MResult innerCode = 0;
  bool innerDoneFirst = false;
  QTimer::singleShot(0, [&] {  // inside the outer dialog's loop
    WindowHandle inner = loadDialog(kDesktop, dlg_, exampleDialogProc, exampleTemplate(), &innerData);
    QTimer::singleShot(0, [&, inner] {
      QTest::keyClick(view_.widgetOf(dialogItem(inner, kNoteField)), Qt::Key_Escape);
    });
    innerCode = processDialog(inner);
    innerDoneFirst = !isDialogDismissed(dlg_);
    destroyWindow(inner);
    QTest::mouseClick(widget(kNoteField), Qt::LeftButton);
    QTest::keyClick(widget(kNoteField), Qt::Key_Return);
  });
  EXPECT_EQ(processDialog(dlg_), kDidOk);
  EXPECT_EQ(innerCode, kDidCancel);
  EXPECT_TRUE(innerDoneFirst);
}

TEST_F(QtViewTest, AnotherThreadsPostWakesTheQtLoopWithoutPolling) {
  std::thread engine([this] {
    setDialogItemText(dlg_, kResultText, "from the engine");  // runs on the main thread
    postMessage(dlg_, msg::Command, kDidOk, cmdsrc::Other);
  });
  MResult code = processDialog(dlg_);  // Qt's loop, woken by the post
  engine.join();
  EXPECT_EQ(code, kDidOk);
  EXPECT_EQ(control<QLabel>(kResultText)->text(), "from the engine");
}

TEST(QtKeys, QtKeysBecomeThePlatformsKeys) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers mods;
    QString text;
    KeyInput want;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, "\r", {key::VirtualKey | key::Char, 13, vk::Newline}},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", {key::VirtualKey | key::Char, 13, vk::Enter}},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", {key::VirtualKey | key::Shift, 0, vk::Backtab}},
      {Qt::Key_F3, Qt::NoModifier, "", {key::VirtualKey, 0, vk::f(3)}},
      {Qt::Key_Delete, Qt::NoModifier, "", {key::VirtualKey, 0, vk::Delete}},
      {Qt::Key_7, Qt::NoModifier, "7", {key::Char, '7', 0}},
      {Qt::Key_Slash, Qt::ControlModifier, "", {key::Char | key::Ctrl, '/', 0}},
      {Qt::Key_A, Qt::ControlModifier, "\x01", {key::Char | key::Ctrl, 'a', 0}},
  };
  for (const Case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods, c.text);
    KeyInput k;
    ASSERT_TRUE(gui::QtView::keyFromQt(e, false, k)) << c.qtKey;
    EXPECT_EQ(k.flags, c.want.flags) << c.qtKey;
    EXPECT_EQ(k.ch, c.want.ch) << c.qtKey;
    EXPECT_EQ(k.vk, c.want.vk) << c.qtKey;
  }
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  KeyInput k;
  EXPECT_FALSE(gui::QtView::keyFromQt(shift, false, k));
}

TEST(ExamplePrograms, TheQtViewAndHeadlessGiveTheSameResult) {
  auto run = [](const char* program) {
    std::string cmd = std::string(program) + " key:End type:4x key:Backspace type:7 key:Enter choose:2 "
                                             "focus:106 type:ok key:Enter 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    return out;
  };
  std::string headless = run(ORVELLO_EXAMPLE);
  EXPECT_EQ(headless, "code=1 count=127 frequency=Quarterly note=ok\n"
                      "result=127 payments of 4 a year: 31 years and 3 payments\n");
  EXPECT_EQ(run(ORVELLO_EXAMPLE_QT), headless);
}

namespace {
MResult greyProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Paint) {
    auto* s = mpToPtr<PaintSurface>(mp1);
    s->fillRect(s->bounds(), Color{204, 204, 204});
    s->fillRect(Rect{10, 10, 20, 20}, Color{200, 0, 0});
    s->drawText(40, 10, "Ready", Color{0, 0, 0});
    return 0;
  }
  return defaultWindowProc(w, m, mp1, mp2);
}
}  // namespace

TEST(QtViewWindows, AProgramsOwnWindowPaintsThroughTheSurface) {
  MessageQueue q(960);
  gui::QtView view(q);
  EXPECT_GT(screenSize().cx, 0);
  registerClass("GreyMain", greyProc);
  WindowSpec s;
  s.className = "GreyMain";
  s.text = "Orvello";
  s.style = ws::Visible;
  s.rect = {0, 0, 200, 100};
  WindowHandle w = createWindow(s);
  QWidget* widget = view.widgetOf(w);
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  EXPECT_EQ(widget->windowTitle(), "Orvello");
  QImage img = widget->grab().toImage();
  EXPECT_EQ(img.pixelColor(5, 5), QColor(204, 204, 204));
  EXPECT_EQ(img.pixelColor(15, 15), QColor(200, 0, 0));
  destroyWindow(w);
}

namespace {
WindowProc beforeTicks = nullptr;
int qtTicks = 0;
MResult tickingDialog(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Timer && lowWord(mp1) == 7 && ++qtTicks == 3) {
    stopTimer(d, 7);
    dismissDialog(d, 42);
    return 0;
  }
  return beforeTicks(d, m, mp1, mp2);
}
}  // namespace

TEST_F(QtViewTest, TimersRunInQtsLoop) {
  beforeTicks = subclassWindow(dlg_, tickingDialog);
  qtTicks = 0;
  ASSERT_TRUE(startTimer(dlg_, 7, 5));
  EXPECT_EQ(processDialog(dlg_), 42u);
  EXPECT_EQ(qtTicks, 3);
}

namespace {
constexpr MsgId kWorkStep = msg::User + 0x7E0;
constexpr int kLastStep = 20000;
WindowProc beforeSteps = nullptr;
int stepsDone = 0;
// Works in steps, posting itself the next one each time, as a long job that stays responsive.
MResult steppingDialog(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == kWorkStep) {
    if (++stepsDone == kLastStep) dismissDialog(d, 5);
    else postMessage(d, kWorkStep);
    return 0;
  }
  return beforeSteps(d, m, mp1, mp2);
}
}  // namespace

TEST_F(QtViewTest, AWindowThatKeepsPostingToItselfLeavesQtsOwnEventsTheirTurn) {
  beforeSteps = subclassWindow(dlg_, steppingDialog);
  stepsDone = 0;
  int stepsWhenQtRan = -1;
  QTimer probe;
  probe.setSingleShot(true);
  QObject::connect(&probe, &QTimer::timeout, [&] { stepsWhenQtRan = stepsDone; });
  probe.start(1);
  ASSERT_TRUE(postMessage(dlg_, kWorkStep));
  EXPECT_EQ(processDialog(dlg_), 5u);
  EXPECT_GE(stepsWhenQtRan, 0);
  EXPECT_LT(stepsWhenQtRan, kLastStep);  // Qt's timer ran while the job was still going
}

TEST_F(QtViewTest, TheMainLoopEndsOnItsMessageFromAnotherThread) {
  constexpr MsgId kQuitLoop = msg::User + 0xF00;
  std::thread shutdown([this] { postMessage(dlg_, kQuitLoop, 0, 1); });
  QueueMessage end = queue_.runLoop({kQuitLoop});
  shutdown.join();
  EXPECT_EQ(end.msg, kQuitLoop);
  EXPECT_EQ(end.mp2, 1u);  // the carried value
}

namespace {
std::atomic<WindowHandle> foreignDialog{0};
MResult foreignDialogProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) foreignDialog = d;
  return exampleDialogProc(d, m, mp1, mp2);
}
}  // namespace

TEST(QtViewWindows, ADialogOfAnotherThreadShowsAndTakesTheUsersInput) {
  // A manager thread's box: its thread runs the modal loop, the main thread shows it.
  MessageQueue q(960);
  gui::QtView view(q);
  foreignDialog = 0;
  std::atomic<MResult> code{0};
  ExampleData data;
  std::thread manager([&] {
    MessageQueue own(32);
    code = dialogBox(kDesktop, 0, foreignDialogProc, exampleTemplate(), &data);
  });
  auto field = [&] { return foreignDialog ? view.widgetOf(dialogItem(foreignDialog, kCountField)) : nullptr; };
  ASSERT_TRUE(QTest::qWaitFor([&] { return field() && field()->isVisible(); }, 5000));
  QTest::mouseClick(field(), Qt::LeftButton);
  QTest::keyClick(field(), Qt::Key_End);
  QTest::keyClicks(field(), "7x");  // the filter runs on the manager's thread
  ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QLineEdit*>(field())->text() == "127"; }, 5000));
  QTest::mouseClick(view.widgetOf(dialogItem(foreignDialog, kDidOk)), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return code.load() != 0; }, 5000));
  manager.join();
  EXPECT_EQ(code.load(), kDidOk);
  EXPECT_EQ(data.count, "127");
}
