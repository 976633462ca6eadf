// A temporary folder with stand-ins for the program files, as the build puts them.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace install::testing {

// mkdtemp writes the final name over the X characters, so it needs a string of its own to change.
// The caller removes the folder.
inline std::filesystem::path makeTempDir(const char* tag) {
  std::string t = (std::filesystem::temp_directory_path() / (std::string("orv-") + tag + "-XXXXXX")).string();
  return ::mkdtemp(t.data());
}

inline void writeFile(const std::filesystem::path& p, const std::string& body) {
  std::ofstream(p, std::ios::binary) << body;
}

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// pensiro, PENSIRO.DAT, PENSIRO.HLP, the libraries with their version links.
inline void makeProgramFiles(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  writeFile(dir / "pensiro", "#!/bin/sh\necho stand-in\n");
  fs::permissions(dir / "pensiro", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  writeFile(dir / "PENSIRO.DAT", std::string(5000, 'd'));
  writeFile(dir / "PENSIRO.HLP", ":panel 1 x\n");
  // One real file with two links in a chain: libpensiro.so leads to libpensiro.so.0 and that to
  // this file. The targets are relative, so a copied chain stays within its new folder.
  writeFile(dir / "libpensiro.so.0.1.0", std::string(9000, 'l'));
  fs::create_symlink("libpensiro.so.0.1.0", dir / "libpensiro.so.0");
  fs::create_symlink("libpensiro.so.0", dir / "libpensiro.so");
  writeFile(dir / "liborvello-platform.so", std::string(100, 'p'));
  // A library the copy has to leave behind.
  writeFile(dir / "libother.so", "not ours");
}

// Finds leftovers of a copy, whose temporary names begin with a dot. The iterator itself skips "."
// and "..".
inline std::vector<std::string> dotFiles(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.') out.push_back(e.path().filename().string());
  return out;
}

}  // namespace install::testing
