// The two table selections over the data file's tables, one list line per live table in
// index order: the inspect selection (one table, fetched into the TableDialogData on OK) and
// the print selection (one or more, whose keys go to the Print Manager in list order).
#pragma once
#include "decrements/table_dialog_data.h"
#include "platform/dialog.h"

namespace decrements {

inline constexpr char kInspectTitle[] = "Inspect/Modify Decrement Table";
inline constexpr char kInspectPrompt[] = "Select a Decrement Table to Inspect";
inline constexpr char kPrintTitle[] = "Print Decrement Tables";
inline constexpr char kPrintPrompt[] = "Select one or more Decrement Tables to print";
inline constexpr char kNoMemoryTitle[] = "Orvello";
inline constexpr char kNoMemoryText[] = "Unable to allocate memory in order to receive decrement headers";
// Room for the headers the list receives: the Packet Manager never holds more live tables.
inline constexpr std::size_t kMaxListedTables = 250;

platform::DialogTemplate inspectSelectionTemplate();
platform::DialogTemplate printSelectionTemplate();

// Creation data: the TableDialogData. Ends 1 with the table fetched, 2 on Cancel.
platform::MResult InspectSelectionProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
// Creation data: the AppContext. Ends 1 (the keys sent, if any were chosen), 2 on Cancel.
platform::MResult PrintSelectionProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);

platform::MResult runInspectSelection(TableDialogData& data, WindowHandle owner);
platform::MResult runPrintSelection(shell::AppContext& ctx, WindowHandle owner);

}  // namespace decrements
