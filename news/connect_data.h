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
  std::uint16_t usOption = static_cast<std::uint16_t>(Rounding::DecimalHour);  // 719-722
  std::uint16_t cMonths = 0;  // rows filled; a longer log keeps its first 60 months
  MonthSummary months[kMaxMonths] = {};
};

}  // namespace news
