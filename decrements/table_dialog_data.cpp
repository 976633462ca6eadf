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
  shell::AppContext& ctx = *d->pCtx;
  d->~TableDialogData();
  shell::poolFree(ctx, d, sizeof(TableDialogData));
}

AcceleratorTable tableAccelerators() {
  auto vkey = [](std::uint16_t k, std::uint16_t command) {
    Accelerator a;
    a.key = k;
    a.command = command;
    return a;
  };
  auto help = [](char c, bool ctrl, bool alt) {
    Accelerator a;
    a.key = static_cast<std::uint16_t>(c);
    a.virtualKey = false;
    a.ctrl = ctrl;
    a.alt = alt;
    a.command = tsel::Help;
    return a;
  };
  return {vkey(vk::f(3), tsel::Ok), vkey(vk::Esc, tsel::Cancel), vkey(vk::f(1), tsel::Help),
          help('?', false, true), help('/', false, true), help('?', true, false), help('/', true, false)};
}

void tableErrorBox(shell::AppContext& ctx, WindowHandle owner, const char* title, const char* text) {
  if (ctx.boxes) shell::ErrBox(*ctx.boxes, owner, title, text);
}

}  // namespace decrements
