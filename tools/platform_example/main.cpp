// orvello-example: the example dialog run headless. Each argument is one user action:
//   type:TEXT  key:Tab|Enter|Escape|Delete|Backspace|Left|Right|Home|End|Up|Down|F1|F3|F10
//   choose:N   click:ID   focus:ID
// The actions run inside the dialog's modal loop; the program prints the dismissal code and
// the dialog's record. With no actions the dialog is cancelled at once (there is no user).
#include <cstdio>

#include "platform/message_queue.h"
#include "tools/platform_example/example_dialog.h"
#include "tools/platform_example/example_script.h"

using namespace platform;

int main(int argc, char** argv) {
  std::vector<std::string> actions(argv + 1, argv + argc);
  bool none = actions.empty();
  example::setScript(std::move(actions));
  MessageQueue queue(64);
  example::ExampleData data;
  WindowHandle dlg = loadDialog(kDesktop, 0, example::scriptedDialogProc, example::exampleTemplate(), &data);
  if (none) dismissDialog(dlg, kDidCancel);
  MResult code = processDialog(dlg);
  destroyWindow(dlg);
  std::fputs(example::report(code, data).c_str(), stdout);
  return code == kDidOk ? 0 : 1;
}
