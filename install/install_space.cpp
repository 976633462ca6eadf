/*
 * Converts sizes to kilobytes, rounding the result down.
 */
#include "install/install_space.h"

namespace install {

std::uint64_t spaceNeededKB(const std::vector<std::uint64_t>& sizes, std::uint64_t cluster) {
  if (cluster == 0) cluster = 1;
  std::uint64_t clusters = 0;
  // With 4096-byte clusters, 4097 bytes take two and an empty file none.
  for (std::uint64_t s : sizes) clusters += (s + cluster - 1) / cluster;
  return clusters * cluster / 1024;
}

std::uint64_t spaceFreeKB(std::uint64_t unitsFree, std::uint64_t cluster) {
  return unitsFree * cluster / 1024;
}

std::string spaceText(std::uint64_t kb) { return std::to_string(kb) + " K"; }

}  // namespace install
