// Beeps as an observable call: the view installs a hook that plays the sound; with no view
// the beep is only recorded, so tests and headless runs can see that it happened.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

struct Beep {
  unsigned frequencyHz = 0;
  unsigned durationMs = 0;
  bool operator==(const Beep&) const = default;
};

class Beeper {
 public:
  using Hook = std::function<void(const Beep&)>;
  static constexpr std::size_t kHistory = 64;  // the most recent beeps kept

  // Called on the beeping thread; replaces any earlier hook. An empty hook removes it.
  void setHook(Hook hook);
  void beep(unsigned frequencyHz, unsigned durationMs);
  std::vector<Beep> history() const;
  void clearHistory();

 private:
  mutable std::mutex mutex_;
  Hook hook_;
  std::vector<Beep> history_;
};

// The process's beeper, the one the view hooks into.
Beeper& processBeeper();
inline void beep(unsigned frequencyHz, unsigned durationMs) {
  processBeeper().beep(frequencyHz, durationMs);
}

}  // namespace platform
