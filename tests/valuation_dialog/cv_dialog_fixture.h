// Commuted value dialogs on this thread against the program's real Calc Manager thread,
// driven as a user drives them (platform/testing).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "pensiro/calc_messages.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "platform/window.h"
#include "shell/message_boxes.h"
#include "shell/testing/headless_program.h"
#include "shell/shell_fixtures.h"
#include "valuation_dialog/cv_dialog.h"
#include "valuation_dialog/cv_templates.h"

namespace cvtest {

using namespace platform;
namespace ut = platform::testing;

// Packed as year, month and day in bits 16 up, 8 to 15 and 0 to 7: this is 15 January 2024. Every
// dialog the fixture opens takes it as today, so start values and results do not move with the
// real clock.
constexpr std::uint32_t kToday = (2024u << 16) | (1u << 8) | 15u;

// "$50,198.23" -> 50198.23
inline double money(const std::string& text) {
  std::string digits;
  // Dropping "$", the commas and any words leaves a plain number. A lone "-" or "." would still
  // make std::stod throw.
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') digits += c;
  // An empty field gives NaN, which fails every EXPECT_NEAR, EXPECT_GT and EXPECT_LT, so a missing
  // value cannot pass for zero.
  return digits.empty() ? NAN : std::stod(digits);
}

// n payments of `amount` at the end of each month, at an effective annual rate i.
inline double annuityCertain(double i, int n = 60, double amount = 1000) {
  // The monthly rate that compounds to i over twelve months: 0.075 gives about 0.006045, and 60
  // payments of 1000 are then worth about 50,197.76. A rate of 0 would divide zero by zero.
  const double j = std::pow(1 + i, 1.0 / 12) - 1;
  return amount * (1 - std::pow(1 + j, -n)) / j;
}

class CvDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data file has to be in the directory before the program starts there.
    shell::testing::installShippedDataFile(dir.path());
    program = std::make_unique<shell::testing::HeadlessProgram>(shell::testing::setupIn(dir.path()));
    ASSERT_TRUE(program->startAndWaitRunning());
  }
  void TearDown() override {
    // Dialogs go before the program does, because their close needs the running Calc Manager and
    // the pool. A test may have closed or destroyed one itself, so both the window and its record
    // are checked first.
    for (WindowHandle d : dialogs)
      if (isWindow(d)) {
        if (orv::cvdialog::cvDialogData(d)) sendMessage(d, msg::Command, 1, 0);
        destroyWindow(d);
      }
    program->beginShutdown(0);
    const shell::ProgramResult r = program->finish();
    EXPECT_EQ(r.code, 0);
    // Each dialog's record lives in the pool, so a close that forgets to free something shows up
    // here.
    EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << r.poolAtEnd.blocks.size() << " pool blocks left";
  }

  orv::cvdialog::CvDialogContext context(std::uint16_t mode) {
    shell::AppContext& ctx = program->context();
    orv::cvdialog::CvDialogContext c;
    c.mode = mode;
    c.pool = ctx.pool;
    c.poolMutex = ctx.poolMutex;
    c.hwndCalcManager = program->manager(shell::Manager::Calc);
    c.hwndPacketManager = program->manager(shell::Manager::Packet);
    c.today = kToday;
    // The callbacks keep a copy of this pointer, not a reference to the local. The boxes belong to
    // the program, which outlives the dialogs.
    shell::MessageBoxes* boxes = &program->boxes();
    c.errorBox = [boxes](WindowHandle o, const std::string& t, const std::string& x) { shell::ErrBox(*boxes, o, t, x); };
    c.infoBox = [boxes](WindowHandle o, const std::string& t, const std::string& x) { shell::InfoBox(*boxes, o, t, x); };
    return c;
  }

  // A dialog of `mode`, shown, its case valued.
  WindowHandle open(std::uint16_t mode, bool wide = true) {
    const WindowHandle d = orv::cvdialog::loadCvDialog(context(mode), orv::cvdialog::cvTemplateId(mode, wide));
    EXPECT_NE(d, 0u);
    // Noted before anything can fail, so that TearDown() also closes a dialog whose test stops
    // early.
    dialogs.push_back(d);
    showWindow(d, true);
    settle();
    return d;
  }

  // A failed ASSERT leaves only this helper; the calling test goes on.
  void settle() {
    ASSERT_TRUE(program->settle(shell::Manager::Calc));
    ASSERT_TRUE(program->settle(shell::Manager::Calc));  // what the manager posted to itself
  }

  // Clicks into a field, clears it and types `text`, then leaves it with Tab.
  void retype(WindowHandle d, std::uint16_t id, const std::string& text, bool leave = true) {
    ASSERT_TRUE(ut::focus(d, id)) << id;
    ut::pressKey(ut::Key::End);
    // Clears up to 40 characters back from the end; presses on an already empty field do nothing.
    for (int i = 0; i < 40; ++i) ut::pressKey(ut::Key::Backspace);
    ut::typeText(text);
    if (leave) ut::pressKey(ut::Key::Tab);
  }

  double presentValue(WindowHandle d) { return money(ut::text(d, cvid::PresentValue)); }

  // Members are destroyed in reverse order, so the program is gone before its directory is.
  shell::testing::TempDir dir;
  std::unique_ptr<shell::testing::HeadlessProgram> program;
  std::vector<WindowHandle> dialogs;
};

}  // namespace cvtest
