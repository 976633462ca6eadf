// A fresh folder for one test, removed afterwards.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace platform::testing {

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the folder's name over the six X's, so it needs a writable string and not a
    // literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-svc-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // Gives the owner full rights first, so that a folder a test made read-only can still be
    // emptied. With ec, neither call throws a filesystem error out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void writeText(const std::filesystem::path& p, const std::string& text) {
  // The stream is a temporary, so the text is flushed and the file closed before the function
  // returns.
  std::ofstream(p, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace platform::testing
