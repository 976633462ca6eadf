// The Print Manager's instance record (its creation block, kept in the pool for the life of
// its window) and the print queue table it holds. The printer dialog gets the same pointer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "datafile/file_records.h"
#include "platform/message.h"
#include "platform/services/clock.h"
#include "shell/manager_thread.h"

namespace printing {

using platform::WindowHandle;

// One print queue; the texts and the driver data are pool blocks (sizes kept beside them,
// since the printer list text is shortened in place by the printer dialog).
struct QueueEntry {
  char* pszQueueName = nullptr;
  char* pszDriverName = nullptr;
  char* pszPrinters = nullptr;
  std::uint32_t cbDriverData = 0;
  std::uint8_t* pDriverData = nullptr;
  std::size_t cbQueueName = 0, cbDriverName = 0, cbPrinters = 0;
};

struct PrintManagerBlock {
  shell::ManagerCommon common;  // pool, owner, mutex, szName ("Print Manager"), context
  std::uint16_t usSize = sizeof(PrintManagerBlock);
  std::uint16_t usPrintDialogMode = 0;  // 1: the valuation report's dialog
  bool fDialogAccelerators = false;     // the printer dialog's table is set
  char szPreparedFor[80] = "";
  WindowHandle hwndSelf = 0;
  WindowHandle hwndOwner = 0;           // the main window
  WindowHandle hwndPacket = 0;
  std::uintptr_t hHelp = 0;             // no help instance on this platform
  void* pPool = nullptr;
  datafile::TableHeader* pTableHeader = nullptr;  // held while a table listing prints
  double* pRates = nullptr;
  std::int32_t iQueueChoice = 0;
  std::uint32_t cQueues = 0;
  std::uint32_t cbQueueTable = 0;
  QueueEntry* pQueueTable = nullptr;
  char szPdfDirectory[1024] = "";       // profile "PrintDirectory"; empty: the documents folder
  platform::Clock* pClock = nullptr;    // footer times and file names (heap, owned)

  // A job's printer dialog runs a modal loop that also serves this window's queue: jobs
  // that arrive meanwhile wait here and run after it, and a close waits for its end.
  struct PendingJob {
    platform::MParam mp1 = 0, mp2 = 0;
  };
  static constexpr int kMaxPending = 32;
  PendingJob aPending[kMaxPending] = {};
  std::uint32_t cPending = 0;
  bool fBusy = false;
  bool fCloseWaiting = false;
  platform::MParam closeParam = 0;
  WindowHandle hwndDialog = 0;          // the printer dialog while it is open
};

inline constexpr char kPrintProfileApp[] = "ORVELL";
inline constexpr char kPrintDirectoryKey[] = "PrintDirectory";

// Builds the table from the platform's queues; the default queue becomes the choice.
void buildQueueTable(PrintManagerBlock& b);
void freeQueueTable(PrintManagerBlock& b);

}  // namespace printing
