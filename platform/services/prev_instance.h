// Finding another running copy of a program for the same user and display. The copy that
// runs holds an exclusive lock (flock) on "<class>@<display>.lock" in the user's runtime
// folder and listens on "<class>@<display>.sock" beside it; a lock that nobody holds
// (a copy that crashed) counts as no copy. Class names match exactly, letter case
// included; they are escaped for the file name, so any text is safe as a class name.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

struct RunningInstance {
  pid_t pid = 0;
  std::filesystem::path socket;
};

// $XDG_RUNTIME_DIR/orvello, else /tmp/orvello-<uid>; created 0700 and checked to be the
// user's own folder, not a link.
std::filesystem::path instanceDirectory(std::error_code& ec);
// The display the program shows on: $WAYLAND_DISPLAY, else $DISPLAY, else "headless".
std::string currentDisplay();
// The file name stem for a class on a display: bytes outside [A-Za-z0-9._-] as %XX, and a
// hash in place of the tail when the name would be too long for a socket path.
std::string instanceKey(std::string_view className, std::string_view display);

// Held by the running copy for as long as it runs.
class InstanceRegistration {
 public:
  // Null when another copy holds the class already (ec clear), or on a system error (ec set).
  static std::unique_ptr<InstanceRegistration> acquire(std::string_view className, std::error_code& ec);
  ~InstanceRegistration();
  InstanceRegistration(const InstanceRegistration&) = delete;
  InstanceRegistration& operator=(const InstanceRegistration&) = delete;

  // The listening socket, for the view to watch; messages arrive as lines.
  int socketDescriptor() const { return listenFd_; }
  // The lines other copies have sent so far (accepted without waiting).
  std::vector<std::string> takeMessages();

 private:
  InstanceRegistration() = default;
  int lockFd_ = -1, listenFd_ = -1;
  std::filesystem::path lockPath_, socketPath_;
};

// The running copy registered under exactly this class on this display, if any.
std::optional<RunningInstance> findPrevInstance(std::string_view className);
// The library's name for the look-up: the other copy of the program whose main window
// class is exactly `className`, or none.
inline std::optional<RunningInstance> PrevInstance(std::string_view className) {
  return findPrevInstance(className);
}
// Sends one line (no newline inside) to the running copy; false when none listens.
bool sendToPrevInstance(std::string_view className, std::string_view line);

}  // namespace platform
