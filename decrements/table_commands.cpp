/*
 * Runs the table commands of the main window. Inspecting creates one data record, passes it
 * through the selection, the display and the properties, and frees it when they are done.
 */
#include "decrements/table_commands.h"

#include "decrements/table_dialog_ids.h"
#include "decrements/table_display.h"
#include "decrements/table_properties.h"
#include "decrements/table_selection.h"

namespace decrements {

void inspectTableCommand(shell::AppContext& ctx, platform::WindowHandle main) {
  TableDialogData* data = newTableDialogData(ctx);
  if (!data) return;
  data->hMain = main;
  if (runInspectSelection(*data, main) == platform::kDidOk)
    while (runTableDisplay(*data, main) == tdisp::EndForProperties) runTableProperties(*data, main);
  freeTableDialogData(data);
}

void printTablesCommand(shell::AppContext& ctx, platform::WindowHandle main) { runPrintSelection(ctx, main); }

}  // namespace decrements
