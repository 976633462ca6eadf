// The desktop program in the Qt view (offscreen): every manager thread has ended before the
// view goes, and the help viewer shows the panel asked for.
#include <gtest/gtest.h>

#include <QTextBrowser>
#include <fstream>
#include <unistd.h>

#include "gui/desktop_look.h"
#include "gui/help_viewer.h"
#include "gui/qt_view.h"
#include "platform/help.h"
#include "platform/services/threads.h"
#include "platform/window.h"
#include "shell/main_program.h"
#include "shell/main_window.h"

namespace {

using namespace platform;

// mkdtemp writes the final name over the X's, so it needs a string it may change. The tests
// declare their Dir first, so the directory is deleted after the other locals have gone.
struct Dir {
  Dir() {
    std::string t = (std::filesystem::temp_directory_path() / "orv-desktop-XXXXXX").string();
    path = ::mkdtemp(t.data());
  }
  ~Dir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// Kept alive by the program as its view; notes at its end which managers still ran.
struct Probe {
  std::unique_ptr<gui::QtView> view;
  shell::AppContext* ctx = nullptr;
  std::vector<bool>* stillRunning = nullptr;
  ~Probe() {
    // Without a context, because the program never got as far as onRunning, nothing is noted; the
    // size check in the test then fails.
    for (int i = 0; ctx && i < shell::kManagerCount; ++i) {
      const ThreadId id = ctx->managerThreads[i];
      stillRunning->push_back(id && threadRunning(id));
    }
    // Only now may the view go: the loop above has to record the threads as they were while it
    // still existed.
    view.reset();
  }
};

// The callbacks run the program through one life: attachView hands over the probe, onRunning gives
// it the context, and the DataLoaded event posts the shutdown. Dropping the probe fills
// stillRunning, which is checked after runProgram returns.
TEST(DesktopProgram, EveryManagerHasEndedBeforeTheViewGoes) {
  Dir dir;
  std::filesystem::copy_file(ORVELLO_SHIPPED_DAT, dir.path / "PENSIRO.DAT");
  std::error_code ec;
  auto user = Profile::open(dir.path / "user.ini", ec);
  shell::RecordedBoxes boxes;
  shell::ProgramOptions o;
  o.programPath = dir.path / "pensiro";
  o.profilePath = dir.path / "PENSIRO.INI";
  o.userProfile = user.get();
  o.boxes = &boxes;
  o.mainWindowProc = shell::MainWindowProc;
  o.startupScreenMs = 20;
  // The process number keeps two runs of this test at the same time from sharing an instance
  // class.
  o.instanceClass = "ORV/2 view test " + std::to_string(::getpid());
  o.changeDirectory = false;
  o.createHelp = false;
  Probe* probe = nullptr;  // the program holds it
  std::vector<bool> stillRunning;
  bool shown = false;
  // A shared_ptr<void> made from a shared_ptr<Probe> still runs ~Probe when the last reference
  // goes. The raw `probe` does not keep the object alive, so it is of no use after runProgram.
  o.attachView = [&](MessageQueue& q) -> std::shared_ptr<void> {
    auto held = std::make_shared<Probe>();
    held->view = std::make_unique<gui::QtView>(q);
    gui::installDesktopLook(*held->view);
    held->stillRunning = &stillRunning;
    probe = held.get();
    return held;
  };
  o.onRunning = [&](shell::AppContext& ctx) {
    probe->ctx = &ctx;
    QWidget* w = probe->view->widgetOf(ctx.hwndMain);
    shown = w && w->isVisible();
  };
  shell::AppContext* running = nullptr;
  o.observer = [&](shell::ShellEvent e, std::uintptr_t) {
    if (e == shell::ShellEvent::DataLoaded && probe && probe->ctx) {
      running = probe->ctx;
      // Posted, not sent, so the shutdown starts from the window's queue and not inside this
      // observer call.
      postMessage(running->hwndMain, UM_BEGIN_SHUTDOWN, 0, 0);
    }
  };
  const shell::ProgramResult r = shell::runProgram(o);
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(shown) << "the main window has its widget";
  EXPECT_NE(running, nullptr) << "the data was loaded";
  // Must stop the test on a mismatch, since the loop below indexes one entry for each manager.
  ASSERT_EQ(stillRunning.size(), std::size_t(shell::kManagerCount));
  for (int i = 0; i < shell::kManagerCount; ++i) EXPECT_FALSE(stillRunning[i]) << "manager " << i;
  EXPECT_TRUE(r.poolAtEnd.blocks.empty());
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(DesktopHelp, TheViewerShowsTheAskedPanelWithItsLinks) {
  Dir dir;
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the help instance reads it.
  std::ofstream(dir.path / "t.hlp") << ":panel 5 Fifth\nThe fifth panel.\n:see 6\n:panel 6 Sixth\nSix.\n";
  MessageQueue q(100);
  gui::QtHelpViewer viewer;
  setHelpViewer(&viewer);
  std::string why;
  const WindowHandle help = createHelpInstance(HelpInit{dir.path / "t.hlp", "Test Help", {}}, &why);
  ASSERT_NE(help, 0u) << why;
  sendMessage(help, hm::DisplayHelp, 5);
  QWidget* w = viewer.windowOf(help);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Test Help");
  auto* text = w->findChild<QTextBrowser*>();
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->toPlainText().contains("The fifth panel."));
  // The link target produced by ":see 6" is in the markup only, so the plain text would not show
  // it.
  EXPECT_TRUE(text->toHtml().contains("panel:6"));
  w->grab().save(QString(ORVELLO_ARTEFACTS) + "/help-viewer.png");
  destroyHelpInstance(help);
  // Asks the viewer again instead of using `w`, which may point to a deleted widget by now.
  EXPECT_EQ(viewer.windowOf(help), nullptr);
  setHelpViewer(nullptr);
}

}  // namespace
