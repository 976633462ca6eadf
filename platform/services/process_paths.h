// The running program and its modules: where they live, the command line, environment
// variables and sleeps.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The program's own file (/proc/self/exe) and its folder.
std::filesystem::path programPath();
std::filesystem::path programDirectory();

// The file of the loaded module (program or shared library) that holds this address.
std::optional<std::filesystem::path> modulePathOf(const void* address);
// The file of a loaded module found by its name: "pensiro" finds libpensiro.so.0;
// nullopt when no such module is loaded.
std::optional<std::filesystem::path> loadedModulePath(std::string_view name);

// The process's arguments as it was started.
std::vector<std::string> commandLine();

// A variable's value; nullopt when it is not set.
std::optional<std::string> scanEnv(const char* name);

void sleepMs(unsigned milliseconds);

}  // namespace platform
