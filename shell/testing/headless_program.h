// The program run headless on a thread of its own, for tests and checks: its real start-up,
// managers, loop and shutdown, with boxes answered from a list and the shell's events
// reported to the thread that made it. That thread waits for events while it keeps serving
// what the program's threads send it, so it can own the dialogs the managers talk to.
#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/message_queue.h"
#include "shell/main_program.h"

namespace shell::testing {

using namespace std::chrono_literals;

struct HeadlessSetup {
  std::filesystem::path directory;  // the program's folder; PENSIRO.DAT is looked for here
  DataFileOpener openDataFile;      // empty: the file itself
  platform::Profile* userProfile = nullptr;  // null: an empty one (the built-in money settings)
  bool startManagers = true;
  std::function<void()> resumeSystemShutdown;
  std::function<void(AppContext&)> onRunning;  // on the program's thread, before its loop
  std::function<void(ProgramOptions&)> adjust;  // last say over the options (the desktop's main window ...)
};

inline HeadlessSetup setupIn(const std::filesystem::path& directory) {
  HeadlessSetup s;
  s.directory = directory;
  return s;
}

struct EventRecord {
  ShellEvent event;
  std::uintptr_t value;
};

class HeadlessProgram {
 public:
  explicit HeadlessProgram(HeadlessSetup setup);
  ~HeadlessProgram();  // shuts a running program down and waits for its end
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  void start();
  // Start, then wait for UC_DATA_LOADED and the five managers' announcements.
  bool startAndWaitRunning(std::chrono::milliseconds timeout = 20s);

  // Serves this thread's messages until `e` (with that value, when given) has been seen
  // `count` times; false when the time ran out (a failure guard, never a pacing).
  bool waitFor(ShellEvent e, std::optional<std::uintptr_t> value = std::nullopt, std::size_t count = 1,
               std::chrono::milliseconds timeout = 20s);
  std::size_t countOf(ShellEvent e, std::optional<std::uintptr_t> value = std::nullopt) const;
  std::vector<EventRecord> events() const;

  // Waits until the manager has served every message posted to it before the call, then
  // delivers what it posted to this thread's windows meanwhile.
  bool settle(Manager m, std::chrono::milliseconds timeout = 20s);

  void beginShutdown(std::uint32_t carried = 0);
  // Waits for the program's end; its result (code 1 and a note when the time ran out).
  ProgramResult finish(std::chrono::milliseconds timeout = 30s);
  bool finished() const;

  AppContext& context() { return *ctx_; }  // from start() until finish()
  WindowHandle mainWindow() const { return main_; }
  // Runs f on the main window's thread and answers what it answers.
  template <class F> auto onMain(F f) {
    decltype(f()) out{};
    platform::runOnWindowThread(main_, [&]() -> platform::MResult {
      out = f();
      return 0;
    });
    return out;
  }
  WindowHandle manager(Manager m) const { return ctx_ ? ctx_->manager(m) : 0; }
  RecordedBoxes& boxes() { return boxes_; }
  const std::filesystem::path& directory() const { return setup_.directory; }

 private:
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  void record(ShellEvent e, std::uintptr_t value);

  HeadlessSetup setup_;
  RecordedBoxes boxes_;
  std::unique_ptr<platform::Profile> emptyUser_;
  std::unique_ptr<platform::MessageQueue> ownQueue_;
  WindowHandle events_ = 0;  // on the test thread: woken by each event
  mutable std::mutex mutex_;
  std::vector<EventRecord> log_;
  bool finished_ = false;
  ProgramResult result_;
  std::thread thread_;
  AppContext* ctx_ = nullptr;
  WindowHandle main_ = 0;
  std::condition_variable started_;
  bool running_ = false;
};

}  // namespace shell::testing
