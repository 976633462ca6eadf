// The job properties dialog of a queue (DevPostDeviceModes): paper size, orientation and
// copies of the queue's driver data, edited in place. Runs modal on the calling thread.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/message.h"

namespace platform::print {

inline constexpr std::uint16_t kJobPropertiesDialog = 9300;
inline constexpr std::uint16_t kJobPaper = 301;        // drop-down list
inline constexpr std::uint16_t kJobPortrait = 302;     // radio buttons
inline constexpr std::uint16_t kJobLandscape = 303;
inline constexpr std::uint16_t kJobCopies = 304;       // entry field, 1 to 99

inline constexpr long kDevOk = 1;
inline constexpr long kDevError = -1;
// The reason of the last failure on this thread (WinGetLastError's answer).
inline constexpr unsigned long kErrorInvalidDriverData = 0x1206;

// 1 when the dialog ended (OK stores the choices; Cancel leaves the data as it was),
// kDevError when the data is not a job properties record (see lastDeviceError).
long postJobProperties(WindowHandle owner, std::uint8_t* driverData, std::size_t size);
unsigned long lastDeviceError();

}  // namespace platform::print
