// How many sends from other threads wait for a window's thread: lets a test know that a
// request it made from another thread is queued, without guessing a time.
#pragma once
#include <cstddef>

#include "platform/message.h"

namespace platform {

std::size_t sendsWaitingFor(WindowHandle window);  // 0 also when there is no such window

}  // namespace platform
