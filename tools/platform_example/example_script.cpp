/*
 * Plays a list of user actions, given as words, against the example dialog. setScript stores the
 * list; the dialog procedure posts itself a private message at init and, when it arrives, performs
 * the actions in order, so they run from the dialog's own message loop. The list has to be stored
 * before the dialog is loaded, because an empty list at init posts nothing.
 */
#include "tools/platform_example/example_script.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "tools/platform_example/example_dialog.h"

namespace example {
using namespace platform;
namespace pt = platform::testing;

namespace {
std::vector<std::string> script;
constexpr MsgId kRunScript = msg::User + 1;
}  // namespace

void setScript(std::vector<std::string> actions) { script = std::move(actions); }

bool runAction(WindowHandle dlg, const std::string& a) {
  // Only the first colon separates, so type:a:b types a:b.
  auto colon = a.find(':');
  if (colon == std::string::npos) return false;
  std::string verb = a.substr(0, colon), arg = a.substr(colon + 1);
  static const std::map<std::string, pt::Key> keys = {
      {"Tab", pt::Key::Tab},       {"Backtab", pt::Key::Backtab}, {"Enter", pt::Key::Enter},
      {"Escape", pt::Key::Escape}, {"Delete", pt::Key::Delete},   {"Backspace", pt::Key::Backspace},
      {"Left", pt::Key::Left},     {"Right", pt::Key::Right},     {"Home", pt::Key::Home},
      {"End", pt::Key::End},       {"Up", pt::Key::Up},           {"Down", pt::Key::Down},
      {"F1", pt::Key::F1},         {"F3", pt::Key::F3},           {"F10", pt::Key::F10}};
  // Text without leading digits gives 0; larger numbers keep only their low 16 bits, so 65638
  // becomes 102.
  auto number = [&] { return static_cast<std::uint16_t>(std::strtoul(arg.c_str(), nullptr, 10)); };
  if (verb == "type") return pt::typeText(arg), true;
  if (verb == "key") {
    auto it = keys.find(arg);
    if (it == keys.end()) return false;
    pt::pressKey(it->second);
    return true;
  }
  if (verb == "choose") return pt::chooseItem(dlg, kFrequencyList, number());
  if (verb == "click") return pt::click(dlg, number());
  if (verb == "focus") return pt::focus(dlg, number());
  return false;
}

MResult scriptedDialogProc(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    MResult r = exampleDialogProc(dlg, m, mp1, mp2);
    // Posted rather than run here, so initialisation finishes before the first action.
    if (!script.empty()) postMessage(dlg, kRunScript);
    return r;
  }
  if (m == kRunScript) {
    for (const auto& a : script) {
      // Tested before each action, since the previous one may have closed the dialog.
      if (!isWindow(dlg) || isDialogDismissed(dlg)) break;
      if (!runAction(dlg, a)) std::fprintf(stderr, "orvello-example: cannot do \"%s\"\n", a.c_str());
    }
    if (isWindow(dlg) && !isDialogDismissed(dlg)) dismissDialog(dlg, kDidCancel);
    return 0;
  }
  return exampleDialogProc(dlg, m, mp1, mp2);
}

// data.frequency indexes kFrequencies directly and must be a valid position.
std::string report(MResult code, const ExampleData& data) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "code=%lu count=%s frequency=%s note=%s\n", static_cast<unsigned long>(code),
                data.count.c_str(), kFrequencies[data.frequency], data.note.c_str());
  return buf + ("result=" + resultText(data.count, data.frequency) + "\n");
}

}  // namespace example
