/*
 * Runs the modal dialog in which the user picks a print queue, opens its job properties and, in
 * print dialog mode 1, types a name. runPrinterDialog passes the PrintManagerBlock to
 * PrinterDlgProc, which keeps it in the window's pointer slot and fills the list from its queue
 * table. Results go back through the same block: iQueueChoice from OK or Setup, szPreparedFor from
 * OK. OK, Cancel, closing and cancelPrinterDialog all meet in endDialog, which clears the handle,
 * accelerators and system modal state before it dismisses the window.
 */
#include "printing/printer_setup_dialog.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/control.h"
#include "platform/message_queue.h"
#include "platform/menu.h"
#include "platform/print/job_properties_dialog.h"
#include "platform/window_input.h"
#include "shell/app_context.h"

namespace printing {

using namespace platform;

namespace {

// The procedures that the two filters replaced; enterAsTab forwards to them each message it does
// not swallow. They are shared by the whole process, not kept per dialog window.
std::atomic<WindowProc> listProc{nullptr}, entryProc{nullptr};

// Enter moves on like Tab in the list and the name field, so it never presses OK.
MResult enterAsTab(std::atomic<WindowProc>& old, WindowHandle w, MsgId msg, MParam mp1, MParam mp2) {
  if (msg == msg::Char) {
    const KeyInput k = keyFromParams(mp1, mp2);
    if ((k.flags & key::VirtualKey) && (k.vk == vk::Enter || k.vk == vk::Newline)) {
      // Focus moves on the key press alone, but the release is swallowed as well, so neither half
      // of the keystroke reaches the old procedure.
      if (!(k.flags & key::KeyUp)) setFocus(nextTabStop(parentOf(w), w));
      return 1;
    }
  }
  // This is still null between the subclassing and the store in subclassOnce; a message arriving
  // then goes to the default procedure.
  const WindowProc p = old.load();
  return p ? p(w, msg, mp1, mp2) : defaultWindowProc(w, msg, mp1, mp2);
}
MResult listFilter(WindowHandle w, MsgId m, MParam a, MParam b) { return enterAsTab(listProc, w, m, a, b); }
MResult entryFilter(WindowHandle w, MsgId m, MParam a, MParam b) { return enterAsTab(entryProc, w, m, a, b); }

// If the filter is already installed, the previous procedure is the filter itself. Storing that
// would make enterAsTab call itself without end, so the earlier value is kept.
void subclassOnce(std::atomic<WindowProc>& old, WindowHandle w, WindowProc filter) {
  const WindowProc prev = subclassWindow(w, filter);
  if (prev != filter) old.store(prev);
}

AcceleratorTable printerAccelerators() { return dialogKeyTable(IDB_PRINTER_HELP, 1, 2); }

void endDialog(WindowHandle dlg, PrintManagerBlock& b, MResult code) {
  // With the handle cleared first, a later cancelPrinterDialog finds nothing to end.
  b.hwndDialog = 0;
  setAcceleratorTable(dlg, {});
  b.fDialogAccelerators = false;
  setSystemModalWindow(0);
  dismissDialog(dlg, code);
}

// The queue index attached to the selected item, or -1.
int selectedQueue(WindowHandle dlg) {
  const MResult sel = selectedItem(dialogItem(dlg, IDL_PRINTER_QUEUES));
  if (sel == kListNone) return -1;
  // The list is sorted, so an item's position does not tell its queue; the item handle set at
  // msg::InitDialog carries the index into pQueueTable.
  return static_cast<int>(sendDialogItemMessage(dlg, IDL_PRINTER_QUEUES, msg::ListQueryItemHandle, sel));
}

void setupQueue(WindowHandle dlg, PrintManagerBlock& b) {
  const int q = selectedQueue(dlg);
  if (q < 0 || static_cast<std::uint32_t>(q) >= b.cQueues) return;
  b.iQueueChoice = q;
  // Cutting the printer list shortens only the text: cbPrinters keeps the size that freeQueueTable
  // passes on. A second Setup on the same queue finds no comma and changes nothing.
  QueueEntry& e = b.pQueueTable[q];
  // The first printer of the queue: the stored list is cut at its first comma.
  if (e.pszPrinters)
    if (char* comma = std::strchr(e.pszPrinters, ',')) *comma = '\0';
  const long rc = platform::print::postJobProperties(dlg, e.pDriverData, e.cbDriverData);
  if (rc != platform::print::kDevOk && b.common.ctx) {
    char text[160];
    std::snprintf(text, sizeof text, "DevPostDeviceModes has returned an ERROR!!!\nWinGetLastError reports: %lu",
                  platform::print::lastDeviceError());
    shell::showBoxLocked(*b.common.ctx, shell::BoxKind::Info, dlg, "Error in Initializing Printer", text);
  }
}

}  // namespace

DialogTemplate printerDialogTemplate(bool preparedFor) {
  DialogTemplate t;
  t.id = preparedFor ? DLG_PRINTER_PREPARED : DLG_PRINTER;
  t.title = "Printer Setup";
  // The name row takes 26 units, so the other controls shift by 26 and the height grows from 128
  // to 154; the y of OK, for example, goes from 104 to 130.
  const int top = preparedFor ? 26 : 0;
  t.rect = {0, 0, 220, 128 + top};
  if (preparedFor) {
    t.controls.push_back({IDT_PREPARED_FOR, ControlKind::Static, "Prepared for:", ws::Visible, {8, 8, 60, 10}});
    t.controls.push_back({IDE_PREPARED_FOR, ControlKind::EntryField, "", ws::Visible | ws::Group, {70, 6, 142, 12}});
  }
  t.controls.push_back({IDT_PRINTER_PROMPT, ControlKind::Static, "Select a Printer to be used for output",
                        ws::Visible, {8, 8 + top, 204, 10}});
  t.controls.push_back({IDL_PRINTER_QUEUES, ControlKind::ListBox, "", ws::Visible | ws::Group, {8, 20 + top, 204, 72}});
  t.controls.push_back({IDS_PRINTER_LINE, ControlKind::Static, "", ws::Visible, {8, 96 + top, 204, 2}});
  t.controls.push_back({1, ControlKind::PushButton, "OK", ws::Visible | ws::Group | cs::DefaultButton, {8, 104 + top, 46, 14}});
  t.controls.push_back({2, ControlKind::PushButton, "Cancel", ws::Visible, {60, 104 + top, 46, 14}});
  t.controls.push_back({IDB_PRINTER_SETUP, ControlKind::PushButton, "Setup...", ws::Visible, {112, 104 + top, 46, 14}});
  t.controls.push_back({IDB_PRINTER_HELP, ControlKind::PushButton, "Help", ws::Visible, {164, 104 + top, 46, 14}});
  return t;
}

MResult PrinterDlgProc(WindowHandle dlg, MsgId msg, MParam mp1, MParam mp2) {
  // Null until msg::InitDialog has stored the block, which is why the other cases test b before
  // they use it.
  auto* b = windowPtr<PrintManagerBlock>(dlg, 0);
  switch (msg) {
    case msg::InitDialog: {
      b = mpToPtr<PrintManagerBlock>(mp2);
      setWindowPtr(dlg, 0, b);
      b->hwndDialog = dlg;
      const Rect r = windowRect(dlg);
      const ScreenSize s = screenSize();
      // Centres the dialog at its present size: 400 wide on a screen of 1024 it starts at (1024 -
      // 400) / 2 = 312.
      setWindowRect(dlg, {(s.cx - r.cx) / 2, (s.cy - r.cy) / 2, r.cx, r.cy});
      setAcceleratorTable(dlg, printerAccelerators());
      b->fDialogAccelerators = true;
      // Setup and OK need a queue, so both stay disabled until one is selected, either by the loop
      // below or by the user.
      enableWindow(dialogItem(dlg, IDB_PRINTER_SETUP), false);
      enableWindow(dialogItem(dlg, 1), false);
      const WindowHandle list = dialogItem(dlg, IDL_PRINTER_QUEUES);
      for (std::uint32_t i = 0; i < b->cQueues; ++i) {
        const QueueEntry& e = b->pQueueTable[i];
        const std::string text = std::string(e.pszQueueName ? e.pszQueueName : "") + ": " +
                                 (e.pszDriverName ? e.pszDriverName : "");
        const MResult at = insertItem(list, text, kListSortAscending);
        if (at == kListNone) continue;
        // Sorting can put the item at a position other than i, so i is attached to it for
        // selectedQueue to read back.
        sendMessage(list, msg::ListSetItemHandle, at, i);
        if (static_cast<std::int32_t>(i) == b->iQueueChoice) {
          sendMessage(list, msg::ListSelectItem, at, 1);
          enableWindow(dialogItem(dlg, IDB_PRINTER_SETUP), true);
          enableWindow(dialogItem(dlg, 1), true);
        }
      }
      subclassOnce(listProc, list, listFilter);
      // The entry field exists only in the template for mode 1, so this test must agree with the
      // one in runPrinterDialog.
      if (b->usPrintDialogMode == 1) {
        const WindowHandle entry = dialogItem(dlg, IDE_PREPARED_FOR);
        sendMessage(entry, msg::EntrySetTextLimit, 60);
        subclassOnce(entryProc, entry, entryFilter);
        if (b->szPreparedFor[0]) setWindowText(entry, b->szPreparedFor);
      }
      setSystemModalWindow(dlg);
      return 0;
    }
    case msg::Control:
      if (b && lowWord(mp1) == IDL_PRINTER_QUEUES && highWord(mp1) == notify::Select &&
          selectedItem(dialogItem(dlg, IDL_PRINTER_QUEUES)) != kListNone) {
        enableWindow(dialogItem(dlg, IDB_PRINTER_SETUP), true);
        enableWindow(dialogItem(dlg, 1), true);
      }
      return 0;
    case msg::Close:
      if (b) endDialog(dlg, *b, 2);
      return 0;
    case msg::Command: {
      if (!b) break;
      switch (lowWord(mp1)) {
        case 1: {
          const int q = selectedQueue(dlg);
          if (q < 0) return 0;  // nothing chosen: OK stays without effect
          if (b->usPrintDialogMode == 1) {
            const std::string name = dialogItemText(dlg, IDE_PREPARED_FOR);
            // One byte is kept for the terminator. When the name is too long, n steps back over
            // UTF-8 continuation bytes: if the cut falls on the second byte of a two-byte
            // character, n drops by one and the whole character is left out.
            std::size_t n = std::min(name.size(), sizeof b->szPreparedFor - 1);
            while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
            std::memcpy(b->szPreparedFor, name.data(), n);
            b->szPreparedFor[n] = '\0';
          }
          b->iQueueChoice = q;
          endDialog(dlg, *b, 1);
          return 0;
        }
        case 2:
          endDialog(dlg, *b, 2);
          return 0;
        case IDB_PRINTER_SETUP:
          setupQueue(dlg, *b);
          return 0;
        case IDB_PRINTER_HELP:
          return 0;  // no help instance: the platform has no help library for this thread
        default:
          return 0;
      }
    }
    default:
      break;
  }
  return defaultDialogProc(dlg, msg, mp1, mp2);
}

// Does nothing while hwndDialog is 0; otherwise the pending runPrinterDialog call ends with 2.
void cancelPrinterDialog(PrintManagerBlock& b) {
  if (b.hwndDialog) endDialog(b.hwndDialog, b, 2);
}

MResult runPrinterDialog(PrintManagerBlock& b) {
  return dialogBox(kDesktop, b.hwndSelf, PrinterDlgProc, printerDialogTemplate(b.usPrintDialogMode == 1), &b);
}

}  // namespace printing
