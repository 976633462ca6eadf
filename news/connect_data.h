// The connect time dialog's record, also what the Print Manager's internet summary reads.
#pragma once
#include <cstdint>

#include "news/connect_log.h"
#include "platform/message.h"

namespace shell { struct AppContext; }

namespace news {

inline constexpr std::size_t kMaxMonths = 60;

struct CONNECTDATA {
  std::uint16_t usSize = sizeof(CONNECTDATA);
  shell::AppContext* ctx = nullptr;
  platform::WindowHandle hwndMain = 0;
  platform::WindowHandle hwndHelp = 0;
  platform::WindowHandle hwndDiskManager = 0;
  platform::WindowHandle hwndPrintManager = 0;
  std::uint32_t hSwitch = 0;  // its task list entry
  int xRestore = 0, yRestore = 0;  // dialog units that centre it on the screen
  std::uint32_t fInTransition = 0;  // 1 while being minimised or restored
  std::uint16_t usOption = static_cast<std::uint16_t>(Rounding::DecimalHour);  // 719-722
  std::uint16_t cMonths = 0;  // rows filled; a longer log keeps its first 60 months
  MonthSummary months[kMaxMonths] = {};
};

}  // namespace news
