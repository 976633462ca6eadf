// The program files the installer copies from the folder it runs from, in their order, and
// the copy itself: each file goes to a temporary name in the target and is renamed into
// place, so a failed copy never leaves a half-written program file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace install {

inline constexpr const char* kProgramFile = "pensiro";
inline constexpr const char* kDataFile = "PENSIRO.DAT";
inline constexpr const char* kHelpFile = "PENSIRO.HLP";
inline constexpr const char* kLibraryFile = "libpensiro.so";

struct CopyStep {
  std::string name;                           // the file the progress line names
  std::vector<std::filesystem::path> sources; // real files first, then their links
};

// Where the libraries are: beside the installer, else in ../lib (the installed layout).
std::filesystem::path libraryFolder(const std::filesystem::path& sourceDir);
// The program, the data file, the help file, then the libraries: libpensiro.so with its
// version links and every other library of ours (liborvello-*.so*).
std::vector<CopyStep> copySteps(const std::filesystem::path& sourceDir);
// Sizes of every source file (missing ones count 0; links take no room).
std::vector<std::uint64_t> sourceSizes(const std::vector<CopyStep>& steps);

// Copies one file (or recreates one link) into `targetDir`, replacing what is there.
std::error_code copyInto(const std::filesystem::path& source, const std::filesystem::path& targetDir);
std::error_code copyStep(const CopyStep& step, const std::filesystem::path& targetDir);

}  // namespace install
