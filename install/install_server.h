// The server: a thread with an object window that does the slow work for the dialog (free
// space, folder listing, checking a typed path) and posts the results back.
#pragma once
#include "install/app_data.h"
#include "install/target_path.h"
#include "platform/message.h"

namespace install {

// The server thread's body: its own queue, the object window (id 701, APPDATA as creation
// data), and a message loop until the quit message.
void ServerThread(APPDATA* ad);
platform::MResult ServerProc(platform::WindowHandle w, platform::MsgId m, platform::MParam mp1,
                             platform::MParam mp2);
// Posts, retrying every millisecond while the target's queue is full; gives up when the
// target is gone or the dialog is ending.
bool postUntilAccepted(const APPDATA& ad, platform::WindowHandle to, platform::MsgId m,
                       platform::MParam mp1 = 0, platform::MParam mp2 = 0);
// The normalisation rules with the drive chosen now.
TargetRules rulesFor(const APPDATA& ad, int drive);

}  // namespace install
