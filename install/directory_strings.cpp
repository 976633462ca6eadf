/*
 * Keeps a growing list of path, name and depth records packed end to end in one reserved memory
 * region. append commits more of the region as needed and find walks the records from the start.
 * The region never moves, so returned pointers stay valid as the list grows.
 */
#include "install/directory_strings.h"

#include <cstring>

namespace install {

DirectoryStrings::DirectoryStrings() {
  std::error_code ec;
  region_ = platform::MemoryRegion::reserve(kReserve, ec);
  // Without a first committed step the region is dropped, and find and append then return null.
  if (region_ && region_->commit(0, kStep)) region_.reset();
  if (region_) high_ = kStep;
}

std::string_view DirectoryStrings::nameOf(const char* entry) {
  return entry + std::strlen(entry) + 1;
}

std::uint16_t DirectoryStrings::depthOf(const char* entry) {
  std::string_view name = nameOf(entry);
  std::uint16_t d;
  // The depth follows the name's terminator at any alignment, so it is copied bytewise.
  std::memcpy(&d, name.data() + name.size() + 1, sizeof d);
  return d;
}

const char* DirectoryStrings::find(std::string_view path) const {
  if (!region_) return nullptr;
  const char* base = reinterpret_cast<const char*>(region_->base());
  for (std::size_t at = 0; at < next_;) {
    const char* e = base + at;
    if (pathOf(e) == path) return e;
    std::string_view name = nameOf(e);
    at = static_cast<std::size_t>(name.data() + name.size() + 1 + sizeof(std::uint16_t) - base);
  }
  return nullptr;
}

const char* DirectoryStrings::append(std::string_view path, std::string_view name, std::uint16_t depth) {
  if (!region_) return nullptr;
  // A 4-character path and 1-character name need 9 bytes, with the depth at offset 7.
  std::size_t need = path.size() + 1 + name.size() + 1 + sizeof depth;
  if (next_ + need > kReserve) return nullptr;
  while (next_ + need > high_) {
    if (region_->commit(high_, kStep)) return nullptr;
    high_ += kStep;
  }
  char* e = reinterpret_cast<char*>(region_->base()) + next_;
  std::memcpy(e, path.data(), path.size());
  e[path.size()] = 0;
  std::memcpy(e + path.size() + 1, name.data(), name.size());
  e[path.size() + 1 + name.size()] = 0;
  std::memcpy(e + path.size() + name.size() + 2, &depth, sizeof depth);
  next_ += need;
  return e;
}

}  // namespace install
