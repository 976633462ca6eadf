// FILETOOLDATA: what one file tools dialog shares with its search and sort threads and
// with the Print Manager, which reads the result set in place while print busy is set.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "housekeeping/found_file.h"
#include "housekeeping/result_set.h"
#include "platform/message.h"
#include "platform/services/threads.h"

namespace housekeeping {

inline constexpr int kMaxSearchThreads = 26;

// Codes posted to the dialog (WM_USER, code in the low word of mp1).
inline constexpr std::uint16_t UC_SEARCH_DONE = 0x1024;   // mp2 the search thread
inline constexpr std::uint16_t UC_DUPSORT_DONE = 0x1028;
inline constexpr std::uint16_t UC_SORT_DONE = 0x1029;
inline constexpr std::uint16_t UC_RELIST_UPPER = 0x102A;
inline constexpr std::uint16_t UC_RELIST_LOWER = 0x102B;

struct FILETOOLDATA {
  std::uint16_t usSize = sizeof(FILETOOLDATA);
  SearchKind kind = SEARCH_TEMP;
  platform::WindowHandle hwndSelf = 0;
  platform::WindowHandle hwndMain = 0;
  platform::WindowHandle hwndHelp = 0;
  platform::WindowHandle hwndPrint = 0;
  std::int32_t lFound = 0;
  std::int32_t cRunning = 0;
  std::array<platform::ThreadId, kMaxSearchThreads> searchThreads{};
  platform::ThreadId sortThread = 0;
  std::unique_ptr<ResultSet> results;  // cancel flag, record count, pointer array, text area
  std::atomic<std::int32_t> fPrintBusy{0};
  std::int32_t cbList = 2;           // bytes of the lower list's FILELIST (kinds 0 and 1)
  std::uint16_t usSortOrder = 1;     // duplicates: 1 by name, 2 by extension
  bool fBeepPending = true;
  bool fInTransition = false;
  bool fClosePending = false;        // closed while the Print Manager still reads
};

}  // namespace housekeeping
