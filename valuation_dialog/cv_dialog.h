// The commuted value dialog: a modeless dialog on the desktop that keeps one case's choices
// and texts, hands them to the Calc Manager when it opens, reports every change (list
// choices at once, entry fields when the user leaves them) and shows what comes back.
// It computes nothing actuarial itself.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "pensiro/calc_messages.h"
#include "platform/message.h"
#include "platform/services/mutex.h"
#include "platform/services/profile.h"
#include "platform/services/shared_pool.h"

namespace orv::cvdialog {

using BoxFunction = std::function<void(platform::WindowHandle owner, const std::string& title, const std::string& text)>;

// What the main window hands a new dialog (taken from the program's shared record).
struct CvDialogContext {
  std::uint16_t mode = 999;  // 999 general, 0 term certain, 1 single life, 2 joint life
  platform::SharedPool* pool = nullptr;
  platform::Mutex* poolMutex = nullptr;
  platform::WindowHandle hwndMain = 0;
  platform::WindowHandle hwndCalcManager = 0;
  platform::WindowHandle hwndPacketManager = 0;
  platform::WindowHandle hwndHelp = 0;
  platform::Profile* profile = nullptr;      // PENSIRO.INI ("DatePref")
  platform::Profile* userProfile = nullptr;  // "PM_National"; null: the built-in settings
  std::uint32_t today = 0;                   // PackedDate; 0: the calendar's today
  BoxFunction errorBox;                      // ErrBox; empty: not shown
  BoxFunction infoBox;                       // InfoBox
  bool wideTemplate = true;                  // set by loadCvDialog from the template
};

// Loads the dialog (hidden) from template `templateId` with the desktop as parent; the
// caller shows it. 0 when the pool has no room for its record.
platform::WindowHandle loadCvDialog(const CvDialogContext& ctx, std::uint16_t templateId);

platform::MResult CvDialogProc(platform::WindowHandle, platform::MsgId, platform::MParam, platform::MParam);

// The dialog's record (window word 0); null once it has closed.
const CvDialogData* cvDialogData(platform::WindowHandle dialog);

// Help panels and the title used while the dialog is minimized.
std::uint16_t cvHelpPanel(platform::WindowHandle dialog, std::uint16_t focusId);

}  // namespace orv::cvdialog
