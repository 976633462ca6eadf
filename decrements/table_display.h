// The table display: one labelled, read-only field per age of the table in the
// TableDialogData, in columns over the whole screen. OK checks the rates read back from the
// fields and closes when they pass; Print sends the table's key to the Print Manager and
// stays; Alt+Enter ends it with 3 so that the inspect command shows the table's properties.
#pragma once
#include "decrements/table_dialog_data.h"
#include "platform/dialog.h"

namespace decrements {

inline constexpr char kLabelsPacket[] = "NUMSTO250";
inline constexpr std::size_t kLabelsBuffer = 4096;

platform::DialogTemplate tableDisplayTemplate();
// Accelerator table 7 and Alt+Enter for the properties.
platform::AcceleratorTable tableDisplayAccelerators();
// "Decrement Table  -  KEY  -  TITLE", or "Adding Decrement Table  -  ..." below mode 2.
std::string tableDisplayTitle(const TableDialogData& data);

// Creation data: the TableDialogData. Ends 1 after OK with the checks passed, 2 on Cancel,
// 3 when the user asks for the properties.
platform::MResult TableDisplayProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
platform::MResult runTableDisplay(TableDialogData& data, WindowHandle owner);

}  // namespace decrements
