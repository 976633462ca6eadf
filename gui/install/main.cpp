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
#include "platform/window_list.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("Orvello Installer");
  std::error_code ec;
  const std::filesystem::path startedIn = std::filesystem::current_path(ec);

  platform::MessageQueue queue(install::kQueueSize);
  gui::QtView view(queue);
  install::APPDATA data;
  data.setup = install::systemSetup();
  data.setup.report = [](const std::string& line) {  // for a terminal, and for scripts
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  };
  std::filesystem::current_path(data.setup.sourceDir, ec);  // the source files are found there

  platform::WindowHandle dlg =
      platform::loadDialog(platform::kDesktop, platform::kDesktop, install::InstallProc, install::installTemplate(), &data);
  if (!dlg) return 1;
  platform::SwitchHandle entry = platform::addSwitchEntry(dlg, install::kSwitchTitle);
  platform::processDialog(dlg);
  platform::removeSwitchEntry(entry);
  platform::destroyWindow(dlg);
  if (!startedIn.empty()) std::filesystem::current_path(startedIn, ec);
  return 0;
}
