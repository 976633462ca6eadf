// Dialog 3100: the installer's one dialog, its procedure and the subclass procedures of its
// controls.
#pragma once
#include "install/app_data.h"
#include "platform/dialog.h"

namespace install {

const platform::DialogTemplate& installTemplate();
// mp2 of the initialisation: the APPDATA, made by the caller and alive until the dialog ends.
platform::MResult InstallProc(platform::WindowHandle dlg, platform::MsgId m, platform::MParam mp1,
                              platform::MParam mp2);
// Entry field, check box and drive buttons: Enter and Newline move on as Tab.
platform::MResult EnterKeyPreProc(platform::WindowHandle w, platform::MsgId m, platform::MParam mp1,
                                  platform::MParam mp2);
// Directory list: Enter and Newline become the list's "enter" notification to the dialog.
platform::MResult ListboxPreProc(platform::WindowHandle w, platform::MsgId m, platform::MParam mp1,
                                 platform::MParam mp2);

// The Install button's work (install_steps.cpp).
void runInstall(platform::WindowHandle dlg, APPDATA& ad);
// A modal error box of the installer's own (window id 4100) with an OK button.
void errorBox(platform::WindowHandle owner, const char* title, const char* text);

}  // namespace install
