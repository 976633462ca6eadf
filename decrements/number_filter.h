// The rate fields' key filter: digits, Backspace and Tab; one "."; "-" only into an empty
// field; the moving and editing keys; Enter and Newline become Tab. Everything else is
// swallowed. Key releases pass.
#pragma once
#include "platform/window.h"

namespace decrements {

void addNumberFilter(platform::WindowHandle entryField);

}  // namespace decrements
