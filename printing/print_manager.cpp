// The Print Manager (window id 1004): every printed listing. Copied requests answer at once
// and print from their copy on a second pass; each job asks for the printer, opens the job
// on the chosen queue, binds its fonts, draws the listing and hands the document over.
#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "pensiro/packet_messages.h"
#include "pensiro/print_messages.h"
#include "pensirolib.h"
#include "platform/message_queue.h"
#include "platform/services/beep.h"
#include "housekeeping/file_tool_data.h"
#include "printing/file_list_listing.h"
#include "printing/listing_drawing.h"
#include "news/connect_data.h"
#include "printing/internet_summary.h"
#include "printing/open_print_job.h"
#include "printing/print_block.h"
#include "printing/print_fonts.h"
#include "printing/printer_setup_dialog.h"
#include "printing/table_listing.h"
#include "printing/text_listing.h"
#include "printing/valuation_report.h"
#include "shell/app_context.h"
#include "shell/packet_manager.h"

namespace printing {

using namespace platform;
using orv::valuation::ValuationCase;
using platform::print::PresentationSpace;

namespace {

shell::AppContext& ctxOf(PrintManagerBlock& b) { return *b.common.ctx; }

// What differs between the kinds of listing; runJob does the rest. It calls draw before it
// returns, so the lambdas below can capture their function's locals by reference.
struct Listing {
  std::uint16_t dialogMode = 0;
  bool quietOpen = false;  // no status before the job is open, none on failure
  bool oneQueueAsksNot = false;  // with a single queue there is nothing to choose
  std::function<void(PresentationSpace&, const FontChoice&, const std::vector<FontMetrics>&)> draw;
};

// A job from the printer dialog to the end of the document; false when nothing printed.
bool runJob(PrintManagerBlock& b, const Listing& l) {
  b.usPrintDialogMode = l.dialogMode;
  // With the flag set and exactly one queue, queue 0 is taken without the dialog. With none or
  // several the dialog still comes.
  const bool ask = !(l.oneQueueAsksNot && b.cQueues == 1);
  if (ask && runPrinterDialog(b) != kDidOk) return false;
  if (!l.quietOpen) setStatusText(b, kStatusPreparing);
  std::unique_ptr<platform::print::PrintJob> job;
  const std::int32_t queue = ask ? b.iQueueChoice : 0;
  // Guards the index into the table: with no queues even choice 0 is out of range and counts as a
  // failed open.
  const bool haveQueue = queue >= 0 && static_cast<std::uint32_t>(queue) < b.cQueues;
  if (!haveQueue || OpenPrintJob(b, b.hwndSelf, b.pQueueTable[queue], &job) != 0) {
    if (!l.quietOpen) setStatusText(b, kStatusUnable);
    return false;
  }
  if (l.quietOpen) setStatusText(b, kStatusPreparing);
  // The space comes from the job, so all drawing must be done before ClosePrintJob finishes it.
  PresentationSpace& ps = job->ps();
  const std::vector<FontMetrics> fonts = ps.queryFonts();
  const FontChoice choice = ChoosePrintFonts(fonts.data(), fonts.size());
  l.draw(ps, choice, fonts);
  ClosePrintJob(b, *job);
  return true;
}

// Asks the packet manager for a table and returns its title. The caller's header is the buffer for
// the answer, reset for each question so nothing of the previous table stays in it. No buffer, no
// packet window or an unknown key gives nullopt.
std::optional<std::string> findTitle(PrintManagerBlock& b, const char* key, datafile::TableHeader* header) {
  if (!header || !b.hwndPacket) return std::nullopt;
  *header = datafile::TableHeader();
  if (!sendMessage(b.hwndPacket, UM_FIND_TABLE, mpFromPtr(key), mpFromPtr(header))) return std::nullopt;
  return std::string(header->title());
}

void printValuation(PrintManagerBlock& b, const ValuationCase& vc) {
  Listing l;
  l.dialogMode = 1;
  l.draw = [&](PresentationSpace& ps, const FontChoice&, const std::vector<FontMetrics>&) {
    // Allocated inside draw, so a cancelled dialog costs nothing. A null header is allowed:
    // findTitle then finds no titles and the report is still drawn.
    auto* header = static_cast<datafile::TableHeader*>(shell::poolAllocate(ctxOf(b), sizeof(datafile::TableHeader)));
    ReportInputs in;
    in.preparedFor = b.szPreparedFor;
    in.now = b.pClock->now();
    in.suspectProcessor = CrippleChip() != 0;
    in.tableTitle = [&](const char* key) { return findTitle(b, key, header); };
    drawValuationReport(ps, vc, in);
    if (header) shell::poolFree(ctxOf(b), header, sizeof(datafile::TableHeader));
  };
  runJob(b, l);
}

void printTables(PrintManagerBlock& b, const char* keyList) {
  std::vector<std::string> keys;
  // The keys stand one after another, each with its closing zero, and an empty string ends the
  // list: "AB\0CD\0\0" gives two keys.
  for (const char* k = keyList; *k; k += std::strlen(k) + 1) keys.emplace_back(k);
  Listing l;
  l.draw = [&](PresentationSpace& ps, const FontChoice&, const std::vector<FontMetrics>&) {
    // Both buffers are kept in the block while the listing prints and serve every table in turn;
    // fetch copies the results out before the next call reuses them.
    b.pTableHeader = static_cast<datafile::TableHeader*>(shell::poolAllocate(ctxOf(b), sizeof(datafile::TableHeader)));
    b.pRates = static_cast<double*>(shell::poolAllocate(ctxOf(b), kListingRates * sizeof(double)));
    const TableFetch fetch = [&](const std::string& key, datafile::TableHeader& h, double* rates) {
      if (!b.pTableHeader || !b.pRates || !b.hwndPacket) return false;
      *b.pTableHeader = datafile::TableHeader();
      if (!sendMessage(b.hwndPacket, UM_FIND_TABLE, mpFromPtr(key.c_str()), mpFromPtr(b.pTableHeader))) return false;
      // Cleared before setRateRequest, which writes the request into the same array; the other
      // order would wipe it out.
      std::memset(b.pRates, 0, kListingRates * sizeof(double));
      shell::setRateRequest(b.pRates, 0, 0);
      // Zero is the good answer here, unlike UM_FIND_TABLE above. If the rates fail, the table
      // still counts as found and its rates are all 0.0.
      const bool filled = sendMessage(b.hwndPacket, UM_GET_RATES, mpFromPtr(key.c_str()), mpFromPtr(b.pRates)) == 0;
      h = *b.pTableHeader;
      for (int i = 0; i < kListingRates; ++i) rates[i] = filled ? b.pRates[i] : 0.0;
      return true;
    };
    drawTableListing(ps, keys, fetch, b.pClock->now());
    if (b.pTableHeader) shell::poolFree(ctxOf(b), b.pTableHeader, sizeof(datafile::TableHeader));
    if (b.pRates) shell::poolFree(ctxOf(b), b.pRates, kListingRates * sizeof(double));
    // Reset after freeing, so the block, which outlives the job, holds no pointers to released
    // memory.
    b.pTableHeader = nullptr;
    b.pRates = nullptr;
  };
  runJob(b, l);
}

void printText(PrintManagerBlock& b, char** lines, bool roman) {
  std::vector<std::string> text;
  // The array ends with a null pointer; a null array gives an empty listing. The strings are
  // copies, and runRequest frees the originals afterwards.
  for (char** p = lines; p && *p; ++p) text.emplace_back(*p);
  Listing l;
  l.quietOpen = true;
  l.draw = [&](PresentationSpace& ps, const FontChoice& c, const std::vector<FontMetrics>& fonts) {
    // Either face is bound to id 2, so releasing that one id is enough for both kinds.
    bindPrintFonts(ps, fonts, {{2, roman ? c.romanNormal : c.courierBold, !roman}});
    printTextLines(ps, text, roman);
    releasePrintFonts(ps, {2});
  };
  runJob(b, l);
}

// The file tools' result set, read in place: its dialog keeps it until the busy flag is 0.
void printFiles(PrintManagerBlock& b, housekeeping::FILETOOLDATA& f) {
  postMessage(f.hwndSelf, msg::SysCommand, sc::Minimize, 0);
  Listing l;
  l.draw = [&](PresentationSpace& ps, const FontChoice& c, const std::vector<FontMetrics>& fonts) {
    // The first of Courier normal, Courier bold and roman normal that was found. If none was, the
    // match is 0, the binding fails with a beep and the listing is still drawn.
    const std::int32_t bodyFont = c.courierNormal ? c.courierNormal : c.courierBold ? c.courierBold : c.romanNormal;
    if (!bindPrintFonts(ps, fonts, {{1, c.romanBold, true}, {2, c.romanNormal, false}, {5, bodyFont, false}}))
      beep(600, 3000);
    printFileList(ps, f.kind, f.results->entries(), b.pClock->now());
    releasePrintFonts(ps, {1, 2, 5});
  };
  runJob(b, l);
  // Cleared after the job whether it printed or was cancelled. From here on the dialog may drop
  // its data, so f must not be touched again.
  f.fPrintBusy = 0;
  setStatusText(b, " ");
}

void printSummary(PrintManagerBlock& b, const news::CONNECTDATA& d) {
  // The count is capped at kMaxMonths, so a larger cMonths does not carry the copy past that many
  // records.
  const std::vector<news::MonthSummary> months(d.months, d.months + std::min<std::size_t>(d.cMonths, news::kMaxMonths));
  Listing l;
  l.oneQueueAsksNot = true;
  l.draw = [&](PresentationSpace& ps, const FontChoice& c, const std::vector<FontMetrics>& fonts) {
    bindPrintFonts(ps, fonts, {{1, c.romanBold, true}, {2, c.romanNormal, false}, {3, c.romanBold, true}});
    printInternetSummary(ps, d.usOption, months, b.pClock->now());
    releasePrintFonts(ps, {1, 2, 3});
  };
  runJob(b, l);
}

// The text listing's lines and their array belong to the Print Manager once sent.
void freeTextLines(PrintManagerBlock& b, char** lines) {
  if (!lines) return;
  std::size_t n = 0;
  // The size handed back is computed from the text, so a line must still have the length it was
  // allocated for.
  for (; lines[n]; ++n) shell::poolFree(ctxOf(b), lines[n], std::strlen(lines[n]) + 1);
  // The closing null pointer is part of the array: three lines mean four pointers.
  shell::poolFree(ctxOf(b), lines, (n + 1) * sizeof(char*));
}

// Bytes in a key list with its final zero: "AB\0CD\0\0" is 3 + 3 + 1 = 7, an empty list 1. The
// copy is freed by the size computed here, so it must stay unaltered while it prints.
std::size_t keyListSize(const char* keys) {
  const char* k = keys;
  while (*k) k += std::strlen(k) + 1;
  return static_cast<std::size_t>(k - keys) + 1;
}

// Runs one job request (a phase-1 copy or a text listing) and releases its data.
void runRequest(PrintManagerBlock& b, MParam mp1, MParam mp2) {
  const std::uint16_t code = lowWord(mp1);
  shell::AppContext& ctx = ctxOf(b);
  if (code == PRINT_VALUATION) {
    auto* copy = mpToPtr<ValuationCase>(mp2);
    // With a close waiting the listing is skipped, but the copy below is still released.
    if (!b.fCloseWaiting) printValuation(b, *copy);
    // The copy was built in a pool block by placement new, so its destructor is called by hand
    // before the block goes back.
    copy->~ValuationCase();
    shell::poolFree(ctx, copy, sizeof(ValuationCase));
  } else if (code == PRINT_DECREMENT_TABLES) {
    auto* copy = mpToPtr<char>(mp2);
    if (!b.fCloseWaiting) printTables(b, copy);
    shell::poolFree(ctx, copy, keyListSize(copy));
  } else if (code == PRINT_INTERNET_SUMMARY) {
    auto* copy = mpToPtr<news::CONNECTDATA>(mp2);
    if (!b.fCloseWaiting) printSummary(b, *copy);
    shell::poolFree(ctx, copy, sizeof(news::CONNECTDATA));
  } else if (code == PRINT_TEXT_LINES) {
    auto** lines = mpToPtr<char*>(mp2);
    // For text lines the high word is the roman flag, not a phase.
    if (!b.fCloseWaiting) printText(b, lines, highWord(mp1) != 0);
    freeTextLines(b, lines);
  } else if (code == PRINT_FILE_LIST) {
    // The record stays the dialog's: nothing is freed, and on the skipped path the busy flag is
    // still cleared to let the dialog go.
    auto* files = mpToPtr<housekeeping::FILETOOLDATA>(mp2);
    if (!b.fCloseWaiting) printFiles(b, *files);
    else files->fPrintBusy = 0;
  }
}

// Releases what the block owns, then ends the window. The block is not used after finishClose, and
// callers must not use it after this either.
void closeNow(PrintManagerBlock& b, WindowHandle window) {
  freeQueueTable(b);
  delete b.pClock;
  b.pClock = nullptr;
  shell::finishClose(b.common, window, b.closeParam);
}

// A job request: at once, or after the job that is running (whose dialog loop brought it).
void jobRequest(PrintManagerBlock& b, WindowHandle window, MParam mp1, MParam mp2) {
  if (b.fBusy) {
    // The running job's dialog loop delivered this request, so starting it now would nest one job
    // in another.
    if (b.cPending < PrintManagerBlock::kMaxPending && !b.fCloseWaiting)
      b.aPending[b.cPending++] = {mp1, mp2};
    else
      runRequest(b, mp1, mp2);  // with a close waiting (or no room) it only releases the data
    return;
  }
  b.fBusy = true;
  runRequest(b, mp1, mp2);
  // cPending is read afresh on each turn, because a waiting job's own dialog can bring in more. It
  // goes back to zero after the loop, so the 32 places serve the whole run.
  for (std::uint32_t i = 0; i < b.cPending; ++i) runRequest(b, b.aPending[i].mp1, b.aPending[i].mp2);
  b.cPending = 0;
  b.fBusy = false;
  // Carries out the close that UM_CLOSE put off. It must come last, as the block may be gone
  // afterwards.
  if (b.fCloseWaiting) closeNow(b, window);
}

// Phase 0 carries the sender's data: it is copied and the copy posted to this window as phase 1,
// so the sender need not wait for the printing. Phase 1 hands the copy to jobRequest, and
// runRequest releases it in the end.
void handleRequest(PrintManagerBlock& b, WindowHandle window, MParam mp1, MParam mp2) {
  const std::uint16_t code = lowWord(mp1), phase = highWord(mp1);
  shell::AppContext& ctx = ctxOf(b);
  switch (code) {
    case PRINT_VALUATION: {
      if (phase == 0) {
        const auto* src = mpToPtr<const ValuationCase>(mp2);
        // A null source or a full pool drops the request without a message.
        void* block = src ? shell::poolAllocate(ctx, sizeof(ValuationCase)) : nullptr;
        if (!block) return;
        auto* copy = new (block) ValuationCase(*src);
        // If the post fails, no phase 1 will come to release the copy, so it is undone here.
        if (!shell::postUntilTaken(window, msg::User, makeParam(code, 1), mpFromPtr(copy))) {
          copy->~ValuationCase();
          shell::poolFree(ctx, copy, sizeof(ValuationCase));
        }
      } else if (phase == 1 && mp2) {
        jobRequest(b, window, mp1, mp2);
      }
      return;
    }
    case PRINT_DECREMENT_TABLES: {
      if (phase == 0) {
        const char* src = mpToPtr<const char>(mp2);
        if (!src) return;
        const std::size_t n = keyListSize(src);
        auto* copy = static_cast<char*>(shell::poolAllocate(ctx, n));
        if (!copy) return;
        std::memcpy(copy, src, n);
        if (!shell::postUntilTaken(window, msg::User, makeParam(code, 1), mpFromPtr(copy)))
          shell::poolFree(ctx, copy, n);
      } else if (phase == 1 && mp2) {
        jobRequest(b, window, mp1, mp2);
      }
      return;
    }
    case PRINT_INTERNET_SUMMARY: {  // the connect time dialog's record, copied whole
      if (phase == 0) {
        const auto* src = mpToPtr<const news::CONNECTDATA>(mp2);
        void* block = src ? shell::poolAllocate(ctx, sizeof(news::CONNECTDATA)) : nullptr;
        if (!block) return;
        // Copied as plain bytes, which is why runRequest frees this record without calling a
        // destructor.
        std::memcpy(block, src, sizeof(news::CONNECTDATA));
        if (!shell::postUntilTaken(window, msg::User, makeParam(code, 1), mpFromPtr(block)))
          shell::poolFree(ctx, block, sizeof(news::CONNECTDATA));
      } else if (phase == 1 && mp2) {
        jobRequest(b, window, mp1, mp2);
      }
      return;
    }
    case PRINT_TEXT_LINES:
    case PRINT_FILE_LIST:
      // These two have no copying phase: the text lines already belong to this manager and the
      // file list is read in place.
      if (mp2) jobRequest(b, window, mp1, mp2);
      return;
    default:
      return;  // other codes, and listings whose records this program does not have yet
  }
}

}  // namespace

}  // namespace printing

namespace shell {

// On creation the block is made and filled from the application context; later messages find it
// through the window. User messages become print requests, and a close is carried out at once or
// put off until the running job ends.
platform::MResult PrintManagerProc(WindowHandle window, platform::MsgId msg, platform::MParam mp1, platform::MParam mp2) {
  using printing::PrintManagerBlock;
  if (msg == platform::msg::Create) {
    auto* b = createManagerRecord<PrintManagerBlock>(window, mp1, mp2);
    if (!b) return 1;
    AppContext& ctx = *b->common.ctx;
    b->hwndSelf = window;
    b->hwndOwner = ctx.hwndMain;
    b->hwndPacket = ctx.manager(Manager::Packet);
    b->pPool = ctx.pool ? ctx.pool->base() : nullptr;
    // The block takes over the clock here, and closeNow deletes it.
    b->pClock = platform::clockFromEnvironment().release();
    // At most 1023 characters of the directory are copied, so the last zero of the 1024-character
    // array stays in place.
    if (ctx.profile)
      if (auto dir = ctx.profile->queryString(printing::kPrintProfileApp, printing::kPrintDirectoryKey))
        std::strncpy(b->szPdfDirectory, dir->c_str(), sizeof b->szPdfDirectory - 1);
    postUntilTaken(b->common.owner, UM_HANDLE, ID_PRINT_MANAGER, window);
    printing::buildQueueTable(*b);
    return 0;
  }
  auto* b = platform::windowPtr<PrintManagerBlock>(window, 0);
  // Without a block, as before creation is complete, messages get the default handling.
  if (!b) return platform::defaultWindowProc(window, msg, mp1, mp2);
  switch (msg) {
    case platform::msg::User:
      printing::handleRequest(*b, window, mp1, mp2);
      return 0;
    case UM_SYNC:
      answerSync(b->common, window);
      return 0;
    case UM_CLOSE:
      // Saved in the block because closeNow may run much later, from jobRequest.
      b->closeParam = mp2;
      if (b->fBusy) {
        // A job is running (this arrived through its dialog's loop): it ends first.
        b->fCloseWaiting = true;
        // Ending the dialog lets runJob return to jobRequest, which then closes. Closing right
        // here would free the queue table and the clock under the running job.
        printing::cancelPrinterDialog(*b);
        return 0;
      }
      printing::closeNow(*b, window);
      return 0;
    default:
      return platform::defaultWindowProc(window, msg, mp1, mp2);
  }
}

}  // namespace shell
