// The whole program headless: start-up, the five managers on their threads, the close
// handshake and the clean-up, and the start-up failures.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "datafile/posix_file.h"
#include "platform/services/user_profile.h"
#include "platform/services/prev_instance.h"
#include "shell/main_window_core.h"
#include "shell/testing/headless_program.h"
#include "shell_fixtures.h"

namespace shell {
namespace {

using namespace platform;
using testing::HeadlessProgram;
using testing::HeadlessSetup;
using testing::TempDir;

TEST(Program, StartsEveryManagerAndShutsDownInOrderLeavingNoPoolBlock) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  HeadlessProgram program(testing::setupIn(dir.path()));
  ASSERT_TRUE(program.startAndWaitRunning());
  // Indexed by the numeric value of Manager, so entry i must stay the window id of
  // static_cast<Manager>(i). Reordering the enum or this table breaks the pairing, and
  // kManagerCount may not exceed the five entries here.
  static constexpr std::uint16_t ids[] = {1001, 1003, 1004, 1005, 1006};
  for (int i = 0; i < kManagerCount; ++i) {
    const WindowHandle w = program.manager(static_cast<Manager>(i));
    ASSERT_NE(w, 0u);
    EXPECT_EQ(windowId(w), ids[i]);
    EXPECT_EQ(program.countOf(ShellEvent::ManagerRegistered, ids[i]), 1u);
  }
  EXPECT_EQ(className(program.manager(Manager::Calc)), "Calc Manager");
  EXPECT_EQ(parentOf(program.manager(Manager::Print)), kDesktop);
  EXPECT_FALSE(isWindowVisible(program.manager(Manager::Print)));
  EXPECT_EQ(parentOf(program.manager(Manager::Disk)), kObjectRoot);

  program.beginShutdown(5);
  // finish() hands back what the program ended with. The 5 given to beginShutdown has to come out
  // again as carriedValue, which shows that the value survives the whole handshake.
  const ProgramResult r = program.finish();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.carriedValue, 5u);
  EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << r.poolAtEnd.blocks.size() << " blocks left";
  EXPECT_EQ(program.countOf(ShellEvent::SyncAnswered), 5u);
  EXPECT_EQ(program.boxes().count(), 0u);
  // The handles are looked up again after the program has ended, so this checks that the windows
  // were destroyed, not merely hidden.
  for (int i = 0; i < kManagerCount; ++i) EXPECT_FALSE(isWindow(program.manager(static_cast<Manager>(i))));
}

TEST(Program, TheDataFileIsOursToWriteWhileOthersMayReadIt) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  const std::string path = (dir.path() / "PENSIRO.DAT").string();
  HeadlessProgram program(testing::setupIn(dir.path()));
  ASSERT_TRUE(program.startAndWaitRunning());
  std::string why;
  // Tried while the program is running and holds the file. The same open succeeds at the end of
  // the test, so the refusal comes from the program's hold and not from the path or its
  // permissions.
  EXPECT_FALSE(datafile::PosixFile::open(path, datafile::OpenMode::ReadWrite, &why)) << "a second writer";
  EXPECT_TRUE(datafile::PosixFile::open(path, datafile::OpenMode::ReadOnly, &why)) << why;
  program.beginShutdown(0);
  ASSERT_EQ(program.finish().code, 0);
  EXPECT_TRUE(datafile::PosixFile::open(path, datafile::OpenMode::ReadWrite, &why)) << "closed at the end: " << why;
}

TEST(Program, AShutdownDuringStartUpStillEndsEveryManager) {
  // start() is not followed by a wait, so the shutdown can land at a different point of the
  // start-up in each round. The round number doubles as the carried value, so 0 to 9 are all
  // checked on the way out.
  for (int round = 0; round < 10; ++round) {
    TempDir dir;
    testing::installShippedDataFile(dir.path());
    HeadlessProgram program(testing::setupIn(dir.path()));
    program.start();
    program.beginShutdown(round);  // the Packet Manager may still be starting the others
    const ProgramResult r = program.finish();
    ASSERT_EQ(r.code, 0) << round;
    EXPECT_EQ(r.carriedValue, std::uint32_t(round));
    EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << round << ": " << r.poolAtEnd.blocks.size() << " blocks left";
  }
}

TEST(Program, AManagerLoopOutlivesTheSystemQuitMessage) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  HeadlessProgram program(testing::setupIn(dir.path()));
  ASSERT_TRUE(program.startAndWaitRunning());
  for (Manager m : {Manager::Valuation, Manager::Calc, Manager::Packet}) {
    // Quit is posted and then settle() needs an answer from the same manager. A loop that ended on
    // the quit message would never give one. The ordinary shutdown afterwards must still work.
    ASSERT_TRUE(postMessage(program.manager(m), msg::Quit, 0, 0));
    EXPECT_TRUE(program.settle(m)) << "the manager stopped answering";
  }
  program.beginShutdown(0);
  EXPECT_EQ(program.finish().code, 0);
}

TEST(Program, AMissingDataFileEndsTheProgramWithItsBoxAndNoManager) {
  TempDir dir;  // no PENSIRO.DAT
  HeadlessProgram program(testing::setupIn(dir.path()));
  // Uses start() rather than startAndWaitRunning(), because this program never reaches its running
  // state. No beginShutdown is needed either: finish() returns because the start-up ends by
  // itself.
  program.start();
  const ProgramResult r = program.finish();
  // A missing data file is reported by the box alone. The exit code stays 0, unlike a second copy
  // or a failed pool, which give 1.
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.carriedValue, 0u);
  EXPECT_TRUE(r.poolAtEnd.blocks.empty());
  EXPECT_EQ(program.countOf(ShellEvent::DataMissing), 1u);
  EXPECT_EQ(program.countOf(ShellEvent::ManagerRegistered), 0u);
  EXPECT_EQ(program.countOf(ShellEvent::HandshakeStarted), 0u);
  EXPECT_EQ(program.countOf(ShellEvent::DataLoaded), 0u);
  const auto boxes = program.boxes().shown();
  // Must be an ASSERT, since the next lines index boxes[0].
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Unable to open PENSIRO.DAT");
  EXPECT_EQ(boxes[0].text, kDataMissingText);
}

TEST(Program, TheSystemShutdownStopsInOrderAndIsThenResumed) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  int resumed = 0;
  HeadlessSetup setup = testing::setupIn(dir.path());
  setup.resumeSystemShutdown = [&] { ++resumed; };
  HeadlessProgram program(setup);
  ASSERT_TRUE(program.startAndWaitRunning());
  // The session's end: a quit message for no window, posted on the main thread.
  runOnWindowThread(program.mainWindow(), [] { return MResult(postMessage(0, msg::Quit, 0, 1)); });
  // Nothing here calls beginShutdown; the posted quit alone has to set off the handshake. It ends
  // with carried value 1 and one resume, where the user's quit in the next test ends with 0 and
  // none.
  const ProgramResult r = program.finish();
  EXPECT_EQ(r.carriedValue, 1u);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(program.countOf(ShellEvent::SyncAnswered), 5u);
  EXPECT_TRUE(r.poolAtEnd.blocks.empty());
}

TEST(Program, TheUsersQuitShutsDownWithoutResumingAnything) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  int resumed = 0;
  HeadlessSetup setup = testing::setupIn(dir.path());
  setup.resumeSystemShutdown = [&] { ++resumed; };
  HeadlessProgram program(setup);
  ASSERT_TRUE(program.startAndWaitRunning());
  const WindowHandle main = program.mainWindow();
  // Differs from the session's quit in its target and last parameter: it goes to the main window
  // and names that window, instead of going to no window with a 1.
  postMessage(main, msg::Quit, 0, main);  // the user closed the main window
  EXPECT_EQ(program.finish().carriedValue, 0u);
  EXPECT_EQ(resumed, 0);
}

TEST(Program, TheShutdownStopsABackgroundThreadThatSendsToTheMainWindowAsItEnds) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  HeadlessProgram program(testing::setupIn(dir.path()));
  ASSERT_TRUE(program.startAndWaitRunning());
  const WindowHandle main = program.mainWindow();
  // Atomic because the background thread writes them while the test thread reads them.
  std::atomic<bool> said{false}, registered{false};
  const ThreadId id = startThread([&] {
    StopFlag stop = makeStopFlag();
    sendMessage(main, UM_THREAD_STARTED, currentThreadId(), mpFromPtr("Marking Files as being Backed Up"));
    // Passes the address of a local, which stays valid because the thread does not leave this
    // function until the flag has been set and its last message answered.
    sendMessage(main, UM_THREAD_STOPFLAG, currentThreadId(), mpFromPtr(&stop));
    // Set only after both sends have returned, so the main window already knows the thread's name
    // and its stop flag when the test begins the shutdown.
    registered = true;
    while (stop->load() == 0) std::this_thread::yield();
    // A last word to the main window while it waits for this thread to end.
    said = sendMessage(main, msg::User + 0x0777, 0, 0) == 0;
  });
  // Bounds the wait, so a registration that never happens fails the ASSERT below instead of
  // hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!registered.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(registered.load());
  // Queued before the shutdown starts, because the question is asked during it and the answer must
  // already be there.
  program.boxes().pushAnswer(1);  // Yes: terminate it
  program.beginShutdown(0);
  const ProgramResult r = program.finish();
  EXPECT_EQ(r.code, 0);
  // True only if the last send returned 0, so the main window has to keep answering messages while
  // it waits for the thread. If it simply blocked, the two would wait for each other.
  EXPECT_TRUE(said.load());
  EXPECT_FALSE(threadRunning(id));
  ASSERT_EQ(program.boxes().count(), 1u);
  EXPECT_EQ(program.boxes().shown()[0].text,
            "Thread: 'Marking Files as being Backed Up' is still running!\n\nDo you want to terminate it?");
  EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << "the thread's name is freed";
}

// Stand-ins for a tool dialog and a commuted value dialog on the main thread: they count
// the commands they get.
std::vector<std::uint16_t>* commandsSeen = nullptr;  // written on the main thread only
MResult StandInProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Command) {
    // Packs window and command into one number: the window's word 0 times 10000, plus the command
    // id. Window 2 getting 1105 gives 21105. Ids must stay below 10000 and the window number small
    // enough for 16 bits.
    commandsSeen->push_back(std::uint16_t(windowWord(w, 0) * 10000 + lowWord(mp1)));
    return 0;
  }
  return defaultWindowProc(w, m, mp1, mp2);
}

TEST(Program, QuitForADialogCancelsItAndTheShutdownClosesTheDialogs) {
  TempDir dir;
  testing::installShippedDataFile(dir.path());
  std::vector<std::uint16_t> commands;
  // Set before the program starts, since StandInProc uses the pointer without checking it.
  commandsSeen = &commands;
  WindowHandle tool = 0, cv = 0;
  HeadlessSetup setup = testing::setupIn(dir.path());
  setup.onRunning = [&](AppContext& ctx) {
    registerClass("Dialog stand-in", StandInProc, 0, 1);
    WindowSpec spec;
    spec.className = "Dialog stand-in";
    tool = createWindow(spec);
    // Numbers the window 1 so that its commands can be told apart from those of cv, which is 2.
    // Both are numbered before they go into the context, where the shutdown finds them.
    setWindowWord(tool, 0, 1);
    cv = createWindow(spec);
    setWindowWord(cv, 0, 2);
    ctx.toolDialogs[3] = tool;  // the connect-time dialog: closed with OK
    ctx.cvDialogs[4] = cv;
  };
  HeadlessProgram program(setup);
  ASSERT_TRUE(program.startAndWaitRunning());
  // Each quit names the dialog itself as its last parameter, as the user's quit names the main
  // window. That must cancel just the dialog.
  postMessage(tool, msg::Quit, 0, tool);
  postMessage(cv, msg::Quit, 0, cv);
  // The Valuation Manager's answer reaches the main window after both quits.
  ASSERT_TRUE(program.settle(Manager::Valuation));
  EXPECT_EQ(program.countOf(ShellEvent::HandshakeStarted), 0u) << "a dialog's quit is not the program's";

  program.beginShutdown(0);
  const ProgramResult r = program.finish();
  EXPECT_EQ(r.code, 0);
  // tool: Cancel for its quit, then OK at the shutdown; cv: Cancel, then 1105.
  EXPECT_EQ(commands, (std::vector<std::uint16_t>{10002, 20002, 10001, 21105}));
  EXPECT_FALSE(isWindow(tool));
  EXPECT_FALSE(isWindow(cv));
  // Cleared only after finish(), when no more commands can arrive, because the vector dies with
  // this test.
  commandsSeen = nullptr;
}

// Start-up failures, with the program run on this thread.
ProgramOptions quickOptions(const std::filesystem::path& dir, RecordedBoxes& boxes, Profile* user) {
  ProgramOptions o;
  o.programPath = dir / "pensiro";
  o.profilePath = dir / "PENSIRO.INI";
  o.userProfile = user;
  // Kept as a pointer, so the caller's boxes must outlive runProgram. The same goes for the user
  // profile.
  o.boxes = &boxes;
  // The process id keeps test processes running at the same time from taking each other for a
  // second copy.
  o.instanceClass = "ORV/2 start " + std::to_string(getpid());
  o.changeDirectory = false;
  o.startManagers = false;
  // Ends the message loop as soon as it is running, so that runProgram returns. A test that
  // replaces this hook has to post UM_QUIT_LOOP itself.
  o.onRunning = [](AppContext& ctx) { postMessage(ctx.hwndMain, UM_QUIT_LOOP, ctx.hwndMain, 0); };
  return o;
}

TEST(Program, ASecondCopyIsRefused) {
  TempDir dir;
  RecordedBoxes boxes;
  ProgramOptions o = quickOptions(dir.path(), boxes, nullptr);
  std::error_code ec;
  // Takes the registration under the very class name the program will use, which makes this test
  // the first copy. It is held until reset() below.
  auto first = InstanceRegistration::acquire(o.instanceClass, ec);
  ASSERT_TRUE(first) << ec.message();
  EXPECT_EQ(runProgram(o).code, 1);
  const auto shown = boxes.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Unable to Start Application");
  EXPECT_EQ(shown[0].text, "A version of Orvello is already running!");
  EXPECT_EQ(shown[0].owner, kDesktop);
  first.reset();
  EXPECT_EQ(runProgram(o).code, 0) << "runs once the other copy has gone";
}

TEST(Program, APoolThatCannotBeReservedStopsTheStart) {
  TempDir dir;
  RecordedBoxes boxes;
  ProgramOptions o = quickOptions(dir.path(), boxes, nullptr);
  o.poolHeapBytes = o.poolReserveBytes * 2;  // a heap that cannot fit
  EXPECT_EQ(runProgram(o).code, 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "The Main Program has not been able to create a shared memory pool!");
}

TEST(Program, HandsOneClockToTheContext) {
  TempDir dir;
  RecordedBoxes boxes;
  ProgramOptions o = quickOptions(dir.path(), boxes, nullptr);
  const FixedClock fixed({2001, 7, 4, 9, 0, 0, 0, 3});
  const Clock* seen = nullptr;
  o.clock = &fixed;
  o.onRunning = [&](AppContext& ctx) {
    seen = ctx.clock;
    postMessage(ctx.hwndMain, UM_QUIT_LOOP, ctx.hwndMain, 0);
  };
  ASSERT_EQ(runProgram(o).code, 0);
  // Compares addresses: the context must hold the caller's clock itself, not a copy or another
  // clock with the same time.
  EXPECT_EQ(seen, &fixed);

  ::setenv("PENSIRO_TODAY", "2010-05-17", 1);  // this test runs in a process of its own
  o.clock = nullptr;
  PackedDate today = 0;
  o.onRunning = [&](AppContext& ctx) {
    // Read inside the hook, while the program's own clock is certain to exist. Without a clock the
    // result is 0, which fails the comparison below instead of crashing.
    today = ctx.clock ? ctx.clock->today() : 0;
    postMessage(ctx.hwndMain, UM_QUIT_LOOP, ctx.hwndMain, 0);
  };
  ASSERT_EQ(runProgram(o).code, 0);
  // Year in the upper 16 bits, then month and day in a byte each: 0x07DA is 2010, 0x05 is May and
  // 0x11 is 17.
  EXPECT_EQ(today, 0x07DA0511u) << "its own clock honours the override";
  ::unsetenv("PENSIRO_TODAY");
}

TEST(Program, MissingProfileKeysGetDefaultsAndExistingOnesStay) {
  struct Case {
    const char* iDate;  // the user's date order, or none
    char expected;
  };
  // Only "0" gives 'M'. "1", "2" and a profile with no iDate at all give 'D'.
  for (const Case c : {Case{"0", 'M'}, Case{"1", 'D'}, Case{"2", 'D'}, Case{nullptr, 'D'}}) {
    TempDir dir;
    RecordedBoxes boxes;
    std::error_code ec;
    auto user = Profile::open(dir.path() / "user.ini", ec);
    if (c.iDate) user->writeString(kNationalApp, "iDate", c.iDate);
    ASSERT_EQ(runProgram(quickOptions(dir.path(), boxes, user.get())).code, 0);
    // Opened after the run to read what the program itself wrote; the test put nothing in this
    // file.
    auto ini = Profile::open(dir.path() / "PENSIRO.INI", ec);
    EXPECT_EQ(ini->queryData("ORVELL", "DatePref"), (Bytes{std::uint8_t(c.expected)})) << (c.iDate ? c.iDate : "-");
    EXPECT_EQ(ini->queryData("ORVELL", "ProvState"), (Bytes{1, 8}));
  }
  TempDir dir;
  RecordedBoxes boxes;
  std::error_code ec;
  {
    // The inner scope lets go of this profile before the program opens the same file.
    auto ini = Profile::open(dir.path() / "PENSIRO.INI", ec);
    // Chosen to disagree with what would be derived: the user's iDate of "1" below leads to 'D',
    // so an overwritten key would show. For the same reason {2, 3} differs from the default {1,
    // 8}.
    ini->writeString("ORVELL", "DatePref", "M");
    const std::uint8_t ps[2] = {2, 3};
    ini->writeData("ORVELL", "ProvState", ps, 2);
  }
  auto user = Profile::open(dir.path() / "user.ini", ec);
  user->writeString(kNationalApp, "iDate", "1");
  ASSERT_EQ(runProgram(quickOptions(dir.path(), boxes, user.get())).code, 0);
  auto ini = Profile::open(dir.path() / "PENSIRO.INI", ec);
  EXPECT_EQ(ini->queryData("ORVELL", "DatePref"), (Bytes{'M'}));
  EXPECT_EQ(ini->queryData("ORVELL", "ProvState"), (Bytes{2, 3}));
}

}  // namespace
}  // namespace shell
