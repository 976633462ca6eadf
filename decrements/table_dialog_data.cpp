/*
 * Creates and frees the record that the table dialogs share, and supplies their accelerator keys
 * and error box. The record lives in pool memory, so its constructor and destructor are run by
 * hand; a record from newTableDialogData must go back through freeTableDialogData.
 */
#include "decrements/table_dialog_data.h"

#include <new>

#include "decrements/table_dialog_ids.h"
#include "platform/window_input.h"

namespace decrements {

using namespace platform;

TableDialogData* newTableDialogData(shell::AppContext& ctx) {
  void* block = shell::poolAllocate(ctx, sizeof(TableDialogData));
  if (!block) return nullptr;
  auto* d = new (block) TableDialogData;
  d->hmtxMsgBox = ctx.msgBoxMutex;
  d->hmtxPool = ctx.poolMutex;
  d->pPool = ctx.pool;
  d->pCtx = &ctx;
  d->hHelp = ctx.helpInstance;
  d->hMain = ctx.hwndMain;
  d->hPacketManager = ctx.manager(shell::Manager::Packet);
  d->hPrintManager = ctx.manager(shell::Manager::Print);
  return d;
}

void freeTableDialogData(TableDialogData* d) {
  if (!d) return;
  // Fetched before the destructor runs, because the record cannot be read afterwards and poolFree
  // still needs the context.
  shell::AppContext& ctx = *d->pCtx;
  d->~TableDialogData();
  shell::poolFree(ctx, d, sizeof(TableDialogData));
}

AcceleratorTable tableAccelerators() { return dialogKeyTable(tsel::Help, tsel::Ok, tsel::Cancel); }

void tableErrorBox(shell::AppContext& ctx, WindowHandle owner, const char* title, const char* text) {
  // Without boxes in the context the message is silently dropped.
  if (ctx.boxes) shell::ErrBox(*ctx.boxes, owner, title, text);
}

}  // namespace decrements
