// A reserved range of address space whose pages are backed only when committed, in place
// of a memory object that is allocated uncommitted and committed page by page.
#pragma once
#include <cstddef>
#include <memory>
#include <system_error>

namespace platform {

class MemoryRegion {
 public:
  static constexpr std::size_t kPage = 4096;

  // Null when the address space cannot be reserved.
  static std::unique_ptr<MemoryRegion> reserve(std::size_t bytes, std::error_code& ec);
  ~MemoryRegion();
  MemoryRegion(const MemoryRegion&) = delete;
  MemoryRegion& operator=(const MemoryRegion&) = delete;

  // Makes [offset, offset + bytes) readable and writable (whole pages); zero-filled on
  // first use. Fails for a range outside the reservation.
  std::error_code commit(std::size_t offset, std::size_t bytes);
  std::byte* base() const { return base_; }
  std::size_t size() const { return size_; }

 private:
  MemoryRegion(std::byte* base, std::size_t size) : base_(base), size_(size) {}
  std::byte* base_;
  std::size_t size_;
};

}  // namespace platform
