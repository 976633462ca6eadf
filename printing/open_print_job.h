// Opening and closing a job on a queue of the table, with the boxes and status texts the
// Print Manager shows.
#pragma once
#include <memory>
#include <string>

#include "platform/print/print_job.h"
#include "printing/print_block.h"

namespace printing {

// 0 and the job; 1 when the device context cannot be opened (box shown); 2 when the
// presentation space cannot be created (box shown).
int OpenPrintJob(PrintManagerBlock& b, WindowHandle boxOwner, const QueueEntry& queue,
                 std::unique_ptr<platform::print::PrintJob>* job);
// Ends the document and hands it to the queue: the status line then says where it went
// (a PDF file) or is cleared; a job that could not be delivered gets a box.
void ClosePrintJob(PrintManagerBlock& b, platform::print::PrintJob& job);
void setStatusText(PrintManagerBlock& b, const char* text);

inline constexpr char kPrinterThreadTitle[] = "PRINTER THREAD";
inline constexpr char kStatusPreparing[] = "Preparing printer listing...";
inline constexpr char kStatusUnable[] = "Unable to open printer...";

}  // namespace printing
