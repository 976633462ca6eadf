/*
 * Opens a print job from an entry of the queue table and finishes it after drawing, reporting to
 * the user by error boxes and the owner's status line. The caller owns the opened job and passes
 * it back for closing.
 */
#include "printing/open_print_job.h"

#include "pensiro/print_messages.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "shell/app_context.h"

namespace printing {

void setStatusText(PrintManagerBlock& b, const char* text) {
  // Sent and not posted, because the text may be a local string, as in ClosePrintJob, that is gone
  // soon after.
  platform::sendMessage(b.hwndOwner, UM_STATUS_TEXT, platform::mpFromPtr(text), 0);
}

int OpenPrintJob(PrintManagerBlock& b, WindowHandle boxOwner, const QueueEntry& queue,
                 std::unique_ptr<platform::print::PrintJob>* job) {
  platform::print::JobSettings s;
  s.pdfDirectory = b.szPdfDirectory;
  s.now = b.pClock->now();
  // One clock reading serves both fields, so they cannot differ.
  s.documentDate = s.now;
  std::string why;
  *job = platform::print::PrintJob::open(queue.pszQueueName ? queue.pszQueueName : "", queue.pDriverData,
                                         queue.cbDriverData, PRINT_DOCUMENT_NAME, s, &why);
  if (!*job) {
    shell::showBoxLocked(*b.common.ctx, shell::BoxKind::Error, boxOwner, kPrinterThreadTitle,
                         "Unable to open Printer Device Context");
    return 1;
  }
  return 0;
}

void ClosePrintJob(PrintManagerBlock& b, platform::print::PrintJob& job) {
  const platform::print::JobResult r = job.finish();
  if (!r.ok) {
    shell::showBoxLocked(*b.common.ctx, shell::BoxKind::Error, b.hwndSelf, kPrinterThreadTitle,
                         "The listing could not be printed: " + r.error);
    // A blank replaces the "Preparing" text, which would otherwise stay after the failure.
    setStatusText(b, " ");
    return;
  }
  if (job.properties().kind == platform::print::QueueKind::PdfFile) {
    const std::string where = "Listing saved as " + r.where;
    setStatusText(b, where.c_str());
  } else {
    setStatusText(b, " ");
  }
}

}  // namespace printing
