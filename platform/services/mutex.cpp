/*
 * Builds a recursive lock with a timeout from an owner and a count, both guarded by a plain mutex
 * that is held only briefly; a count of zero means free.
 */
#include "platform/services/mutex.h"

namespace platform {

bool Mutex::request(std::chrono::milliseconds timeout) {
  const auto me = std::this_thread::get_id();
  std::unique_lock lock(m_);
  if (count_ && owner_ == me) {
    ++count_;
    return true;
  }
  auto isFree = [&] { return count_ == 0; };
  if (timeout < std::chrono::milliseconds::zero()) {
    cv_.wait(lock, isFree);
  } else if (!cv_.wait_for(lock, timeout, isFree)) {
    return false;
  }
  owner_ = me;
  count_ = 1;
  return true;
}

bool Mutex::release() {
  std::unique_lock lock(m_);
  if (!count_ || owner_ != std::this_thread::get_id()) return false;
  if (--count_ == 0) {
    owner_ = {};
    // Unlocked before the notify, so that the woken thread does not at once block on m_.
    lock.unlock();
    cv_.notify_one();
  }
  return true;
}

bool Mutex::heldByThisThread() const {
  std::lock_guard lock(m_);
  return count_ && owner_ == std::this_thread::get_id();
}

}  // namespace platform
