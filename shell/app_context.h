// The record the main program builds for the whole run and hands to the main window and
// every manager thread. The main thread owns it, except what other threads read (pool,
// mutexes, manager windows: atomics) and the manager threads the Packet Manager starts.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "datafile/file_io.h"
#include "pensiro/shell_messages.h"
#include "pensiro/stop_flag.h"
#include "platform/message.h"
#include "platform/services/clock.h"
#include "platform/services/mutex.h"
#include "platform/services/profile.h"
#include "platform/services/shared_pool.h"
#include "platform/services/threads.h"
#include "shell/message_boxes.h"

namespace shell {

using platform::WindowHandle;

// The five managers, in the order their slots are kept.
enum class Manager : int { Packet = 0, Calc = 1, Print = 2, Valuation = 3, Disk = 4 };
inline constexpr int kManagerCount = 5;
// Slot of a registry id (1001, 1003-1006), or -1.
int managerSlot(std::uint16_t id);
std::uint16_t managerId(Manager m);

// How the Packet Manager opens its data file (a seam: tests hand in failing files).
// Null with the reason in *error when the file cannot be opened.
using DataFileOpener =
    std::function<std::unique_ptr<datafile::FileIo>(const std::filesystem::path& path, std::string* error)>;
std::unique_ptr<datafile::FileIo> openDataFileForUpdate(const std::filesystem::path& path, std::string* error);

// What the shell reports as it runs (on the thread named), for headless runs and tests.
enum class ShellEvent {
  ManagerRegistered,   // main thread; value: the registry id
  DataLoaded,          // main thread; the Packet Manager has finished its creation
  DataMissing,         // main thread; the data file could not be opened
  ShutdownAbandoned,   // main thread; "No" to a background thread question
  HandshakeStarted,    // main thread; the managers are being synchronised
  SyncAnswered,        // main thread; a UM_SYNC reached the main window, value: its sender
  LoopEnded,           // main thread; value: the carried value
};
using ShellObserver = std::function<void(ShellEvent, std::uintptr_t value)>;

struct BackgroundSlot {
  platform::ThreadId thread = 0;      // 0: free slot
  StopFlag stopFlag;                  // shared with the thread
  char* name = nullptr;               // pool string
  std::size_t nameSize = 0;
};

struct AppContext {
  std::uint16_t size = sizeof(AppContext);
  std::uint16_t mode = 0;
  platform::SharedPool* pool = nullptr;
  std::filesystem::path programPath;
  platform::Profile* profile = nullptr;      // PENSIRO.INI
  platform::Profile* userProfile = nullptr;  // national settings; null: the defaults
  const platform::Clock* clock = nullptr;    // today and the time of day, for every thread
  WindowHandle hwndMain = 0;
  WindowHandle hwndFrame = 0;
  std::array<std::atomic<WindowHandle>, kManagerCount> managers{};  // 0 until registered
  std::atomic<WindowHandle> hwndHelp{0};
  platform::Mutex* msgBoxMutex = nullptr;
  platform::Mutex* poolMutex = nullptr;
  std::array<std::atomic<platform::ThreadId>, kManagerCount> managerThreads{};
  std::array<BackgroundSlot, MAX_BACKGROUND_THREADS> background{};
  std::array<WindowHandle, MAX_TOOL_DIALOGS> toolDialogs{};
  std::array<WindowHandle, MAX_CV_DIALOGS> cvDialogs{};
  bool firstPaint = true;
  bool corporateMode = false;
  std::array<char*, STATUS_LINES> statusLines{};
  std::array<std::size_t, STATUS_LINES> statusLineSizes{};
  char* selectedArea = nullptr;
  std::size_t selectedAreaSize = 0;
  WindowHandle startupScreen = 0;
  std::uint32_t shutdownCounter = 0;  // main thread only
  std::uint32_t carriedValue = 0;
  // The managers the running handshake phase still waits for (main thread only), so that
  // an answer from a window that was not asked, or a second answer, never counts.
  int handshakePhase = 0;  // 0 idle, 1 synchronising, 2 closing, 3 done
  std::array<WindowHandle, kManagerCount> handshakeAwaited{};
  std::array<bool, kManagerCount> closeSent{};  // UM_CLOSE posted to that manager

  // Seams the main program fills in.
  MessageBoxes* boxes = nullptr;
  DataFileOpener openDataFile;  // empty: openDataFileForUpdate
  ShellObserver observer;       // may be empty
  // Called with the carried value 1 when the loop ends after the system's own shutdown.
  std::function<void()> resumeSystemShutdown;

  // The desktop's main window (main_window.h): start-up phase, checks and dialogs.
  std::uint32_t startupScreenMs = 2500;
  std::function<bool()> defectiveDivision;  // the defective floating-point division check
  std::function<bool()> coprocessorPresent;  // the numeric co-processor check
  std::array<std::int32_t, 3> can82mSums{}, can82fSums{};  // expected check sums
  // Opens a commuted value dialog from the template for the current mode; 0 when none.
  std::function<WindowHandle(AppContext&, std::uint16_t templateId)> openCvDialog;
  WindowHandle helpInstance = 0;  // the main thread's own handle of hwndHelp
  bool startupRan = false;        // the start-up phase runs once
  std::uint32_t accelTable = 0;   // 1 while the main window's table is set

  WindowHandle manager(Manager m) const { return managers[static_cast<int>(m)].load(); }
  void notify(ShellEvent e, std::uintptr_t value = 0) const {
    if (observer) observer(e, value);
  }
};

// Pool blocks under the pool mutex. Null when the pool is full.
void* poolAllocate(AppContext& ctx, std::size_t size);
void poolFree(AppContext& ctx, void* block, std::size_t size);
// A zero-terminated pool copy of text; null when the pool is full.
char* poolString(AppContext& ctx, const char* text, std::size_t* size);

// Posts, retrying every millisecond while the target's queue is full (serving what other
// threads send meanwhile); false only when the window is gone.
bool postUntilTaken(WindowHandle window, platform::MsgId msg, platform::MParam mp1, platform::MParam mp2);

// A box shown from a manager or background thread: under the message-box mutex.
int showBoxLocked(AppContext& ctx, BoxKind kind, WindowHandle owner, const std::string& title,
                  const std::string& text);

}  // namespace shell
