/*
 * Keeps the data file on one thread and serves it to the others through window messages. Creation
 * opens the file, announces the window, starts the other managers and then loads the tables.
 * Adding a table takes two steps: addTable checks it and posts a pool block to its own window, and
 * storeTable later unpacks the block, frees it and writes the table. Both a failed load and a
 * failed reload after storing show their boxes and ask the owner to shut down.
 */
#include "shell/packet_manager.h"

#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

#include "datafile/data_file.h"
#include "pensiro/packet_messages.h"
#include "platform/message_queue.h"
#include "shell/manager_thread.h"

namespace shell {

using namespace platform;
using datafile::DataFile;
using datafile::TableHeader;

namespace {

struct PacketManagerData {
  ManagerCommon common;
  DataFile* data = nullptr;  // the open file and its indexes
  platform::Mutex* msgBoxMutex = nullptr;
};

// Blocks between threads of this process hold the header record itself, not its file form.
constexpr std::size_t kHeaderBytes = sizeof(TableHeader);
static_assert(std::is_trivially_copyable_v<TableHeader>);
// One header and four columns of one double per age: 10 ages need 114 + 4 * 10 * 8 = 434 bytes.
// addTable and storeTable both take the size from here, since the block must be freed with the
// size it was allocated with.
std::size_t storeBlockSize(int ages) { return kHeaderBytes + 4 * std::size_t(ages) * sizeof(double); }

void box(PacketManagerData& r, WindowHandle window, const std::string& text) {
  showBoxLocked(*r.common.ctx, BoxKind::Error, window, r.common.szName, text);
}

// A failed load: its two boxes, then the program shuts down.
void loadFailed(PacketManagerData& r, WindowHandle window, const datafile::LoadResult& load) {
  for (const auto& b : load.boxes) box(r, window, b.text);
  postUntilTaken(r.common.owner, UM_BEGIN_SHUTDOWN, 0, 0);
}

// Answers 0 only when the file's own tables were loaded. After a failure, or when the built-in
// tables had to be added, it answers 1.
MResult load(PacketManagerData& r, WindowHandle window) {
  const datafile::LoadResult result = r.data->load();
  if (result.failed) {
    loadFailed(r, window, result);
    return 1;
  }
  if (result.code == 0) return 0;
  // No tables at all: the two built-in ones, stored as posted messages like any table.
  for (const datafile::PendingTable& t : r.data->builtInTables()) {
    const double rate = t.columns.at(0);
    // Sent, not posted, because both pointers lead to locals of this loop and must stay valid
    // until addTable has copied the values. addTable reads ages() doubles from the second one, so
    // a single rate is enough only for a table of one age.
    sendMessage(window, UM_ADD_TABLE, mpFromPtr(&t.header), mpFromPtr(&rate));
  }
  return 1;
}

// An answer of 0 means that the table was accepted and its block queued, not that it is in the
// file; a later write error shows up only in storeTable.
MResult addTable(PacketManagerData& r, WindowHandle window, const TableHeader* header, const double* rates) {
  if (!header || !rates || datafile::checkTableHeader(*header) || header->isFree()) return 1;
  const int n = header->ages();
  const datafile::AddResult add = r.data->addTable(*header, std::span<const double>(rates, std::size_t(n)));
  if (add.code != 0 || !add.pending) return 1;
  const std::size_t size = storeBlockSize(n);
  auto* block = static_cast<std::uint8_t*>(poolAllocate(*r.common.ctx, size));
  if (!block) return 1;
  std::memcpy(block, &add.pending->header, kHeaderBytes);
  std::memcpy(block + kHeaderBytes, add.pending->columns.data(), add.pending->columns.size() * sizeof(double));
  // Once posted, the block belongs to the message and storeTable frees it. Only when posting fails
  // is it still owned here.
  if (!postMessage(window, UM_STORE_TABLE, mpFromPtr(block), mpFromPtr(block + kHeaderBytes))) {
    poolFree(*r.common.ctx, block, size);
    return 1;
  }
  return 0;
}

MResult storeTable(PacketManagerData& r, WindowHandle window, std::uint8_t* block) {
  if (!block) return datafile::kFileError;
  datafile::PendingTable t;
  // The header comes first because its ages give both the column length and the size to free.
  // Everything is copied out and the block released before the write, so no outcome below can leak
  // it.
  std::memcpy(&t.header, block, kHeaderBytes);
  const int n = t.header.ages();
  t.columns.resize(4 * std::size_t(n));
  std::memcpy(t.columns.data(), block + kHeaderBytes, t.columns.size() * sizeof(double));
  poolFree(*r.common.ctx, block, storeBlockSize(n));
  const datafile::StoreResult s = r.data->storeTable(t);
  if (s.code != 0) {
    if (s.box) box(r, window, s.box->text);
    return datafile::kFileError;
  }
  // The table is already stored at this point, so the answer stays 0 even though a failed reload
  // ends the program.
  if (s.reload.failed) loadFailed(r, window, s.reload);
  return 0;
}

MResult getRates(PacketManagerData& r, WindowHandle window, const char* key, double* buffer) {
  if (!key || !buffer) return 2;
  std::int16_t shift = 0;
  std::uint16_t column = 0;
  // The request shares the buffer with the answer: bytes 0 and 1 hold the shift, bytes 2 and 3 the
  // column. Both are read before the rates overwrite them.
  std::memcpy(&shift, buffer, 2);
  std::memcpy(&column, reinterpret_cast<const std::uint8_t*>(buffer) + 2, 2);
  // The rates go to a local array first, so on any result but 0 the caller's buffer keeps its
  // request words.
  double out[datafile::kRateElements];
  datafile::ErrorBox err;
  const int result = r.data->readRateColumn(key, shift, column, out, &err);
  if (result == 0) std::memcpy(buffer, out, sizeof out);
  if (!err.text.empty()) box(r, window, err.text);
  return MResult(result);
}

MResult create(WindowHandle window, MParam mp1, MParam mp2) {
  auto* r = createManagerRecord<PacketManagerData>(window, mp1, mp2);
  if (!r) return 1;
  AppContext& ctx = *r->common.ctx;
  r->msgBoxMutex = ctx.msgBoxMutex;
  const std::filesystem::path path = ctx.programPath.parent_path() / PENSIRO_DAT_NAME;
  std::string why;
  std::unique_ptr<datafile::FileIo> file =
      ctx.openDataFile ? ctx.openDataFile(path, &why) : openDataFileForUpdate(path, &why);
  if (!file) {
    postUntilTaken(r->common.owner, msg::User, UC_DATA_MISSING, window);
    // Word 0 is cleared before the record is freed, so a later message to this window finds no
    // record and gets the default handling.
    setWindowWord(window, 0, 0);
    poolFree(ctx, r, sizeof *r);
    return 1;  // no window: nothing is served
  }
  r->data = new DataFile(std::move(file));
  // The others read slot 1001 as they create their windows: it must be there first.
  ctx.managers[0] = window;
  postUntilTaken(r->common.owner, UM_HANDLE, ID_PACKET_MANAGER, window);
  for (Manager m : {Manager::Calc, Manager::Print, Manager::Valuation, Manager::Disk}) startManagerThread(ctx, m);
  sendMessage(window, msg::User, UC_LOAD, 0);
  postUntilTaken(r->common.owner, msg::User, UC_DATA_LOADED, window);
  return 0;
}

}  // namespace

void setRateRequest(double* buffer, int shift, int column) {
  const auto s = static_cast<std::int16_t>(shift);
  const auto c = static_cast<std::uint16_t>(column);
  std::memcpy(buffer, &s, 2);
  std::memcpy(reinterpret_cast<std::uint8_t*>(buffer) + 2, &c, 2);
}

// Word 0 is null before creation has filled it and again after finishClose, hence the separate
// test for Create and the default handling without a record.
MResult PacketManagerProc(WindowHandle window, MsgId message, MParam mp1, MParam mp2) {
  if (message == msg::Create) return create(window, mp1, mp2);
  auto* r = windowPtr<PacketManagerData>(window, 0);
  if (!r) return defaultWindowProc(window, message, mp1, mp2);
  switch (message) {
    case msg::User:
      switch (lowWord(mp1)) {
        case UC_LIST_TABLES: {
          auto* out = mpToPtr<TableHeader>(mp2);
          const auto tables = r->data->listTables();
          // Without a buffer the caller still gets the count.
          if (out)
            for (std::size_t i = 0; i < tables.size(); ++i) out[i] = tables[i];
          return MResult(tables.size());
        }
        case UC_COUNT_TABLES: return MResult(r->data->countTables());
        case UC_LOAD: return load(*r, window);
        default: return defaultWindowProc(window, message, mp1, mp2);
      }
    case UM_ADD_TABLE: return addTable(*r, window, mpToPtr<const TableHeader>(mp1), mpToPtr<const double>(mp2));
    case UM_STORE_TABLE: return storeTable(*r, window, mpToPtr<std::uint8_t>(mp1));
    case UM_FIND_TABLE: {
      const char* key = mpToPtr<const char>(mp1);
      auto* out = mpToPtr<TableHeader>(mp2);
      if (!key || !out) return 0;
      const auto t = r->data->findTable(key);
      if (!t) return 0;
      std::memcpy(out, &*t, kHeaderBytes);
      return mp2;
    }
    case UM_FIND_PACKET: {
      const char* name = mpToPtr<const char>(mp1);
      auto* out = mpToPtr<std::uint8_t>(mp2);
      if (!name || !out) return 0;
      const auto e = r->data->findPacket(name);
      if (!e) return 0;
      datafile::encodePacketEntry(*e, out);
      return mp2;
    }
    case UM_READ_PACKET: {
      const char* name = mpToPtr<const char>(mp1);
      auto* out = mpToPtr<std::uint8_t>(mp2);
      if (!name || !out) return 1;
      const datafile::PacketRead p = r->data->readPacket(name);
      // The whole packet is copied with no length check here, so the caller must size the buffer
      // from the packet's entry beforehand.
      if (p.code == 0) std::memcpy(out, p.data.data(), p.data.size());
      if (p.box) box(*r, window, p.box->text);
      return MResult(p.code);
    }
    case UM_GET_RATES: return getRates(*r, window, mpToPtr<const char>(mp1), mpToPtr<double>(mp2));
    case UM_SYNC:
      answerSync(r->common, window);
      return 0;
    case UM_CLOSE:
      // Must come before finishClose, which returns the record to the pool without running
      // destructors; neither r nor its data may be used after that call.
      delete r->data;  // closes the file
      r->data = nullptr;
      finishClose(r->common, window, mp2);
      return 0;
    default:
      return defaultWindowProc(window, message, mp1, mp2);
  }
}

}  // namespace shell
