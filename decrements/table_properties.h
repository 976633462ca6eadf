// The table properties: title, key, type (from the "DECRTYPES" packet without type 0), ages,
// format, protection and sex of the table in the TableDialogData. For an existing table
// (mode 2) it only shows them: every control is read-only and neither button changes the
// record.
#pragma once
#include "decrements/table_dialog_data.h"
#include "platform/dialog.h"

namespace decrements {

inline constexpr char kPropertiesTitle[] = "Create a New Decrement Table";
inline constexpr char kTypesPacket[] = "DECRTYPES";

platform::DialogTemplate tablePropertiesTemplate();
platform::MResult TablePropertiesProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
platform::MResult runTableProperties(TableDialogData& data, WindowHandle owner);

}  // namespace decrements
