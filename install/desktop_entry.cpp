/*
 * Composes a launcher entry for the program in a given folder and installs it for the current
 * user. createDesktopIcon builds the text once, writes it to the applications folder, then to the
 * desktop folder if xdg-user-dir names a usable one. Each write fills a temporary file and renames
 * it over the final name, so a reader finds either the old entry or the new one.
 */
#include "install/desktop_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "install/program_files.h"

extern char** environ;

namespace install {

namespace fs = std::filesystem;

namespace {

bool hasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// A string value: backslashes doubled.
std::string escapeValue(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// One quoted argument of Exec: the characters a launcher treats specially are escaped, so
// the folder name is always one argument and never a command or a field code.
std::string quoteArgument(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // The launcher undoes two layers, string value first and quoting second, so escapeValue runs
    // last: a$b becomes a\$b here and a\\$b in the file, and one backslash ends up as four.
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return escapeValue(out + "\"");
}

std::string home() {
  const char* h = std::getenv("HOME");
  return h ? h : "";
}

}  // namespace

std::optional<std::string> desktopEntryText(const fs::path& targetDir) {
  std::string dir = targetDir.string();
  // A newline in the folder name would end its line and let the rest be read as another key.
  if (hasControl(dir)) return std::nullopt;
  std::string program = (targetDir / kProgramFile).string();
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Orvello\n"
         "Comment=Commuted values of pensions and annuities\n"
         "Exec=" + quoteArgument(program) + "\n"
         "Path=" + escapeValue(dir) + "\n"
         "Icon=orvello\n"
         "Terminal=false\n"
         "Categories=Office;Finance;\n";
}

fs::path applicationsFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, as is an empty one.
  if (data && data[0] == '/') return fs::path(data) / "applications";
  return fs::path(home()) / ".local/share/applications";
}

std::optional<fs::path> desktopFolder() {
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the child; only the copy made on descriptor 1
  // survives there.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  char name[] = "xdg-user-dir", arg[] = "DESKTOP";
  char* argv[] = {name, arg, nullptr};
  pid_t pid = -1;
  int rc = ::posix_spawnp(&pid, name, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string out;
  if (rc == 0) {
    char buf[512];
    ssize_t n;
    // The parent's write end is closed by now, so read returns 0 once the child's copy is gone;
    // with it open, this loop would never end.
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) out.append(buf, static_cast<size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  ::close(pipeFds[0]);
  while (!out.empty() && (out.back() == '\n' || out.back() == '/')) out.pop_back();
  std::error_code ec;
  // xdg-user-dir answers with the home folder when no desktop is configured, so that answer counts
  // as none.
  if (out.empty() || out[0] != '/' || fs::path(out) == fs::path(home()) || !fs::is_directory(out, ec))
    return std::nullopt;
  return fs::path(out);
}

std::error_code writeDesktopEntry(const fs::path& folder, const std::string& text, bool executable) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec;
  // The temporary file sits in the target folder because rename cannot cross file systems.
  std::string tmp = (folder / ".orvello.desktop.XXXXXX").string();
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return {errno, std::generic_category()};
  // mkstemp creates the file readable by its owner alone, hence the explicit mode.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::fchmod(fd, executable ? 0755 : 0644) == 0 && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), (folder / kDesktopEntryName).c_str()) == 0) return {};
  ec = {errno ? errno : EIO, std::generic_category()};
  ::unlink(tmp.c_str());
  return ec;
}

std::error_code createDesktopIcon(const fs::path& targetDir) {
  std::optional<std::string> text = desktopEntryText(targetDir);
  if (!text) return std::make_error_code(std::errc::invalid_argument);
  if (std::error_code ec = writeDesktopEntry(applicationsFolder(), *text, false)) return ec;
  // Having no desktop folder is success; a failed desktop write is returned, with the applications
  // entry already in place.
  if (std::optional<fs::path> desk = desktopFolder()) return writeDesktopEntry(*desk, *text, true);
  return {};
}

}  // namespace install
