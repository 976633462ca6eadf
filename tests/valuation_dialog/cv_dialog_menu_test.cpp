// The Calculations menu of the desktop's main window opens the real dialog: its case is
// valued on the main thread's dialog, ten open at once, an eleventh is refused, and Exit
// frees the slot.
#include <gtest/gtest.h>

#include "pensiro/calc_messages.h"
#include "pensiro/main_window_messages.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/services/process_paths.h"
#include "platform/window.h"
#include "shell/main_menus.h"
#include "shell/main_window.h"
#include "shell/shell_fixtures.h"
#include "shell/testing/headless_program.h"
#include "valuation_dialog/cv_dialog.h"

namespace {

using namespace platform;
using shell::testing::HeadlessProgram;

// Runs f on the program's main thread and hands back its result. The dialogs belong to that
// thread, so the test reads the slots and window texts through here.
template <class F> auto onMain(HeadlessProgram& p, F f) { return p.onMain(f); }

TEST(CalculationsMenu, OpensTenValuedDialogsAndRefusesTheEleventh) {
  shell::testing::TempDir dir;
  shell::testing::installShippedDataFile(dir.path());
  shell::testing::HeadlessSetup s = shell::testing::setupIn(dir.path());
  s.startManagers = false;  // the first paint starts them
  s.adjust = [](shell::ProgramOptions& o) {
    // The real window procedure is needed for the menu commands to open dialogs.
    o.mainWindowProc = shell::MainWindowProc;
    o.startupScreenMs = 20;
    // Fixed answers to both machine checks keep the result independent of the computer running the
    // test.
    o.defectiveDivision = [] { return false; };
    o.coprocessorPresent = [] { return true; };
  };
  HeadlessProgram program(std::move(s));
  ASSERT_TRUE(program.startAndWaitRunning());
  const WindowHandle main = program.mainWindow();
  // The first command opens a term certain dialog, the next nine fill slots 1 to 9 and the last
  // finds no slot. Posting returns at once, so all eleven queue up in order.
  for (int i = 0; i < 11; ++i) postMessage(main, msg::Command, i == 0 ? cmd::TermCertain : cmd::CommutedValues, 0);
  // The refusal belongs to the last command, so once its box is up the ten before it have been
  // handled.
  ASSERT_TRUE(program.boxes().waitForCount(1, std::chrono::seconds(10)));
  EXPECT_EQ(program.boxes().shown()[0].title, shell::kCvFullTitle);
  ASSERT_TRUE(program.settle(shell::Manager::Calc));
  ASSERT_TRUE(program.settle(shell::Manager::Calc));
  // A copy of the slots: the handle in slots[0] is still needed after the program has cleared its
  // own entry.
  const auto slots = onMain(program, [&] { return program.context().cvDialogs; });
  for (WindowHandle d : slots) ASSERT_NE(d, 0u);
  EXPECT_EQ(onMain(program, [&] { return windowText(slots[0]); }), "Term Certain Annuity Value");
  EXPECT_EQ(onMain(program, [&] { return windowText(slots[1]); }), "Actuarial Commuted Value Calculation");
  EXPECT_EQ(onMain(program, [&] { return dialogItemText(slots[0], cvid::PresentValue); }), "$50,197.76");
  // Exit frees the slot and the dialog.
  postMessage(slots[0], msg::Command, 1, 0);
  // The close was posted, so its effect is polled for up to 200 times 5 ms, about a second.
  // Running out is reported by the check below.
  for (int i = 0; i < 200 && onMain(program, [&] { return program.context().cvDialogs[0]; }); ++i) sleepMs(5);
  EXPECT_EQ(onMain(program, [&] { return program.context().cvDialogs[0]; }), 0u);
  EXPECT_FALSE(isWindow(slots[0]));
  program.beginShutdown(0);
  const shell::ProgramResult r = program.finish();
  EXPECT_EQ(r.code, 0);
  // Nine dialogs are still open when the shutdown begins, so this also covers the records that the
  // shutdown itself must free.
  EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << r.poolAtEnd.blocks.size() << " pool blocks left";
}

}  // namespace
