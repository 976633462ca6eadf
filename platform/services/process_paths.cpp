/*
 * Answers questions about the running process from what Linux keeps: links and files under /proc,
 * the dynamic linker's list of modules and the environment. The path behind /proc/self/exe also
 * serves both module look-ups, which fall back to it where the linker gives no usable file name.
 * Nothing is cached, so each call asks the system again.
 */
#include "platform/services/process_paths.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace platform {

std::filesystem::path programPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // On failure the path is empty, and so is the folder programDirectory takes from it.
  return ec ? std::filesystem::path() : p;
}

std::filesystem::path programDirectory() { return programPath().parent_path(); }

std::optional<std::filesystem::path> modulePathOf(const void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return std::nullopt;
  std::error_code ec;
  auto p = std::filesystem::canonical(info.dli_fname, ec);
  // The main program may be reported by its argv[0]; /proc knows the real file.
  if (ec) return programPath();
  return p;
}

namespace {

struct ModuleQuery {
  std::string_view name;
  std::optional<std::filesystem::path> found;
};

bool moduleNameMatches(const std::string& file, std::string_view name) {
  if (file == name) return true;
  // "pensiro" accepts "libpensiro.so" and "libpensiro.so.0"; the dot required after ".so" keeps
  // "libpensiro.sox" out.
  const std::string lib = "lib" + std::string(name) + ".so";
  return file == lib || file.starts_with(lib + ".");
}

}  // namespace

std::optional<std::filesystem::path> loadedModulePath(std::string_view name) {
  ModuleQuery q{name, std::nullopt};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto& query = *static_cast<ModuleQuery*>(data);
        // The linker lists the main program with an empty name, so its path comes from /proc.
        const std::filesystem::path p =
            (info->dlpi_name && *info->dlpi_name) ? std::filesystem::path(info->dlpi_name)
                                                  : programPath();
        if (moduleNameMatches(p.filename().string(), query.name)) {
          query.found = p;
          // A nonzero answer ends the walk, so the first match wins.
          return 1;
        }
        return 0;
      },
      &q);
  return q.found;
}

std::vector<std::string> commandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::string cur;
  for (char c : all) {
    // A zero byte ends each argument, so an empty argument is kept as an empty string.
    if (c == '\0') {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) args.push_back(cur);
  return args;
}

std::optional<std::string> scanEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

void sleepMs(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
