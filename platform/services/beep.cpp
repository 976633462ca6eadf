#include "platform/services/beep.h"

namespace platform {

void Beeper::setHook(Hook hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

void Beeper::beep(unsigned frequencyHz, unsigned durationMs) {
  const Beep b{frequencyHz, durationMs};
  Hook hook;
  {
    std::lock_guard lock(mutex_);
    if (history_.size() == kHistory) history_.erase(history_.begin());
    history_.push_back(b);
    hook = hook_;
  }
  if (hook) hook(b);  // outside the lock: a hook may take its time playing the sound
}

std::vector<Beep> Beeper::history() const {
  std::lock_guard lock(mutex_);
  return history_;
}

void Beeper::clearHistory() {
  std::lock_guard lock(mutex_);
  history_.clear();
}

Beeper& processBeeper() {
  static Beeper beeper;
  return beeper;
}

}  // namespace platform
