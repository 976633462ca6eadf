// pensiro-install: the installer's dialog in the Qt view. It installs the program files
// found beside it (see install/README.md).
#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "gui/qt_view.h"
#include "install/app_data.h"
#include "install/install.h"
#include "install/install_dialog.h"
#include "platform/message_queue.h"
#include "platform/services/beep.h"
#include "platform/window_list.h"
#ifdef ORVELLO_INSTALL_HELP
#include "gui/help_viewer.h"
#include "platform/help.h"
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("Orvello Installer");
  std::error_code ec;
  // Kept because the program moves to the source directory below. If it can't be read it stays
  // empty, and the return at the end is skipped.
  const std::filesystem::path startedIn = std::filesystem::current_path(ec);

  // Declared before the view, which registers itself with the queue and unregisters in its
  // destructor, so the queue must go last.
  platform::MessageQueue queue(install::kQueueSize);
  gui::QtView view(queue);
  install::APPDATA data;
  data.setup = install::systemSetup();
  data.setup.report = [](const std::string& line) {  // for a terminal, and for scripts
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  };
  std::filesystem::current_path(data.setup.sourceDir, ec);  // the source files are found there

  // The dialog gets a pointer to data, which lives until main returns, after the window is
  // destroyed.
  platform::WindowHandle dlg =
      platform::loadDialog(platform::kDesktop, platform::kDesktop, install::InstallProc, install::installTemplate(), &data);
  if (!dlg) return 1;
  platform::SwitchHandle entry = platform::addSwitchEntry(dlg, install::kSwitchTitle);
#ifdef ORVELLO_INSTALL_HELP
  // INSTALL.HLP beside the installer; without it the installer runs without help.
  gui::QtHelpViewer viewer;
  platform::setHelpViewer(&viewer);
  platform::HelpInit init;
  init.library = data.setup.sourceDir / install::kHelpLibrary;
  init.windowTitle = install::kHelpTitle;
  platform::HelpSubtable sub;
  sub.windowId = install::kInstallDialog;
  sub.extendedPanel = install::kExtendedHelpPanel;
  for (const install::HelpItem& h : install::kHelpItems) sub.items.emplace_back(h.control, h.panel);
  init.table.push_back(sub);
  std::string why;
  platform::WindowHandle help = platform::createHelpInstance(init, &why);
  if (!help) {
    // The installation goes on without help: the two callbacks below are then not set here.
    platform::beep(500, 5000);
  } else {
    platform::associateHelpInstance(help, dlg);
    platform::ScreenSize s = platform::screenSize();
    // Nine tenths of the screen, centred: on 1000 by 800 it is 900 by 720 at 50, 40.
    platform::Rect cover{(s.cx - s.cx * 9 / 10) / 2, (s.cy - s.cy * 9 / 10) / 2, s.cx * 9 / 10, s.cy * 9 / 10};
    // Sent, not posted, because cover is a local that is gone after this block.
    platform::sendMessage(help, platform::hm::SetCoverPage, platform::mpFromPtr(&cover));
    data.setup.showHelp = [help](std::uint16_t panel) { platform::postMessage(help, platform::hm::DisplayHelp, panel); };
    data.setup.contextHelp = [help](platform::WindowHandle focus) {
      platform::postMessage(help, platform::hm::ContextHelp, focus);
    };
  }
#endif
  platform::processDialog(dlg);
  platform::removeSwitchEntry(entry);
#ifdef ORVELLO_INSTALL_HELP
  // Taken down in reverse order: help leaves the dialog and is destroyed, then the viewer is unset
  // while it still exists, and the dialog goes last.
  if (help) {
    platform::associateHelpInstance(0, dlg);
    platform::destroyHelpInstance(help);
  }
  platform::setHelpViewer(nullptr);
#endif
  platform::destroyWindow(dlg);
  if (!startedIn.empty()) std::filesystem::current_path(startedIn, ec);
  return 0;
}
