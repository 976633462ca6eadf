// Folders, data files and failing files for the shell's tests.
#pragma once
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datafile/file_io.h"
#include "datafile/memory_file.h"

namespace shell::testing {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-shell-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The shipped PENSIRO.DAT beside the program in `dir`.
inline void installShippedDataFile(const std::filesystem::path& dir) {
  std::filesystem::copy_file(ORVELLO_SHIPPED_DAT, dir / "PENSIRO.DAT",
                             std::filesystem::copy_options::overwrite_existing);
}

// A file that fails the n-th positioning or reading (counting from 1), or every size
// query, and may run a hook before each write (on the Packet Manager's thread).
class FailingFile final : public datafile::FileIo {
 public:
  explicit FailingFile(std::vector<std::uint8_t> bytes) : file_(std::move(bytes)) {}
  int failSeekAt = 0, failReadAt = 0, failWriteAt = 0;
  bool failSize = false;
  std::function<void()> beforeWrite;

  bool seek(std::uint64_t offset) override { return ++seeks_ != failSeekAt && file_.seek(offset); }
  std::optional<std::size_t> read(std::span<std::uint8_t> buf) override {
    if (++reads_ == failReadAt) return std::nullopt;
    return file_.read(buf);
  }
  bool write(std::span<const std::uint8_t> data) override {
    if (beforeWrite) {
      auto hook = std::move(beforeWrite);
      beforeWrite = nullptr;
      hook();
    }
    return ++writes_ != failWriteAt && file_.write(data);
  }
  std::optional<std::uint64_t> size() override {
    if (failSize) return std::nullopt;
    return file_.size();
  }
  bool flush() override { return file_.flush(); }

 private:
  datafile::MemoryFile file_;
  int seeks_ = 0, reads_ = 0, writes_ = 0;
};

}  // namespace shell::testing
