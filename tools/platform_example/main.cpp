// orvello-example: the example dialog run headless. Each argument is one user action:
//   type:TEXT  key:Tab|Enter|Escape|Delete|Backspace|Left|Right|Home|End|Up|Down|F1..F12
//   choose:N   click:ID   focus:ID
// The actions run inside the dialog's modal loop; the program prints what the dialog ended
// with and its record.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "tools/platform_example/example_dialog.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

std::vector<std::string> actions;
constexpr MsgId kRunScript = msg::User + 1;

bool runAction(WindowHandle dlg, const std::string& a) {
  auto colon = a.find(':');
  if (colon == std::string::npos) return false;
  std::string verb = a.substr(0, colon), arg = a.substr(colon + 1);
  static const std::map<std::string, pt::Key> keys = {
      {"Tab", pt::Key::Tab},     {"Backtab", pt::Key::Backtab}, {"Enter", pt::Key::Enter},
      {"Escape", pt::Key::Escape}, {"Delete", pt::Key::Delete}, {"Backspace", pt::Key::Backspace},
      {"Left", pt::Key::Left},   {"Right", pt::Key::Right},     {"Home", pt::Key::Home},
      {"End", pt::Key::End},     {"Up", pt::Key::Up},           {"Down", pt::Key::Down},
      {"F1", pt::Key::F1},       {"F3", pt::Key::F3},           {"F10", pt::Key::F10}};
  if (verb == "type") return pt::typeText(arg), true;
  if (verb == "key") {
    auto it = keys.find(arg);
    if (it == keys.end()) return false;
    pt::pressKey(it->second);
    return true;
  }
  if (verb == "choose") return pt::chooseItem(dlg, example::kFrequencyList, std::strtoul(arg.c_str(), nullptr, 10));
  if (verb == "click") return pt::click(dlg, static_cast<std::uint16_t>(std::strtoul(arg.c_str(), nullptr, 10)));
  if (verb == "focus") return pt::focus(dlg, static_cast<std::uint16_t>(std::strtoul(arg.c_str(), nullptr, 10)));
  return false;
}

// Runs the script once the dialog's loop is running, then lets it go on.
MResult scriptedProc(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    MResult r = example::exampleDialogProc(dlg, m, mp1, mp2);
    postMessage(dlg, kRunScript);
    return r;
  }
  if (m == kRunScript) {
    for (const auto& a : actions) {
      if (!isWindow(dlg) || isDialogDismissed(dlg)) break;
      if (!runAction(dlg, a)) std::fprintf(stderr, "orvello-example: cannot do \"%s\"\n", a.c_str());
    }
    if (isWindow(dlg) && !isDialogDismissed(dlg)) dismissDialog(dlg, kDidCancel);
    return 0;
  }
  return example::exampleDialogProc(dlg, m, mp1, mp2);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) actions.emplace_back(argv[i]);
  MessageQueue queue(64);
  example::ExampleData data;
  MResult code = dialogBox(kDesktop, 0, scriptedProc, example::exampleTemplate(), &data);
  std::printf("code=%lu count=%s frequency=%s note=%s\n", static_cast<unsigned long>(code),
              data.count.c_str(), example::kFrequencies[data.frequency], data.note.c_str());
  std::printf("result=%s\n", example::resultText(data.count, data.frequency).c_str());
  return code == kDidOk ? 0 : 1;
}
