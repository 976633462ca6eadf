// orvello-example-qt: the example dialog in the Qt view. With no arguments it waits for the
// user; with actions (as orvello-example takes them) it performs them through the platform's
// input path and prints the same report. --screenshot FILE saves the dialog as shown.
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/qt_view.h"
#include "platform/message_queue.h"
#include "tools/platform_example/example_dialog.h"
#include "tools/platform_example/example_script.h"

using namespace platform;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<std::string> actions;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) screenshot = argv[++i];
    else actions.emplace_back(argv[i]);
  }
  example::setScript(actions);
  MessageQueue queue(960);
  gui::QtView view(queue);
  example::ExampleData data;
  WindowHandle dlg = loadDialog(kDesktop, 0, example::scriptedDialogProc, example::exampleTemplate(), &data);
  if (!screenshot.empty()) {
    QWidget* w = view.widgetOf(dlg);
    w->show();
    QApplication::processEvents();
    w->grab().save(QString::fromStdString(screenshot));
  }
  MResult code = processDialog(dlg);
  destroyWindow(dlg);
  std::fputs(example::report(code, data).c_str(), stdout);
  return code == kDidOk ? 0 : 1;
}
