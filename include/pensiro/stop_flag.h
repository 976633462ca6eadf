// A background thread's stop flag, owned jointly by the thread and the main window's
// registry: UM_THREAD_STOPFLAG carries the address of the thread's StopFlag and the
// registry keeps a copy, so whichever lets go last frees it and the main window never
// writes a flag that its thread has already freed.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

using StopFlag = std::shared_ptr<std::atomic<std::int32_t>>;

inline StopFlag makeStopFlag() { return std::make_shared<std::atomic<std::int32_t>>(0); }
