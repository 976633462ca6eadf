// The "Printer Setup" dialog: choose the queue (and edit its job properties), and for the
// valuation report the name printed after "Prepared For:". Runs modal on the Print
// Manager's thread; 1 for OK, 2 for Cancel.
#pragma once
#include <cstdint>

#include "platform/dialog.h"
#include "printing/print_block.h"

namespace printing {

inline constexpr std::uint16_t DLG_PRINTER = 9207;            // every listing but the report
inline constexpr std::uint16_t DLG_PRINTER_PREPARED = 9222;   // the valuation report
inline constexpr std::uint16_t IDT_PRINTER_PROMPT = 206;
inline constexpr std::uint16_t IDL_PRINTER_QUEUES = 207;
inline constexpr std::uint16_t IDS_PRINTER_LINE = 203;
inline constexpr std::uint16_t IDB_PRINTER_SETUP = 208;
inline constexpr std::uint16_t IDB_PRINTER_HELP = 998;
inline constexpr std::uint16_t IDT_PREPARED_FOR = 727;
inline constexpr std::uint16_t IDE_PREPARED_FOR = 201;

platform::DialogTemplate printerDialogTemplate(bool preparedFor);
platform::MResult PrinterDlgProc(WindowHandle dlg, platform::MsgId msg, platform::MParam mp1, platform::MParam mp2);
// WinDlgBox on the desktop, owned by the Print Manager's window, with the block.
platform::MResult runPrinterDialog(PrintManagerBlock& b);
// Ends an open printer dialog as Cancel does (the program is closing).
void cancelPrinterDialog(PrintManagerBlock& b);

}  // namespace printing
