// The backup-marking thread: it holds its own copy of the paths, so it may outlive the
// dialog; the main window can stop it through the registry's stop flag.
#include <string>
#include <vector>

#include "housekeeping/dialog/file_tool_steps.h"
#include "housekeeping/file_actions.h"
#include "pensiro/main_window_messages.h"
#include "pensiro/stop_flag.h"
#include "platform/services/archive_mark.h"

namespace housekeeping {

using namespace platform;

namespace {

void postStatus(shell::AppContext& ctx, WindowHandle main, const std::string& text) {
  std::size_t n = 0;
  if (char* s = shell::poolString(ctx, text.c_str(), &n))
    if (!postMessage(main, UM_STATUS_LINE, mpFromPtr(s), 0)) shell::poolFree(ctx, s, n);
}

}  // namespace

ThreadId startMarkingThread(shell::AppContext& ctx, WindowHandle mainWindow, std::vector<std::string> paths) {
  shell::AppContext* c = &ctx;
  return startThread([c, mainWindow, paths = std::move(paths)] {
    StopFlag stop = makeStopFlag();
    const ThreadId self = currentThreadId();
    sendMessage(mainWindow, UM_THREAD_STARTED, self, mpFromPtr("Marking Files as being Backed Up"));
    sendMessage(mainWindow, UM_THREAD_STOPFLAG, self, mpFromPtr(&stop));
    for (const std::string& text : paths) {
      if (stop->load()) break;
      const std::string path = withoutZeroMarker(text);
      postStatus(*c, mainWindow, "Marking as Backed Up: " + path);
      clearArchive(path);  // a file that cannot be marked keeps showing as needing backup
    }
    postStatus(*c, mainWindow, "");
    if (!stop->load()) postMessage(mainWindow, UM_THREAD_ENDED, self, 0);
  });
}

}  // namespace housekeeping
