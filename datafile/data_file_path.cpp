/*
 * Puts the fixed data file name beside the program's own path, and signals a failed symlink read
 * by an empty string, not an exception.
 */
#include "datafile/data_file_path.h"

#include <filesystem>
#include <system_error>

namespace datafile {

std::string dataFileBeside(const std::string& programPath) {
  return (std::filesystem::path(programPath).parent_path() / "PENSIRO.DAT").string();
}

std::string defaultDataFilePath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : dataFileBeside(exe.string());
}

}  // namespace datafile
