// Timers: a window's timer sends it msg::Timer (mp1 = the timer's number) every period.
// A timer that falls due again before its message was taken still yields one message.
#pragma once
#include <cstdint>

#include "platform/message.h"

namespace platform {

bool startTimer(WindowHandle window, std::uint16_t timerId, std::uint32_t periodMs);
bool stopTimer(WindowHandle window, std::uint16_t timerId);

}  // namespace platform
