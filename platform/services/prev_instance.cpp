/*
 * Lets one copy per class name and display register itself, and lets later copies find it and send
 * it lines of text. The claim is an exclusive flock on a file holding the owner's pid; a Unix
 * socket beside it takes the messages. The socket path is replaced or removed only while the lock
 * is held, so acquire locks first and the destructor unlocks last. Senders test the lock before
 * they connect, and the owner sees their lines when it calls takeMessages.
 */
#include "platform/services/prev_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kMaxKey = 80;  // keeps "<dir>/<key>.sock" inside a socket address

std::error_code lastError() { return {errno, std::system_category()}; }

// Separate processes must derive the same value from the same names, which std::hash does not
// promise.
std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Escapes "/", "%" and "@" among others, so the result is a single file name component and the "@"
// added by instanceKey can only be the separator: "a/b" becomes "a%2Fb".
void escapeInto(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

bool fillAddress(const std::filesystem::path& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string p = path.string();
  // An equal length is refused too, as the copy below needs one more byte for the terminating NUL.
  if (p.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  return true;
}

std::optional<std::filesystem::path> pathsFor(std::string_view className, const char* ext) {
  std::error_code ec;
  const auto dir = instanceDirectory(ec);
  if (ec) return std::nullopt;
  return dir / (instanceKey(className, currentDisplay()) + ext);
}

}  // namespace

std::filesystem::path instanceDirectory(std::error_code& ec) {
  ec.clear();
  std::filesystem::path base;
  // A relative value is ignored: it would mean a different folder for each working directory, and
  // copies would miss each other.
  if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && rt[0] == '/')
    base = std::filesystem::path(rt) / "orvello";
  else
    base = "/tmp/orvello-" + std::to_string(::geteuid());
  if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
    ec = lastError();
    return {};
  }
  // Another user could have made the folder first, or put a link there: use only our own.
  struct stat st{};
  // lstat and not stat, so that a link shows up as a link and fails the directory test below.
  if (::lstat(base.c_str(), &st) != 0) {
    ec = lastError();
    return {};
  }
  // Any permission for group or others is refused: 0700 passes, while 0750 leaves 050 after the
  // mask.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    ec = std::make_error_code(std::errc::permission_denied);
    return {};
  }
  return base;
}

// Part of the key, so copies on different displays do not count as each other's previous instance.
// An empty variable counts as unset.
std::string currentDisplay() {
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) return w;
  if (const char* x = std::getenv("DISPLAY"); x && *x) return x;
  return "headless";
}

std::string instanceKey(std::string_view className, std::string_view display) {
  std::string key;
  escapeInto(key, className);
  key += '@';
  escapeInto(key, display);
  if (key.size() > kMaxKey) {
    char hash[17];
    // Hashes the unescaped names with a NUL between them, so that "ab" with "c" and "a" with "bc"
    // are different input.
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(fnv1a(std::string(className) + '\0' + std::string(display))));
    // 63 characters of the key, "~" and 16 hex digits make exactly 80. escapeInto never emits "~",
    // so a shortened key cannot equal a full one.
    key = key.substr(0, kMaxKey - 17) + "~" + hash;
  }
  return key;
}

std::unique_ptr<InstanceRegistration> InstanceRegistration::acquire(std::string_view className,
                                                                    std::error_code& ec) {
  ec.clear();
  const auto lockPath = pathsFor(className, ".lock");
  const auto socketPath = pathsFor(className, ".sock");
  if (!lockPath || !socketPath) {
    // pathsFor drops the reason for its failure, so the folder is tried again to obtain it. ec
    // must end up set, because null with a clear ec means that another copy runs.
    instanceDirectory(ec);
    if (!ec) ec = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  std::unique_ptr<InstanceRegistration> reg(new InstanceRegistration);
  reg->lockPath_ = *lockPath;
  reg->socketPath_ = *socketPath;
  // Lock, then make sure the locked file is still the one at the path: a copy that was
  // ending may have removed it between our open and our lock.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = ::open(lockPath->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      ec = lastError();
      return nullptr;
    }
    // A finder holds its shared lock only for a moment; give it a few chances to let go.
    int rc = -1;
    // Five tries with 20 ms after each: about 100 ms pass before another copy is reported.
    for (int wait = 0; wait < 5 && (rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EWOULDBLOCK; ++wait)
      ::usleep(20000);
    if (rc != 0) {
      // Saved because close may change errno.
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) return nullptr;  // another copy runs
      ec = {err, std::system_category()};
      return nullptr;
    }
    struct stat a{}, b{};
    if (::fstat(fd, &a) == 0 && ::stat(lockPath->c_str(), &b) == 0 && a.st_ino == b.st_ino &&
        a.st_dev == b.st_dev) {
      // From here the registration owns the lock, so the error returns below release it and remove
      // the files through the destructor.
      reg->lockFd_ = fd;
      break;
    }
    ::close(fd);
  }
  if (reg->lockFd_ < 0) {
    ec = std::make_error_code(std::errc::resource_unavailable_try_again);
    return nullptr;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(reg->lockFd_, 0) != 0 || ::pwrite(reg->lockFd_, pid.data(), pid.size(), 0) < 0) {
    ec = lastError();
    return nullptr;
  }
  // The socket of a copy that crashed is still there; we hold the lock, so it is stale.
  ::unlink(socketPath->c_str());
  sockaddr_un addr{};
  if (!fillAddress(*socketPath, addr)) {
    ec = std::make_error_code(std::errc::filename_too_long);
    return nullptr;
  }
  // Non-blocking, so that takeMessages stops at an empty queue instead of waiting for a sender.
  reg->listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (reg->listenFd_ < 0 || ::bind(reg->listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(reg->listenFd_, 8) != 0) {
    ec = lastError();
    return nullptr;
  }
  return reg;
}

InstanceRegistration::~InstanceRegistration() {
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) {
    ::unlink(lockPath_.c_str());  // still locked: a newcomer re-checks the path after locking
    ::close(lockFd_);
  }
}

std::vector<std::string> InstanceRegistration::takeMessages() {
  std::vector<std::string> lines;
  for (;;) {
    // On Linux the accepted socket does not inherit the listener's non-blocking mode, so the reads
    // below do wait, each up to the timeout.
    const int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) break;
    // The sender writes its line and closes; a short timeout keeps a silent peer from
    // holding us up.
    timeval tv{0, 200000};
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string text;
    char buf[512];
    for (;;) {
      const ssize_t n = ::read(c, buf, sizeof buf);
      // The size is tested before the append, so text can reach 4608 bytes (4096 + 512) at most;
      // what is read after that is dropped.
      if (n <= 0 || text.size() > 4096) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(c);
    std::size_t start = 0;
    // A last piece without a newline still counts as a line, but a final newline adds no empty
    // one: "a\nb" gives two lines, "a\n" one.
    while (start < text.size()) {
      const auto end = text.find('\n', start);
      lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return lines;
}

std::optional<RunningInstance> findPrevInstance(std::string_view className) {
  const auto lockPath = pathsFor(className, ".lock");
  const auto socketPath = pathsFor(className, ".sock");
  if (!lockPath || !socketPath) return std::nullopt;
  const int fd = ::open(lockPath->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<RunningInstance> found;
  // Getting the shared lock means that no copy runs, even if the file is there: the kernel drops a
  // flock when its holder dies.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    RunningInstance r;
    // The owner locks before it writes its pid, so the file may still be empty; the copy then
    // counts as found, with pid 0.
    r.pid = n > 0 ? static_cast<pid_t>(std::atol(buf)) : 0;
    r.socket = *socketPath;
    found = r;
  }
  ::close(fd);  // also drops a shared lock we may have taken
  return found;
}

bool sendToPrevInstance(std::string_view className, std::string_view line) {
  const auto running = findPrevInstance(className);
  // A newline inside the line would reach the receiver as two messages.
  if (!running || line.find('\n') != std::string_view::npos) return false;
  sockaddr_un addr{};
  if (!fillAddress(running->socket, addr)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  const std::string text = std::string(line) + "\n";
  // MSG_NOSIGNAL turns a vanished receiver into an error instead of a SIGPIPE. Success means the
  // whole line was queued, not that it has been read.
  ok = ok && ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

}  // namespace platform
