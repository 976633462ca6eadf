// TableDialogData: what the inspect command hands to the inspect selection, the table display
// and the table properties. The main window allocates it in the pool and frees it after the
// dialogs, so whatever the dialogs rewrite in it never reaches the data file.
#pragma once
#include <cstdint>

#include "datafile/decrement_table.h"
#include "platform/menu.h"
#include "shell/app_context.h"

namespace decrements {

using platform::WindowHandle;

inline constexpr std::uint16_t kModeInspect = 2;  // below 2: a table being added

struct TableDialogData {
  std::uint16_t usSize = sizeof(TableDialogData);
  std::uint16_t usMode = kModeInspect;
  platform::Mutex* hmtxMsgBox = nullptr;
  platform::Mutex* hmtxPool = nullptr;
  platform::SharedPool* pPool = nullptr;
  shell::AppContext* pCtx = nullptr;  // the run's record: its boxes and pool helpers
  bool fAccelSet = false;             // the running dialog has set accelerator table 7
  WindowHandle hHelp = 0;
  WindowHandle hMain = 0;
  WindowHandle hPacketManager = 0;
  WindowHandle hPrintManager = 0;
  datafile::DecrementTable table;  // rates +infinity until fetched
};

// Filled from the run's record, rates undefined. Null when the pool is full.
TableDialogData* newTableDialogData(shell::AppContext& ctx);
void freeTableDialogData(TableDialogData* data);

// Accelerator table 7: F3 OK, Esc Cancel; F1, Alt+?, Alt+/, Ctrl+?, Ctrl+/ Help.
platform::AcceleratorTable tableAccelerators();

// An error box of these dialogs (the checks' boxes, owner the main window).
void tableErrorBox(shell::AppContext& ctx, WindowHandle owner, const char* title, const char* text);

}  // namespace decrements
