// The main window's share of the shell: the handle registry of the managers, the
// background-thread registry, the orderly shutdown with its close handshake, and the
// reactions to the Packet Manager's start. The main window's procedure (the view's, or
// the headless one below) hands every message to handleShellMessage first.
#pragma once
#include <string>

#include "platform/message.h"
#include "shell/app_context.h"

namespace shell {

// True when the message was the shell's; its answer is then in *result.
bool handleShellMessage(AppContext& ctx, WindowHandle mainWindow, platform::MsgId msg, platform::MParam mp1,
                        platform::MParam mp2, platform::MResult* result);

// The main window of a run without a display: creation data the AppContext (kept in
// word 0), everything else to handleShellMessage, then the default procedure.
platform::MResult HeadlessMainWindowProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);

// The start-up phase's second step: the Packet Manager's thread, which starts the others.
bool startPacketManager(AppContext& ctx);

// Texts of the shell's boxes.
inline constexpr char kThreadQuestionTitle[] = "BACKGROUND THREAD STILL RUNNING";
std::string threadQuestionText(const char* threadName);
inline constexpr char kDataMissingTitle[] = "Unable to open PENSIRO.DAT";
inline constexpr char kDataMissingText[] =
    "The file PENSIRO.DAT couldn't be found!. Please make sure that PENSIRO.DAT is in the same directory as "
    "PENSIRO.EXE, or re-install again from scratch.";

// Commands sent to dialogs when the program stops.
inline constexpr std::uint16_t kCmdOk = 1;
inline constexpr std::uint16_t kCmdCancel = 2;
inline constexpr std::uint16_t kCmdCvShutdown = 1105;

}  // namespace shell
