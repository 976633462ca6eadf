// The main program: start-up, the main loop with its handling of the system's quit and
// shutdown requests, and the final clean-up. Runs with or without a display: the view
// (when there is one) supplies the main window's procedure and the message boxes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <array>
#include <string>

#include "platform/services/clock.h"
#include "platform/services/shared_pool.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "shell/app_context.h"

namespace shell {

struct ProgramOptions {
  std::filesystem::path programPath;         // empty: the running program's own file
  std::filesystem::path profilePath;         // empty: PENSIRO.INI beside the program
  platform::Profile* userProfile = nullptr;  // national settings; null: the user's profile
  const platform::Clock* clock = nullptr;    // null: the system clock (PENSIRO_TODAY honoured)
  MessageBoxes* boxes = nullptr;             // where boxes go (required)
  DataFileOpener openDataFile;               // empty: the file itself, for update
  ShellObserver observer;
  std::function<void()> resumeSystemShutdown;
  std::string instanceClass = MAIN_CLASS_NAME;  // the name another running copy is found by
  bool changeDirectory = true;                  // make the program's folder the current one
  bool startManagers = true;                    // the start-up phase (UC_START_UP) right away
  platform::WindowProc mainWindowProc = nullptr;  // null: HeadlessMainWindowProc
  std::size_t poolReserveBytes = platform::SharedPool::kReserveBytes;
  std::size_t poolHeapBytes = platform::SharedPool::kHeapBytes;
  // Called on the main thread once the main window exists, just before the loop runs.
  std::function<void(AppContext&)> onRunning;

  // The view: attached to the main queue before any window exists; what it returns is
  // released only after every manager thread has ended and the windows are gone, so no
  // thread still reaches the view as it goes.
  std::function<std::shared_ptr<void>(platform::MessageQueue&)> attachView;
  // The help library; empty: PENSIRO.HLP beside the program. No file: no help instance.
  std::filesystem::path helpLibrary;
  bool createHelp = true;
  // The desktop's start-up phase (used by MainWindowProc).
  std::uint32_t startupScreenMs = 2500;
  std::function<bool()> defectiveDivision;  // empty: the library's CrippleChip
  std::function<bool()> coprocessorPresent;  // empty: the library's NumericalChip
  std::optional<std::array<std::int32_t, 6>> tableCheckSums;  // empty: the shipped ones
  std::function<WindowHandle(AppContext&, std::uint16_t)> openCvDialog;
};

struct ProgramResult {
  int code = 1;                   // 0 after a normal end, 1 when start-up failed
  std::uint32_t carriedValue = 0;  // of the final UM_QUIT_LOOP
  platform::PoolReport poolAtEnd;  // blocks never freed, just before the pool goes
};

ProgramResult runProgram(const ProgramOptions& options);

// The frame's position record "POSNS" (36 bytes: flags, cy, cx, y, x, then four words
// left 0; y counts from the top of the screen here).
std::array<std::uint8_t, 36> encodeWindowPos(const platform::Rect& r, bool maximized);
bool decodeWindowPos(const std::uint8_t* data, std::size_t size, platform::Rect* r, bool* maximized);
// Where the frame goes without a saved position: full width, 90 % of the height, at the top.
platform::Rect defaultFramePos(platform::ScreenSize screen);
inline constexpr char kHelpTitle[] = "Orvello Help";

// Start-up texts.
inline constexpr char kStartTitle[] = "Unable to Start Application";
inline constexpr char kAlreadyRunning[] = "A version of Orvello is already running!";
inline constexpr char kNoPool[] = "The Main Program has not been able to create a shared memory pool!";

}  // namespace shell
