// Threads known by a small number, as the program's registries keep them: started here,
// awaited by number from any thread (DosCreateThread, DosWaitThread). A number is never
// reused within a run; 0 is no thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

using ThreadId = std::uint32_t;

// Starts `body` on a new thread; its number, or 0 when no thread could be started.
ThreadId startThread(std::function<void()> body);
// The calling thread's number; 0 for a thread not started by startThread.
ThreadId currentThreadId();
// Waits until the thread has ended (and releases it). True when it has ended, or when
// no such thread is known (ended and awaited before, or never started here); false when
// the wait ran out first. A thread cannot wait for itself (false at once).
bool waitThread(ThreadId id, std::chrono::milliseconds timeout = std::chrono::milliseconds{-1});
// True while the thread runs.
bool threadRunning(ThreadId id);

}  // namespace platform
