// Small data files built in memory for the tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "datafile/data_sources.h"
#include "datafile/memory_file.h"

namespace datafile::testing {

// Builds data files in memory for tests: an image goes into a MemoryFile, which is handed over to
// a DataFile together with a clock that gives one fixed stamp, so runs can be compared. Open a
// file with openImage or emptyFile first, then fill it through addAndStore, which makes a header
// with userHeader and runs the add and the store in that order.
inline CreationStamp fixedClock() { return makeCreationStamp(2024, 3, 1, 23, 59, 59); }

struct MemDataFile {
  // Borrowed: ownership went to file, so this is valid only while file lives.
  MemoryFile* mem = nullptr;
  std::unique_ptr<DataFile> file;
};

inline MemDataFile openImage(std::vector<std::uint8_t> bytes) {
  auto owned = std::make_unique<MemoryFile>(std::move(bytes));
  MemDataFile m;
  // Taken before the move below, which leaves owned null.
  m.mem = owned.get();
  m.file = std::make_unique<DataFile>(std::move(owned), fixedClock);
  return m;
}

inline MemDataFile emptyFile(std::uint16_t slots = 20) { return openImage(emptyDataFileImage(slots)); }

inline TableHeader userHeader(const std::string& key, int lowest, int highest, int type = 1, Sex sex = Sex::General) {
  TableHeader h;
  h.setKey(key);
  h.setTitle("Test table " + key);
  h.setOrigin("USER", "");
  h.setFlags(type, sex, false);
  h.setAges(lowest, highest);
  return h;
}

// Adds and stores; the store's code (0 stored), or -1 when the add was refused.
inline int addAndStore(DataFile& f, const std::string& key, int lowest, const std::vector<double>& q,
                       StoreResult* out = nullptr) {
  // The highest age follows from the number of rates: lowest 20 with three rates gives 20 to 22.
  const AddResult add = f.addTable(userHeader(key, lowest, lowest + int(q.size()) - 1), q);
  if (add.code != 0) return -1;
  StoreResult s = f.storeTable(*add.pending);
  if (out) *out = s;
  return s.code;
}

}  // namespace datafile::testing
