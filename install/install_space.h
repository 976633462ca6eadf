// Room on the target file system: free space, and what the program files take there in
// whole clusters (each file rounded up on its own).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace install {

// The allowance for the new folder itself, counted as one more file.
inline constexpr std::uint64_t kFolderAllowance = 512;

// Kilobytes the files of these sizes take with clusters of `cluster` bytes.
std::uint64_t spaceNeededKB(const std::vector<std::uint64_t>& sizes, std::uint64_t cluster);
std::uint64_t spaceFreeKB(std::uint64_t unitsFree, std::uint64_t cluster);
// "1234 K"
std::string spaceText(std::uint64_t kb);

}  // namespace install
