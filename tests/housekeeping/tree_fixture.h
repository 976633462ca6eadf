// A small real tree in a temporary folder, made by the tests and removed after them. It
// lies in the working folder (the build tree), not under /tmp: a tmp folder anywhere above
// a file makes it a possible temporary file.
#pragma once
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace housekeeping::testing {

class TempTree {
 public:
  TempTree() {
    std::string tmpl = (std::filesystem::current_path() / "orv-hk-XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
    root_ = std::filesystem::canonical(root_);
  }
  ~TempTree() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::string rootDir() const { return root_.string() + "/"; }
  // A file of `size` bytes (filled with `fill`), folders made as needed.
  std::filesystem::path file(const std::string& rel, std::size_t size = 1, char fill = 'x') const {
    const auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << std::string(size, fill);
    return p;
  }
  std::filesystem::path dir(const std::string& rel) const {
    const auto p = root_ / rel;
    std::filesystem::create_directories(p);
    return p;
  }
  void link(const std::string& target, const std::string& rel) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::filesystem::create_symlink(target, root_ / rel);
  }

 private:
  std::filesystem::path root_;
};

}  // namespace housekeeping::testing
