// Any bytes as PENSIRO.DAT: loading either succeeds or names its step with two boxes; rate
// look-ups answer a result code and stay inside their 125 elements; a successful store
// leaves a file that loads again and reads back what was stored; a failed one changes nothing.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "datafile/data_file.h"
#include "datafile/file_check.h"
#include "datafile/memory_file.h"

using namespace datafile;

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

CreationStamp fixedClock() { return makeCreationStamp(2024, 1, 1, 12, 0, 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto owned = std::make_unique<MemoryFile>(std::vector<std::uint8_t>(data, data + size));
  MemoryFile* mem = owned.get();
  DataFile file(std::move(owned), fixedClock);
  const LoadResult r = file.load();
  if (r.failed) {
    require(r.boxes.size() == 2 && r.step >= 1 && r.step <= 9 && !r.detail.empty());
    return 0;
  }
  require(r.code == (file.countTables() == 0 ? 1 : 0));

  double out[kRateElements];
  for (const TableHeader& t : file.listTables()) {
    for (int column = 0; column < 4; ++column) {
      for (int shift : {-130, -21, 0, 5, 119, 130}) {
        const int rc = file.readRateColumn(t.key(), shift, column, out);
        require(rc >= 0 && rc <= 4);
      }
    }
  }
  for (const PacketEntry& e : file.packetEntries()) {
    if (e.isFree()) continue;
    const PacketRead p = file.readPacket(e.name());
    require(p.code != 0 || p.data.size() == file.findPacket(e.name())->ulSize);
  }
  checkDataFile(file);  // reloads; must not crash whatever it finds

  // A store onto a loadable file keeps it loadable, and the new rates read back.
  if (file.load().failed) __builtin_trap();
  TableHeader h;
  h.setKey("FUZZ");
  h.setTitle("fuzz");
  h.setOrigin("USER", "");
  h.setFlags(1, Sex::General, false);
  h.setAges(30, 32);
  const std::vector<double> q = {0.25, 0.5, 0.75};
  const AddResult add = file.addTable(h, q);
  if (add.code == 0) {
    // A store whose new file cannot be put in place leaves the old one as it was.
    const std::vector<std::uint8_t> before = mem->bytes();
    mem->failRename = true;
    const StoreResult failed = file.storeTable(*add.pending);
    require(failed.code == kFileError && mem->bytes() == before && !file.findTable("FUZZ"));
    mem->failRename = false;
    const StoreResult s = file.storeTable(*add.pending);
    require(s.code == 0 || s.code == kFileError);
    if (s.code == 0) {
      require(!s.reload.failed);
      auto again = std::make_unique<MemoryFile>(mem->bytes());
      DataFile reread(std::move(again), fixedClock);
      require(!reread.load().failed);
      require(reread.readRateColumn("FUZZ", 0, 0, out) == 0 && out[29] == 0.25 && out[31] == 0.75);
    }
  }
  return 0;
}
