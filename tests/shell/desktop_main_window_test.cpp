// The desktop's main window run headless: the start-up checks (shipped tables, the data
// file, the processor warnings and their counters), both menus, and the ten commuted value
// dialog slots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pensiro/calc_messages.h"
#include "pensiro/main_window_messages.h"
#include "platform/services/process_paths.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window_list.h"
#include "shell/main_menus.h"
#include "shell/main_window.h"
#include "shell/main_window_core.h"
#include "shell/startup_phase.h"
#include "shell/testing/headless_program.h"
#include "shell_fixtures.h"

namespace shell {
namespace {

using namespace platform;
using testing::HeadlessProgram;
using testing::HeadlessSetup;
using testing::TempDir;

// Starts whole programs without a screen but with the desktop's own window procedure, and checks
// what a user would meet: boxes, menus, status lines, dialogs, help panels and the frame's place.
// A program test builds a setup over a fresh temporary directory, starts it, waits for a known
// state, posts commands to the main window and reads the outcome, mostly through calls run on the
// main thread. The profile file lives in that directory, so a second start there sees what the
// first one stored. Programs end through the ordinary shutdown, except in the tests where a bad or
// missing data file makes them stop by themselves.
struct Checks {
  bool defect = false, noCoprocessor = false;
};

// Builds on the shared headless setup. The processor checks are answered from the flags in Checks,
// so the result does not depend on the machine the tests run on; the default Checks reports no
// problem. The startup screen is cut to 20 ms to keep the tests short.
HeadlessSetup desktopIn(const std::filesystem::path& dir, Checks checks = {}) {
  HeadlessSetup s = testing::setupIn(dir);
  s.startManagers = false;  // the first paint starts them
  // The flags are captured by value because the setup keeps these functions after desktopIn has
  // returned.
  s.adjust = [checks](ProgramOptions& o) {
    o.mainWindowProc = MainWindowProc;
    o.startupScreenMs = 20;
    o.defectiveDivision = [checks] { return checks.defect; };
    // This option asks whether the coprocessor is present while the flag says it is missing, hence
    // the negation.
    o.coprocessorPresent = [checks] { return !checks.noCoprocessor; };
  };
  return s;
}

template <class F> auto onMain(HeadlessProgram& p, F f) { return p.onMain(f); }

// Keeps the order in which the boxes came up, so comparing the result with a list checks number,
// titles and order at once.
std::vector<std::string> titles(const RecordedBoxes& boxes) {
  std::vector<std::string> t;
  for (const BoxRequest& b : boxes.shown()) t.push_back(b.title);
  return t;
}

// Waits until the startup screen has gone (the processor checks have run then).
bool startupScreenGone(HeadlessProgram& p) {
  // At most 2000 rounds with a 2 ms pause, so a screen that stays up makes the test fail after
  // some seconds instead of hanging. startupRan is tested too, because a handle of 0 could also
  // mean that the screen has not been made yet.
  for (int i = 0; i < 2000; ++i) {
    if (onMain(p, [&] { return p.context().startupRan && p.context().startupScreen == 0; })) return true;
    sleepMs(2);
  }
  return false;
}

TEST(DesktopStartUp, TheShippedTablesPassAndTheProgramRunsOn) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  HeadlessProgram program(desktopIn(dir.path()));
  ASSERT_TRUE(program.startAndWaitRunning());
  ASSERT_TRUE(startupScreenGone(program));
  // The Packet Manager gets to work off its queue before the boxes are looked at; otherwise a late
  // complaint could be missed by reading the list too early.
  program.settle(Manager::Packet);
  EXPECT_TRUE(titles(program.boxes()).empty());
  EXPECT_EQ(program.countOf(ShellEvent::HandshakeStarted), 0u);
  program.beginShutdown(0);
  const ProgramResult r = program.finish();
  EXPECT_EQ(r.code, 0);
  // No blocks left means that whatever was taken from the shared pool during the run was given
  // back by its end.
  EXPECT_TRUE(r.poolAtEnd.blocks.empty());
}

// Goes through the real build tool, so the file is well formed and differs in a single digit. What
// refuses it must therefore be the check of the table's contents and not a failed read.
TEST(DesktopStartUp, ARateOfCan82mChangedInItsFifthDecimalIsRefusedAndTheProgramStopsInOrder) {
  TempDir dir;
  // The data file built from our sources with one rate of the table behind CAN82M changed.
  const std::filesystem::path src = dir.path() / "data";
  std::filesystem::copy(ORVELLO_DATA_SOURCES, src, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(src / "help");
  std::ifstream in(src / "tables" / "US80M.csv");
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string csv = text.str();
  // The leading newline ties the search to the start of a row, so a row such as "130," cannot
  // match.
  const std::size_t at = csv.find("\n30,");
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = csv.find('\n', at + 1);
  // Starts after the newline that was found and stops before the next one, which leaves the row
  // without line ends.
  std::string line = csv.substr(at + 1, end - at - 1);  // "30,0.00xyz"
  // In "30,0.00xyz" the point is at index 4, so index 9 is the z, the fifth decimal. It is a
  // reference, so the assignment below edits the row itself.
  char& fifth = line[line.find('.') + 5];
  // A 9 goes down to 8, since one more would give a character that is no digit; other digits go up
  // by one. Either way the rate moves by exactly 0.00001.
  fifth = fifth == '9' ? '8' : static_cast<char>(fifth + 1);
  csv.replace(at + 1, end - at - 1, line);
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before the tool reads it.
  std::ofstream(src / "tables" / "US80M.csv") << csv;
  const std::string build = std::string(ORVELLO_DAT_TOOL) + " build " + src.string() + " " +
                            (dir.path() / "PENSIRO.DAT").string() + " >/dev/null";
  ASSERT_EQ(std::system(build.c_str()), 0);

  HeadlessProgram program(desktopIn(dir.path()));
  program.start();
  const ProgramResult r = program.finish();  // it stops by itself
  // Refusing the data is an orderly shutdown, so the exit code stays 0; the box tells what
  // happened.
  EXPECT_EQ(r.code, 0);
  ASSERT_EQ(titles(program.boxes()), std::vector<std::string>{kInvalidDataTitle});
  EXPECT_EQ(program.boxes().shown()[0].text,
            "Program data seems inconsistent. Please re-install Orvello for OS/2 Warp.");
  EXPECT_EQ(program.countOf(ShellEvent::HandshakeStarted), 1u);
  // A lower bound, because the number of answers depends on how many managers had registered when
  // the shutdown began.
  EXPECT_GE(program.countOf(ShellEvent::SyncAnswered), 1u) << "the registered managers synchronised";
  EXPECT_TRUE(r.poolAtEnd.blocks.empty());
}

// No data file is installed in the directory. Unlike the inconsistent tables above, this ends the
// program without a close handshake, as the count of 0 at the end shows.
TEST(DesktopStartUp, AMissingDataFileGivesItsBoxAndEnds) {
  TempDir dir;
  HeadlessProgram program(desktopIn(dir.path()));
  program.start();
  const ProgramResult r = program.finish();
  EXPECT_EQ(r.code, 0);
  ASSERT_EQ(titles(program.boxes()), std::vector<std::string>{kDataMissingTitle});
  EXPECT_EQ(program.boxes().shown()[0].text, kDataMissingText);
  EXPECT_EQ(program.countOf(ShellEvent::HandshakeStarted), 0u);
}

// A result of 0 means that the box is due. With nothing stored the first call gives 0, starts 2 to
// 11 give other values, and start 12 is back at 0, which puts the boxes eleven starts apart: 1,
// 12, 23.
TEST(DesktopStartUp, WarningCountersShowTheBoxOnTheFirstStartThenOnEveryEleventh) {
  TempDir dir;
  std::error_code ec;
  auto profile = Profile::open(dir.path() / "counters.ini", ec);
  ASSERT_TRUE(profile);
  std::vector<int> boxesAt;
  for (int start = 1; start <= 23; ++start)
    if (bumpWarningCounter(profile.get(), "CrippleChip") == 0) boxesAt.push_back(start);
  EXPECT_EQ(boxesAt, (std::vector<int>{1, 12, 23}));

  // With 5 already stored the call returns 6, so the result is the new count and not the old one.
  // The other key keeps this apart from the 23 calls above.
  const std::uint8_t five = 5;
  profile->writeData("ORVELL", "NumericalChip", &five, 1);
  EXPECT_EQ(bumpWarningCounter(profile.get(), "NumericalChip"), 6);
}

// Both starts use one directory and so one profile: the counters stored by the first keep the
// second free of boxes. The status lines do not depend on the counters and are expected both
// times.
TEST(DesktopStartUp, BothProcessorProblemsShowTwoBoxesOnTheFirstStartAndOnlyStatusLinesOnTheNext) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  for (int start = 1; start <= 2; ++start) {
    HeadlessProgram program(desktopIn(dir.path(), Checks{true, true}));
    ASSERT_TRUE(program.startAndWaitRunning());
    ASSERT_TRUE(startupScreenGone(program));
    if (start == 1)
      EXPECT_EQ(titles(program.boxes()), (std::vector<std::string>{kDefectTitle, kNoCoprocessorTitle}));
    else
      EXPECT_TRUE(titles(program.boxes()).empty());
    if (start == 1) {
      EXPECT_EQ(program.boxes().shown()[0].kind, BoxKind::Error);
      EXPECT_EQ(program.boxes().shown()[1].kind, BoxKind::Info);
    }
    EXPECT_EQ(onMain(program, [&] { return statusLine(program.context(), 0); }), kDefectTitle);
    EXPECT_EQ(onMain(program, [&] { return statusLine(program.context(), 1); }), kNoCoprocessorTitle);
    // The first program is ended inside the loop, so the next one starts over a profile that is no
    // longer in use.
    program.beginShutdown(0);
    ASSERT_EQ(program.finish().code, 0);
  }
  std::error_code ec;
  auto profile = Profile::open(dir.path() / "PENSIRO.INI", ec);
  std::uint8_t c = 0;
  ASSERT_TRUE(profile->queryData("ORVELL", "CrippleChip", &c, 1));
  // Two starts take the counter from nothing to 0 and then to 1.
  EXPECT_EQ(c, 1);
  ASSERT_TRUE(profile->queryData("ORVELL", "NumericalChip", &c, 1));
  EXPECT_EQ(c, 1);
}

// Searches submenus to any depth. An id of 0 is never found, even if an item carries it.
bool hasItem(const Menu& m, std::uint16_t id) {
  // Held in a std::function because the lambda calls itself by name, which a variable declared
  // with auto could not do in its own initialiser.
  std::function<bool(const std::vector<MenuItem>&)> in = [&](const std::vector<MenuItem>& items) {
    for (const MenuItem& it : items)
      if ((it.id == id && id != 0) || in(it.submenu)) return true;
    return false;
  };
  return in(m.items);
}

TEST(DesktopMenus, F4TogglesTheOutlineWithItsGovernmentItemsAndStatusLine) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  // Items 706, 707 and 709 are expected to be absent without this variable, so a value left in the
  // tester's environment would upset the checks.
  unsetenv("SOUPFILES");
  HeadlessProgram program(desktopIn(dir.path()));
  ASSERT_TRUE(program.startAndWaitRunning());
  const WindowHandle main = program.mainWindow();
  // Posts the command as a key would and has the main thread empty its queue. When press returns
  // the command has been handled, so the menu and title can be read straight away.
  auto press = [&](std::uint16_t command) {
    postMessage(main, msg::Command, command, cmdsrc::Accelerator);
    onMain(program, [] { MessageQueue::current()->processPending(); return 0; });
  };
  Menu m = menuOf(main);
  EXPECT_TRUE(hasItem(m, 301) && !hasItem(m, 305) && !hasItem(m, 306));
  EXPECT_FALSE(hasItem(m, 707) || hasItem(m, 706) || hasItem(m, 709)) << "no SOUPFILES";
  EXPECT_TRUE(findMenuItem(main, 201)->disabled);

  press(cmd::BenefitMode);  // F4 in benefit mode goes to the outline
  // m is a copy taken at one moment and has to be fetched again after each press.
  m = menuOf(main);
  EXPECT_EQ(windowText(main), kCorporateTitle);
  EXPECT_TRUE(hasItem(m, 105) && hasItem(m, 107)) << "Canada, Prince Edward Island by default";
  EXPECT_FALSE(hasItem(m, 106) || hasItem(m, 108) || hasItem(m, 109));
  EXPECT_TRUE(findMenuItem(main, 105)->disabled);
  EXPECT_EQ(onMain(program, [&] { return statusLine(program.context(), 0); }), kCorporateStatus);

  // The same command leads back, so title, menu and status line must all return to the benefit
  // side; the cleared status line is one blank, not an empty string.
  press(cmd::BenefitMode);
  m = menuOf(main);
  EXPECT_EQ(windowText(main), MAIN_TITLE);
  EXPECT_FALSE(hasItem(m, 707) || hasItem(m, 305));
  EXPECT_EQ(onMain(program, [&] { return statusLine(program.context(), 0); }), " ");
  program.beginShutdown(0);
  ASSERT_EQ(program.finish().code, 0);
}

// Needs no running program, as corporateMenu builds the menu from the two numbers alone. Of the
// ids 105 to 109 those still in the menu are collected in menu order and compared with the case.
TEST(DesktopMenus, GovernmentItemsFollowCountryAndProvince) {
  struct Case {
    int c, p;
    std::vector<std::uint16_t> kept;
  };
  for (const Case& k : {Case{1, 8, {105, 107}}, Case{1, 0, {106, 107}}, Case{2, 5, {108}}, Case{3, 1, {109}}}) {
    const Menu m = corporateMenu(k.c, k.p);
    std::vector<std::uint16_t> kept;
    for (const MenuItem& it : m.items[0].submenu)
      if (it.id >= 105 && it.id <= 109) {
        kept.push_back(it.id);
        EXPECT_TRUE(it.disabled);
      }
    EXPECT_EQ(kept, k.kept) << k.c << "/" << k.p;
    // The list above fixes the order of the kept items but not their place; index 4 fixes the
    // place of the first.
    EXPECT_EQ(m.items[0].submenu[4].id, k.kept[0]) << "at position 5 of the Environment menu";
  }
}

// Gives the windows that take the place of dialogs no behaviour of their own, so the next test is
// about the slots alone.
MResult PlainProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) { return defaultWindowProc(w, m, mp1, mp2); }

TEST(DesktopMenus, TenCommutedValueDialogsOpenAndTheEleventhIsRefused) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  HeadlessSetup s = desktopIn(dir.path());
  // The earlier adjust is kept so that the new one can run it first; without it the settings from
  // desktopIn would be lost.
  auto base = s.adjust;
  std::vector<std::uint16_t> templates;
  s.adjust = [&](ProgramOptions& o) {
    base(o);
    // Notes the template asked for and returns a bare window, whose handle is what ends up in the
    // slot. The list is declared before the program, so it outlives this function's last use.
    o.openCvDialog = [&](AppContext&, std::uint16_t t) {
      templates.push_back(t);
      registerClass("test cv", PlainProc, 0, 1);
      WindowSpec w;
      w.className = "test cv";
      return createWindow(w);
    };
  };
  HeadlessProgram program(std::move(s));
  ASSERT_TRUE(program.startAndWaitRunning());
  const WindowHandle main = program.mainWindow();
  // One joint life command and ten others make eleven for ten slots.
  for (int i = 0; i < 11; ++i) postMessage(main, msg::Command, i == 0 ? cmd::JointLife : cmd::CommutedValues, 0);
  // The commands are handled in the order posted, so once the refusal is up the ten before it have
  // been dealt with.
  ASSERT_TRUE(program.boxes().waitForCount(1, std::chrono::seconds(10)));
  EXPECT_EQ(program.boxes().shown()[0].title, kCvFullTitle);
  EXPECT_EQ(program.boxes().shown()[0].text, kCvFullText);
  const auto slots = onMain(program, [&] { return program.context().cvDialogs; });
  for (WindowHandle d : slots) EXPECT_NE(d, 0u);
  // Ten entries and not eleven: the refused command did not get as far as opening a dialog.
  EXPECT_EQ(onMain(program, [&] { return templates; }),
            (std::vector<std::uint16_t>{9215, 9202, 9202, 9202, 9202, 9202, 9202, 9202, 9202, 9202}));
  // Closing one frees its slot for the next.
  postMessage(main, msg::User, UC_CV_CLOSE, slots[3]);
  postMessage(main, msg::Command, cmd::SingleLife, 0);
  onMain(program, [] { MessageQueue::current()->processPending(); return 0; });
  const auto after = onMain(program, [&] { return program.context().cvDialogs; });
  EXPECT_NE(after[3], 0u);
  // Another handle in the same slot shows a new window there and not a leftover of the closed one.
  EXPECT_NE(after[3], slots[3]);
  EXPECT_FALSE(isWindow(slots[3]));
  // Still the one box from before, so the command after the close found room.
  EXPECT_EQ(program.boxes().count(), 1u);
  EXPECT_EQ(cvTemplateFor(0, 640), 9214);
  program.beginShutdown(0);
  ASSERT_EQ(program.finish().code, 0);
}

// Alt+I opens the connect time dialog with the focus on the chosen option's button, so the
// arrow keys choose another; the command again brings the same dialog forward.
TEST(DesktopMenus, ConnectTimeOpensWithTheFocusOnTheOptionAndExistsOnce) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  HeadlessProgram program(desktopIn(dir.path()));
  ASSERT_TRUE(program.startAndWaitRunning());
  const WindowHandle main = program.mainWindow();
  postMessage(main, msg::Command, cmd::ConnectTime, 0);
  onMain(program, [] { MessageQueue::current()->processPending(); return 0; });
  const WindowHandle d = onMain(program, [&] { return program.context().toolDialogs[3]; });
  ASSERT_NE(d, 0u);
  EXPECT_EQ(onMain(program, [&] { return focusWindow(); }), onMain(program, [&] { return dialogItem(d, 721); }));
  postMessage(main, msg::Command, cmd::ConnectTime, 0);
  onMain(program, [] { MessageQueue::current()->processPending(); return 0; });
  // An unchanged handle shows that the second command made no new dialog.
  EXPECT_EQ(onMain(program, [&] { return program.context().toolDialogs[3]; }), d);
  program.beginShutdown(0);
  ASSERT_EQ(program.finish().code, 0);
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

// Notes the panel numbers in the order they are shown and displays nothing.
struct RecordingViewer final : platform::HelpViewer {
  std::vector<std::uint16_t> shown;
  void show(platform::WindowHandle, const std::string&, const platform::HelpPanel& p,
            const platform::HelpLibrary&) override {
    shown.push_back(p.number);
  }
  void setCoverPage(platform::WindowHandle, int, int, int, int) override {}
  void closed(platform::WindowHandle) override {}
};

TEST(DesktopHelp, TheHelpMenuReachesTheProgramsHelpInstance) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  RecordingViewer viewer;
  platform::setHelpViewer(&viewer);
  HeadlessSetup s = desktopIn(dir.path());
  auto base = s.adjust;
  s.adjust = [&](ProgramOptions& o) {
    base(o);
    o.createHelp = true;
    o.helpLibrary = ORVELLO_SHIPPED_HLP;
  };
  HeadlessProgram program(std::move(s));
  ASSERT_TRUE(program.startAndWaitRunning());
  const WindowHandle main = program.mainWindow();
  for (std::uint16_t c : {cmd::GeneralHelp, cmd::HelpIndex, cmd::UsingHelp, cmd::KeysHelp})
    postMessage(main, msg::Command, c, cmdsrc::Menu);
  // The first parameter carries both the request code and the panel number, and 2702 must come out
  // again as the panel shown.
  postMessage(main, msg::User, makeParam(UC_ENTRY_HELP, 2702), 0);  // an entry dialog's Help
  // The second pass takes what the handlers of the first may have posted in their turn.
  onMain(program, [] {
    MessageQueue::current()->processPending();
    MessageQueue::current()->processPending();
    return 0;
  });
  EXPECT_EQ(onMain(program, [&] { return viewer.shown; }),
            (std::vector<std::uint16_t>{PANEL_GENERAL, kHelpIndexPanel, kUsingHelpPanel, PANEL_KEYS, 2702}));
  program.beginShutdown(0);
  ASSERT_EQ(program.finish().code, 0);
  // The viewer is a local object, so the global pointer to it is taken back before it goes, but
  // after the program that uses it has finished.
  platform::setHelpViewer(nullptr);
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

// Follows one profile key through three states: written by the test and used by the first start,
// replaced at that program's end, then deleted and left absent by a program that ends minimised.
TEST(DesktopFrame, TheSavedPositionPlacesTheFrameAndIsNotWrittenWhenMinimised) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  {
    std::error_code ec;
    // Opened in a block of its own so that the profile is closed before the program opens the same
    // file.
    auto ini = Profile::open(dir.path() / "PENSIRO.INI", ec);
    const auto rec = encodeWindowPos(Rect{10, 20, 600, 400}, false);
    ini->writeData("ORVELL", "POSNS", rec.data(), rec.size());
  }
  {
    HeadlessProgram program(desktopIn(dir.path()));
    ASSERT_TRUE(program.startAndWaitRunning());
    EXPECT_EQ(windowRect(program.mainWindow()), (Rect{10, 20, 600, 400}));
    EXPECT_TRUE(isWindowVisible(program.mainWindow()));
    EXPECT_NE(switchHandleOf(program.mainWindow()), 0u) << "a task list entry";
    // Moved to a place that differs from the seeded one, so the record read back can come only
    // from this run.
    setWindowRect(program.mainWindow(), Rect{30, 40, 500, 300});
    program.beginShutdown(0);
    ASSERT_EQ(program.finish().code, 0);
  }
  std::error_code ec;
  auto pos = Profile::open(dir.path() / "PENSIRO.INI", ec)->queryData("ORVELL", "POSNS");
  ASSERT_TRUE(pos);
  Rect r;
  // Starts as true so that the false expected below must have been written by the decoding.
  bool maximized = true;
  ASSERT_TRUE(decodeWindowPos(pos->data(), pos->size(), &r, &maximized));
  EXPECT_EQ(r, (Rect{30, 40, 500, 300}));
  EXPECT_FALSE(maximized);

  // Without the key the next start has to fall back on the default place, and a key found at the
  // end could only have been written by that run.
  Profile::open(dir.path() / "PENSIRO.INI", ec)->deleteKey("ORVELL", "POSNS");
  {
    HeadlessProgram program(desktopIn(dir.path()));
    ASSERT_TRUE(program.startAndWaitRunning());
    EXPECT_EQ(windowRect(program.mainWindow()), defaultFramePos(screenSize()));
    setWindowState(program.mainWindow(), WindowState::Minimized);
    program.beginShutdown(0);
    ASSERT_EQ(program.finish().code, 0);
  }
  EXPECT_FALSE(Profile::open(dir.path() / "PENSIRO.INI", ec)->querySize("ORVELL", "POSNS"));
}

}  // namespace
}  // namespace shell
