// The directory strings area: one entry per folder found, appended; an entry is its full
// path, its name (each zero-terminated) and its depth (16 bits). Entries never move, so a
// list item can keep an entry's address as its handle until the area is discarded.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/services/memory_region.h"

namespace install {

class DirectoryStrings {
 public:
  static constexpr std::size_t kReserve = 1024000;
  static constexpr std::size_t kStep = 4096;

  DirectoryStrings();  // reserves the area and backs its first step
  bool valid() const { return region_ != nullptr; }
  // The entry with this path, or null.
  const char* find(std::string_view path) const;
  // Appends an entry, backing more of the area as needed; null when the area is full.
  const char* append(std::string_view path, std::string_view name, std::uint16_t depth);

  static std::string_view pathOf(const char* entry) { return entry; }
  static std::string_view nameOf(const char* entry);
  static std::uint16_t depthOf(const char* entry);

 private:
  std::unique_ptr<platform::MemoryRegion> region_;
  std::size_t next_ = 0;  // the next free byte
  std::size_t high_ = 0;  // end of the backed part
};

}  // namespace install
