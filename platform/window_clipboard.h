// The clipboard's text. Entry fields paste with Shift+Insert (or Ctrl+V), copy with
// Ctrl+Insert (Ctrl+C) and cut with Shift+Delete (Ctrl+X). A view connects it to the
// desktop's clipboard; headless it is the process's own.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

void setClipboardText(std::string_view utf8);
std::string clipboardText();
// Called (on the setting thread) whenever the program sets the text; the view passes it on.
void setClipboardHook(std::function<void(const std::string&)> hook);

}  // namespace platform
