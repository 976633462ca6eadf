// The start-up phase after the main window's first paint: the startup screen for its time,
// the Packet Manager, the check of the shipped mortality tables once the data is loaded,
// and the processor checks when the startup screen goes.
#pragma once
#include <cstdint>

#include "platform/services/profile.h"
#include "shell/app_context.h"

namespace shell {

inline constexpr char kStartupClass[] = "ORV/2 Startup";
inline constexpr std::uint16_t kStartupTimer = 3301;

void beginStartUp(AppContext& ctx, WindowHandle main);          // UC_START_UP
void endStartupScreen(AppContext& ctx, WindowHandle main);      // the startup timer
void checkShippedTables(AppContext& ctx, WindowHandle main);    // UC_DATA_LOADED

// A start counter of a processor warning: read (99 when missing), add 1, past 10 back to
// 0, written back. The box shows when the result is 0.
int bumpWarningCounter(platform::Profile* profile, const char* key);

inline constexpr char kStartupTitle[] = "Startup Process";
inline constexpr char kStartupFailed[] = "Unable to load startup screen";
inline constexpr char kInvalidDataTitle[] = "Invalid Data";
inline constexpr char kInvalidDataText[] =
    "Program data seems inconsistent. Please re-install Orvello for OS/2 Warp.";
inline constexpr char kDefectTitle[] = "Defective Pentium Processor Found!";
inline constexpr char kNoCoprocessorTitle[] = "Numerical Co-Processor Not Found!";
extern const char kDefectText[];
extern const char kNoCoprocessorText[];

}  // namespace shell
