/*
 * Offers the tables known to the Packet Manager in a list, once to inspect a single table and once
 * to print several. Both dialogs share a template and fillSelection, which asks for the headers
 * through a block from the shared pool and writes one line per table. The chosen line is the only
 * link back to a table: its key is cut out of the text again. Inspecting then loads header and
 * rates into the caller's TableDialogData, while printing sends a key list to the Print Manager
 * from a record that the dialog itself owns.
 */
#include "decrements/table_selection.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "decrements/table_dialog_ids.h"
#include "decrements/table_list_lines.h"
#include "pensiro/packet_messages.h"
#include "pensiro/print_messages.h"
#include "platform/font_info.h"
#include "platform/help.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace decrements {

using namespace platform;
using datafile::TableHeader;

namespace {

// The print selection's own record.
struct PrintSelectionData {
  // The record lives in the shared pool from InitDialog until freePrintRecord; the handles are
  // copied from the AppContext once, at the start.
  std::uint16_t usSize = sizeof(PrintSelectionData);
  shell::AppContext* pCtx = nullptr;
  bool fAccelSet = false;
  platform::Mutex* hmtxPool = nullptr;
  platform::SharedPool* pPool = nullptr;
  WindowHandle hHelp = 0;
  WindowHandle hPacketManager = 0;
  WindowHandle hPrintManager = 0;
};

// The two dialogs differ only in the template number and the list style. The list uses a
// monospaced font because its columns are aligned with blanks.
DialogTemplate selectionTemplate(std::uint16_t id, std::uint32_t listStyle) {
  using CK = ControlKind;
  DialogTemplate t;
  t.id = id;
  t.rect = Rect{0, 0, 400, 168};  // room for a key and a 50-character title
  auto c = [](std::uint16_t cid, CK kind, const char* text, Rect r, std::uint32_t style = ws::Visible,
              const char* font = "") {
    return ControlTemplate{cid, kind, text, style, r, font};
  };
  t.controls = {
      c(tsel::Prompt, CK::Static, "", {8, 6, 384, 10}),
      c(tsel::List, CK::ListBox, "", {8, 20, 384, 118}, ws::Visible | ws::Group | listStyle, "10.System Monospaced"),
      c(tsel::Ok, CK::PushButton, "OK", {8, 146, 56, 16}, ws::Visible | ws::Group | cs::DefaultButton),
      c(tsel::Cancel, CK::PushButton, "Cancel", {70, 146, 56, 16}),
      c(tsel::Help, CK::PushButton, "Help", {132, 146, 56, 16}),
  };
  return t;
}

// Works in dialog units, as the template does: on a screen 512 units wide, a dialog of 400 starts
// at x = 56.
void centre(WindowHandle d) {
  FontMetrics f;
  windowFontMetrics(d, f);
  const ScreenSize screen = screenSize();
  Rect rc = windowRect(d);
  const int cx = screen.cx * 4 / std::max<int>(1, f.averageCharWidth);
  const int cy = screen.cy * 8 / std::max<int>(1, f.lineHeight);
  rc.x = (cx - rc.cx) / 2;
  rc.y = (cy - rc.cy) / 2;
  setWindowRect(d, rc);
}

// Steps common to both: title, prompt, OK disabled, one line per live table.
void fillSelection(WindowHandle d, shell::AppContext& ctx, WindowHandle packetManager, const char* title,
                   const char* prompt) {
  centre(d);
  setWindowText(d, title);
  setDialogItemText(d, tsel::Prompt, prompt);
  // Nothing is selected yet; selectionKeys enables OK once a line is chosen.
  enableWindow(dialogItem(d, tsel::Ok), false);
  if (!packetManager) return;
  // Asking for the count first avoids allocating the large block when there is nothing to list.
  const auto count = static_cast<std::size_t>(sendMessage(packetManager, msg::User, UC_COUNT_TABLES, 0));
  if (count == 0) return;
  // The block is sized for the maximum, not for the count just received, so a different number in
  // the second answer does not affect its size.
  const std::size_t bytes = kMaxListedTables * sizeof(TableHeader);
  auto* block = static_cast<TableHeader*>(shell::poolAllocate(ctx, bytes));
  if (!block) {
    shell::showBoxLocked(ctx, shell::BoxKind::Error, d, kNoMemoryTitle, kNoMemoryText);
    return;
  }
  // Pool memory is raw, so the headers are constructed before the manager fills them in.
  new (block) TableHeader[kMaxListedTables];
  const auto listed = static_cast<std::size_t>(sendMessage(packetManager, msg::User, UC_LIST_TABLES, mpFromPtr(block)));
  const WindowHandle list = dialogItem(d, tsel::List);
  // The reply is capped at the block's capacity, so that a larger number cannot lead the loop past
  // its end.
  for (std::size_t i = 0; i < std::min(listed, kMaxListedTables); ++i)
    insertItem(list, tableListLine(block[i].key(), block[i].title()));
  shell::poolFree(ctx, block, bytes);
}

void help(WindowHandle helpInstance, std::uint16_t panel) {
  if (helpInstance) postMessage(helpInstance, hm::DisplayHelp, panel, 0);
}

// Called on each selection change, so OK is disabled again when the last selected line is
// released.
void selectionKeys(WindowHandle d, std::uint16_t id) {
  enableWindow(dialogItem(d, tsel::Ok), selectedItem(dialogItem(d, id)) != kListNone);
}

// ---- inspect selection

void inspectOk(TableDialogData& data, WindowHandle d) {
  const WindowHandle list = dialogItem(d, tsel::List);
  const MResult sel = selectedItem(list);
  if (sel == kListNone || !data.hPacketManager) return;  // F3 with nothing chosen
  const std::string key = keyOfListLine(itemText(list, sel));
  // The answer goes into a local header first, so a failed search leaves the caller's record
  // unchanged and the dialog open.
  TableHeader header;
  if (!sendMessage(data.hPacketManager, UM_FIND_TABLE, mpFromPtr(key.c_str()), mpFromPtr(&header))) return;
  data.table.header = header;
  // The rate array carries the request to the manager and the rates back, so it must be packed
  // right before the message is sent.
  PackRateRequest(data.table.adRates, 0, RATE_COLUMN_Q);
  if (sendMessage(data.hPacketManager, UM_GET_RATES, mpFromPtr(key.c_str()), mpFromPtr(data.table.adRates)) != 0)
    data.table.clearRates();  // unreadable rates show as undefined entries
  setAcceleratorTable(d, {});
  data.fAccelSet = false;
  dismissDialog(d, kDidOk);
}

// ---- print selection

void freePrintRecord(PrintSelectionData* p, WindowHandle d) {
  shell::AppContext& ctx = *p->pCtx;
  setAcceleratorTable(d, {});
  setWindowWord(d, 0, 0);
  // The record was built with placement new in pool memory, so its destructor is called by hand
  // and the memory goes back to the pool, not to delete.
  p->~PrintSelectionData();
  shell::poolFree(ctx, p, sizeof(PrintSelectionData));
}

// Turns the selected lines into one key list and sends it in a single message. With nothing
// selected it returns and the dialog stays open.
void printOk(PrintSelectionData* p, WindowHandle d) {
  const WindowHandle list = dialogItem(d, tsel::List);
  if (selectedItem(list) == kListNone) return;
  std::string keys;
  // Each call continues after item i until kListNone. Keys AB and CD give AB, zero, CD, zero, and
  // the end marker adds another zero: 7 bytes.
  for (MResult i = selectedItem(list); i != kListNone; i = selectedItem(list, i))
    appendToKeyList(keys, keyOfListLine(itemText(list, i)));
  endKeyList(keys);
  shell::AppContext& ctx = *p->pCtx;
  if (keys.size() > 1 && p->hPrintManager) {
    auto* block = static_cast<char*>(shell::poolAllocate(ctx, keys.size()));
    if (block) {
      std::memcpy(block, keys.data(), keys.size());
      sendMessage(p->hPrintManager, msg::User, PRINT_DECREMENT_TABLES, mpFromPtr(block));  // copied before it answers
      shell::poolFree(ctx, block, keys.size());
    }
  }
  // The record is released before the dialog is dismissed, so nothing from here on may read p.
  freePrintRecord(p, d);
  dismissDialog(d, kDidOk);
}


}  // namespace

// Without an extra list style only one line can be selected; the extended style of the print list
// allows several.
DialogTemplate inspectSelectionTemplate() { return selectionTemplate(tsel::InspectTemplate, 0); }
DialogTemplate printSelectionTemplate() { return selectionTemplate(tsel::PrintTemplate, cs::Extended); }

// Works on the caller's TableDialogData, which it never frees. Choosing a line by notify::Enter
// has the same effect as OK.
MResult InspectSelectionProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    auto* data = mpToPtr<TableDialogData>(mp2);
    if (!data || !data->pCtx) return 0;
    setWindowPtr(d, 0, data);
    setAcceleratorTable(d, tableAccelerators());
    data->fAccelSet = true;
    fillSelection(d, *data->pCtx, data->hPacketManager, kInspectTitle, kInspectPrompt);
    return 0;
  }
  auto* data = windowPtr<TableDialogData>(d, 0);
  if (!data) return defaultDialogProc(d, m, mp1, mp2);
  switch (m) {
    case msg::Control:
      if (lowWord(mp1) != tsel::List) return 0;
      // The low word of mp1 names the control and the high word tells what happened to it.
      if (highWord(mp1) == notify::Select) selectionKeys(d, tsel::List);
      else if (highWord(mp1) == notify::Enter) inspectOk(*data, d);
      return 0;
    case msg::Command:
      switch (lowWord(mp1)) {
        case tsel::Ok: inspectOk(*data, d); return 0;
        case tsel::Cancel:
          setAcceleratorTable(d, {});
          data->fAccelSet = false;
          dismissDialog(d, kDidCancel);
          return 0;
        case tsel::Help: help(data->hHelp, tsel::InspectPanel); return 0;
        default: return 0;
      }
    case msg::Activate:
      if (data->hHelp) postMessage(data->hHelp, hm::SetActiveWindow, mp1 ? d : 0, 0);
      return defaultDialogProc(d, m, mp1, mp2);
    default:
      return defaultDialogProc(d, m, mp1, mp2);
  }
}

// Unlike the inspect dialog, it receives the AppContext as creation data and builds its own
// record, which it must release on each way out: OK, Cancel or Destroy.
MResult PrintSelectionProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    auto* ctx = mpToPtr<shell::AppContext>(mp2);
    if (!ctx) return 0;
    void* block = shell::poolAllocate(*ctx, sizeof(PrintSelectionData));
    if (!block) {
      shell::showBoxLocked(*ctx, shell::BoxKind::Error, d, kNoMemoryTitle, kNoMemoryText);
      postMessage(d, msg::Command, kDidCancel, cmdsrc::Other);  // ends at once: nothing can be listed
      return 0;
    }
    auto* p = new (block) PrintSelectionData;
    p->pCtx = ctx;
    p->hmtxPool = ctx->poolMutex;
    p->pPool = ctx->pool;
    p->hHelp = ctx->helpInstance;
    p->hPacketManager = ctx->manager(shell::Manager::Packet);
    p->hPrintManager = ctx->manager(shell::Manager::Print);
    // The pointer is stored before fillSelection runs, so messages raised while the list is being
    // filled already find the record.
    setWindowPtr(d, 0, p);
    setAcceleratorTable(d, tableAccelerators());
    p->fAccelSet = true;
    fillSelection(d, *ctx, p->hPacketManager, kPrintTitle, kPrintPrompt);
    return 0;
  }
  auto* p = windowPtr<PrintSelectionData>(d, 0);
  // There is no record before InitDialog or after a failed allocation, so the cancel command
  // posted above is handled by defaultDialogProc and not by the switch below.
  if (!p) return defaultDialogProc(d, m, mp1, mp2);
  switch (m) {
    case msg::Control:
      if (lowWord(mp1) != tsel::List) return 0;
      if (highWord(mp1) == notify::Select) selectionKeys(d, tsel::List);
      else if (highWord(mp1) == notify::Enter) printOk(p, d);
      return 0;
    case msg::Command:
      switch (lowWord(mp1)) {
        case tsel::Ok: printOk(p, d); return 0;
        case tsel::Cancel:
          freePrintRecord(p, d);
          dismissDialog(d, kDidCancel);
          return 0;
        case tsel::Help: help(p->hHelp, tsel::PrintPanel); return 0;
        default: return 0;
      }
    case msg::Activate:
      if (p->hHelp) postMessage(p->hHelp, hm::SetActiveWindow, mp1 ? d : 0, 0);
      return defaultDialogProc(d, m, mp1, mp2);
    case msg::Destroy:
      // Closed another way (the program's end): the record still goes.
      freePrintRecord(p, d);
      return defaultDialogProc(d, m, mp1, mp2);
    default:
      return defaultDialogProc(d, m, mp1, mp2);
  }
}

// On kDidOk the caller finds the chosen table's header and rates in data.
MResult runInspectSelection(TableDialogData& data, WindowHandle owner) {
  return dialogBox(kDesktop, owner, InspectSelectionProc, inspectSelectionTemplate(), &data);
}

// Only the context is passed in; the selection stays inside the dialog, and the result tells how
// it was closed.
MResult runPrintSelection(shell::AppContext& ctx, WindowHandle owner) {
  return dialogBox(kDesktop, owner, PrintSelectionProc, printSelectionTemplate(), &ctx);
}

}  // namespace decrements
