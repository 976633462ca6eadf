/*
 * Copies the system's print queues into a table in pool memory, and later gives that memory back.
 * Each string and driver data block is its own allocation, with its size stored beside the pointer
 * because poolFree asks for it.
 */
#include <cstring>

#include "platform/print/print_queues.h"
#include "printing/print_block.h"
#include "shell/app_context.h"

namespace printing {

namespace {

// An empty string takes no memory and becomes null with size 0, which freeQueueTable skips.
char* poolText(shell::AppContext& ctx, const std::string& s, std::size_t* size) {
  if (s.empty()) {
    *size = 0;
    return nullptr;
  }
  return shell::poolString(ctx, s.c_str(), size);
}

}  // namespace

void buildQueueTable(PrintManagerBlock& b) {
  shell::AppContext& ctx = *b.common.ctx;
  b.cQueues = 0;
  // Index 0 stands unless a queue is marked as default; if several are, the last one wins.
  b.iQueueChoice = 0;
  const std::vector<platform::print::QueueInfo> queues = platform::print::enumQueues();
  if (queues.empty()) return;
  const std::size_t bytes = queues.size() * sizeof(QueueEntry);
  auto* table = static_cast<QueueEntry*>(shell::poolAllocate(ctx, bytes));
  if (!table) return;
  for (std::size_t i = 0; i < queues.size(); ++i) {
    const auto& q = queues[i];
    // Pool memory is raw, so the entry is constructed in place before its fields are assigned.
    QueueEntry& e = *new (&table[i]) QueueEntry();
    e.pszQueueName = poolText(ctx, q.name, &e.cbQueueName);
    e.pszDriverName = poolText(ctx, q.driverName, &e.cbDriverName);
    e.pszPrinters = poolText(ctx, q.printers, &e.cbPrinters);
    // If this allocation fails, the queue is still listed, just without driver data.
    if (!q.driverData.empty())
      if (auto* d = static_cast<std::uint8_t*>(shell::poolAllocate(ctx, q.driverData.size()))) {
        std::memcpy(d, q.driverData.data(), q.driverData.size());
        e.pDriverData = d;
        e.cbDriverData = static_cast<std::uint32_t>(q.driverData.size());
      }
    if (q.isDefault) b.iQueueChoice = static_cast<std::int32_t>(i);
  }
  b.pQueueTable = table;
  // The count is set only after the entries are filled; an early return leaves it at 0.
  b.cQueues = static_cast<std::uint32_t>(queues.size());
  b.cbQueueTable = static_cast<std::uint32_t>(bytes);
}

void freeQueueTable(PrintManagerBlock& b) {
  shell::AppContext& ctx = *b.common.ctx;
  for (std::uint32_t i = 0; i < b.cQueues; ++i) {
    QueueEntry& e = b.pQueueTable[i];
    if (e.pszQueueName) shell::poolFree(ctx, e.pszQueueName, e.cbQueueName);
    if (e.pszDriverName) shell::poolFree(ctx, e.pszDriverName, e.cbDriverName);
    if (e.pszPrinters) shell::poolFree(ctx, e.pszPrinters, e.cbPrinters);
    if (e.pDriverData) shell::poolFree(ctx, e.pDriverData, e.cbDriverData);
  }
  if (b.pQueueTable) shell::poolFree(ctx, b.pQueueTable, b.cbQueueTable);
  // Clearing the pointer and counts lets a second call find nothing to free.
  b.pQueueTable = nullptr;
  b.cQueues = 0;
  b.cbQueueTable = 0;
}

}  // namespace printing
