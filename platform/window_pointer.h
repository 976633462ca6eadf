// The mouse pointer over the calling thread's windows: the wait pointer while the thread is
// busy with long work and takes no input (the original's SPTR_WAIT). Requests nest: the
// pointer goes back when the last one ends. The view shows it; a thread without a message
// queue has no windows and nothing to show.
#pragma once

namespace platform {

void showWaitPointer();   // one more request
void clearWaitPointer();  // one fewer (none left: the normal pointer)
bool waitPointerShown();  // for the calling thread

// The wait pointer for one scope.
class WaitPointer {
 public:
  WaitPointer() { showWaitPointer(); }
  ~WaitPointer() { clearWaitPointer(); }
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;
};

}  // namespace platform
