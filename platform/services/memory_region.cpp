/*
 * Reserves address space as an inaccessible private mapping, then opens parts of it by changing
 * page protection; the object owns the mapping and unmaps it when destroyed.
 */
#include "platform/services/memory_region.h"

#include <sys/mman.h>

#include <cerrno>

namespace platform {

std::unique_ptr<MemoryRegion> MemoryRegion::reserve(std::size_t bytes, std::error_code& ec) {
  ec.clear();
  if (bytes == 0) {
    ec = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  const std::size_t size = (bytes + kPage - 1) / kPage * kPage;
  void* p = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    ec = {errno, std::system_category()};
    return nullptr;
  }
  return std::unique_ptr<MemoryRegion>(new MemoryRegion(static_cast<std::byte*>(p), size));
}

MemoryRegion::~MemoryRegion() { ::munmap(base_, size_); }

std::error_code MemoryRegion::commit(std::size_t offset, std::size_t bytes) {
  // Compared by subtraction, so that a huge offset plus bytes cannot wrap round and pass.
  if (offset > size_ || bytes > size_ - offset) return std::make_error_code(std::errc::invalid_argument);
  const std::size_t from = offset / kPage * kPage;
  // The end is rounded up as the start is rounded down: offset 4000 with 200 bytes opens 0 to
  // 8192, two pages.
  const std::size_t to = (offset + bytes + kPage - 1) / kPage * kPage;
  if (to == from) return {};
  if (::mprotect(base_ + from, to - from, PROT_READ | PROT_WRITE) != 0)
    return {errno, std::system_category()};
  return {};
}

}  // namespace platform
