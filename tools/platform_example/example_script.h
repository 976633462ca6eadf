// User actions given as words, for the example programs: type:TEXT, key:NAME, choose:N,
// click:ID, focus:ID.
#pragma once
#include <string>
#include <vector>

#include "platform/message.h"

namespace example {

// Performs one action on the example dialog through platform/testing; false when the word
// is not understood.
bool runAction(platform::WindowHandle dialog, const std::string& action);
// A dialog procedure around the example's that runs `actions` once its loop is running,
// then dismisses the dialog with Cancel unless an action ended it.
platform::MResult scriptedDialogProc(platform::WindowHandle, platform::MsgId, platform::MParam,
                                     platform::MParam);
void setScript(std::vector<std::string> actions);
// The two lines the programs print at the end.
std::string report(platform::MResult code, const struct ExampleData& data);

}  // namespace example
