// A mutex as the program's threads use it: requested with a wait that may be given up after
// a time, released by the thread that holds it, and requested again by its holder without
// blocking (each request needs its release).
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class Mutex {
 public:
  static constexpr std::chrono::milliseconds kIndefinite{-1};

  explicit Mutex(std::string name = {}) : name_(std::move(name)) {}
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // True once held; false when the wait ran out first.
  bool request(std::chrono::milliseconds timeout = kIndefinite);
  // False, changing nothing, when the calling thread does not hold it.
  bool release();
  bool heldByThisThread() const;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::thread::id owner_;
  unsigned count_ = 0;
};

// Holds a mutex for a scope.
class MutexGuard {
 public:
  explicit MutexGuard(Mutex& m) : m_(m) { m_.request(); }
  ~MutexGuard() { m_.release(); }
  MutexGuard(const MutexGuard&) = delete;
  MutexGuard& operator=(const MutexGuard&) = delete;

 private:
  Mutex& m_;
};

}  // namespace platform
