// pensiro: the desktop program. The Qt view on the main thread, the program's own main
// window, boxes and help viewer; the end of the desktop session (SIGTERM, SIGHUP, the
// session manager) stops the program in order, as a system shutdown does.
#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "gui/desktop_look.h"
#include "gui/help_viewer.h"
#include "gui/qt_view.h"
#include "platform/help.h"
#include "platform/message_queue.h"
#include "shell/dialog_boxes.h"
#include "shell/main_program.h"
#include "shell/main_window.h"

namespace {

int gSignalPipe[2] = {-1, -1};

void onSignal(int) {
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &c, 1);
}

// What lives as long as the view: the view and the session's end watchers.
struct Desktop {
  std::unique_ptr<gui::QtView> view;
  std::unique_ptr<QSocketNotifier> signalWatch;
  QMetaObject::Connection session;
  ~Desktop() { QObject::disconnect(session); }
};

// The system's shutdown as the program knows it: a quit message for no window.
void postSystemQuit(platform::MessageQueue& queue) { queue.post(platform::msg::Quit, 0, 1); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("Orvello");
  app.setQuitOnLastWindowClosed(false);  // the program ends through its own shutdown

  if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);

  shell::DialogBoxes boxes;
  gui::QtHelpViewer helpViewer;
  platform::setHelpViewer(&helpViewer);

  shell::ProgramOptions options;
  options.boxes = &boxes;
  options.mainWindowProc = shell::MainWindowProc;
  options.startManagers = false;  // the main window's first paint starts them
  options.resumeSystemShutdown = [] {};  // the session goes on ending once we are done
  options.attachView = [&app](platform::MessageQueue& queue) -> std::shared_ptr<void> {
    auto d = std::make_shared<Desktop>();
    d->view = std::make_unique<gui::QtView>(queue);
    gui::installDesktopLook(*d->view);
    d->signalWatch = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(d->signalWatch.get(), &QSocketNotifier::activated, [&queue] {
      char buf[16];
      while (::read(gSignalPipe[0], buf, sizeof buf) > 0) {
      }
      postSystemQuit(queue);
    });
    d->session = QObject::connect(&app, &QGuiApplication::commitDataRequest, [&queue](QSessionManager& sm) {
      sm.release();
      postSystemQuit(queue);
    });
    return d;
  };

  const shell::ProgramResult r = shell::runProgram(options);
  platform::setHelpViewer(nullptr);
  return r.code;
}
