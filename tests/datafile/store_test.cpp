// Storing tables: placement in free space, refusals before any write, failed writes that
// leave the file describing its old contents, and many random stores kept consistent.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>

#include "datafile/byte_order.h"
#include "datafile/file_check.h"
#include "datafile/packet_placement.h"
#include "test_files.h"

namespace datafile {
namespace {

using testing::addAndStore;
using testing::emptyFile;
using testing::openImage;

// Tests storing at two levels: placePacket on bare entry vectors, then addTable and storeTable on
// files held in memory. An entry with an empty name is free space, and one that also has size 0 is
// a spare slot. addTable checks a table and hands back a pending one; storeTable checks again and
// writes it. Most refusals and failures are judged by comparing the whole file image before and
// after, and the later tests free tables by editing the image and reopening it.
PacketEntry entry(const char* name, std::uint32_t off, std::uint32_t size) {
  PacketEntry e;
  e.setName(name);
  e.ulOffset = off;
  e.ulSize = size;
  return e;
}

TEST(Placement, SameSizeReusesTheEntryWithoutRemainder) {
  std::vector<PacketEntry> v = {entry("A", 1000, 64), entry("", 1064, 32), entry("B", 1096, 64)};
  // After the vector come the most entries the index may have, the name, the size, and the offset
  // to use when no free space fits.
  const auto p = placePacket(v, 10, "NEW", 32, 5000, nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->entry, 1u);
  EXPECT_EQ(p->offset, 1064u);
  EXPECT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].name(), "NEW");
  EXPECT_EQ(v[1].ulSize, 32u);
}

TEST(Placement, SmallerPacketSplitsTheBestFit) {
  // Best fit is the smallest free space that holds 32 bytes: the 48 at 2000, not the 96.
  std::vector<PacketEntry> v = {entry("", 1000, 96), entry("A", 1096, 8), entry("", 2000, 48), entry("", 3000, 16)};
  // The 16 bytes at 3000 are too few. Taking 32 of the 48 at 2000 leaves 16, starting at 2032.
  const auto p = placePacket(v, 10, "NEW", 32, 5000, nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->entry, 2u);
  EXPECT_EQ(p->offset, 2000u);
  ASSERT_EQ(v.size(), 5u);  // the remainder takes a new entry
  EXPECT_TRUE(v[4].isFree());
  EXPECT_EQ(v[4].ulOffset, 2032u);
  EXPECT_EQ(v[4].ulSize, 16u);
}

TEST(Placement, RemainderGoesToTheLastSpareEntry) {
  // Entries 0 and 2 are both spare, and the index already has its 4 entries, so the remainder must
  // go into one of them. It lands in entry 2, at 1000 + 60 = 1060 with 100 - 60 = 40 bytes.
  std::vector<PacketEntry> v = {entry("", 0, 0), entry("", 1000, 100), entry("", 0, 0), entry("A", 1100, 4)};
  const auto p = placePacket(v, 4, "NEW", 60, 5000, nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->entry, 1u);
  EXPECT_EQ(v.size(), 4u);
  EXPECT_EQ(v[2].ulOffset, 1060u);
  EXPECT_EQ(v[2].ulSize, 40u);
  EXPECT_EQ(v[0].ulSize, 0u);
}

TEST(Placement, NoFitAppendsIntoTheSpareOrANewEntry) {
  // The 16 free bytes can't hold 32, so the packet goes to the append offset and its description
  // into the spare entry.
  std::vector<PacketEntry> v = {entry("", 1000, 16), entry("", 0, 0)};
  auto p = placePacket(v, 3, "X", 32, 5000, nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->entry, 1u);
  EXPECT_EQ(p->offset, 5000u);
  // No spare is left now, so this one adds a third entry and brings the index to its limit of 3.
  p = placePacket(v, 3, "Y", 32, 5032, nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->entry, 2u);
  PlacementRefusal why{};
  // With neither a fitting space, a spare entry nor room for a new one, placement is refused and
  // the vector keeps its contents.
  EXPECT_FALSE(placePacket(v, 3, "Z", 32, 5064, &why));
  EXPECT_EQ(why, PlacementRefusal::IndexFull);
  EXPECT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].name(), "");  // unchanged by the refusal
}

TEST(Placement, FullIndexStillTakesABestFitWithoutRemainderEntry) {
  // Both entries are in use and the limit is 2, so the remainder can't be described. The entry
  // shrinks to 32 bytes, and the 32 from 1032 to 1064 belong to no entry.
  std::vector<PacketEntry> v = {entry("", 1000, 64), entry("A", 1064, 8)};
  const auto p = placePacket(v, 2, "NEW", 32, 5000, nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->offset, 1000u);
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].ulSize, 32u);
}

TEST(Store, DuplicateKeyIsRefusedAndChangesNothing) {
  auto m = emptyFile();
  m.file->load();
  ASSERT_EQ(addAndStore(*m.file, "DUP", 30, {0.1}), 0);
  const auto before = m.mem->bytes();
  EXPECT_EQ(m.file->addTable(testing::userHeader("DUP", 30, 30), std::vector<double>{0.2}).code, 1);
  // Two adds accepted before either store: the second store finds the key taken.
  const AddResult a = m.file->addTable(testing::userHeader("TWICE", 1, 1), std::vector<double>{0.3});
  const AddResult b = m.file->addTable(testing::userHeader("TWICE", 1, 1), std::vector<double>{0.4});
  ASSERT_EQ(a.code, 0);
  ASSERT_EQ(b.code, 0);
  EXPECT_EQ(m.file->storeTable(*a.pending).code, 0);
  const auto afterFirst = m.mem->bytes();
  // The key was free when b was added, so the store has to look again; relying on the earlier
  // check would put the key in twice.
  const StoreResult s = m.file->storeTable(*b.pending);
  EXPECT_EQ(s.code, kFileError);
  EXPECT_EQ(s.box->text, "Unable to add the table: the key is already in use!");
  EXPECT_EQ(m.mem->bytes(), afterFirst);
  // Shows that a successful store does change the image, without which the equality checks would
  // prove nothing.
  EXPECT_NE(before, afterFirst);
}

TEST(Store, TableLimitAndAgeChecks) {
  // Each table needs a packet entry too, so 260 slots let the limit of 240 tables be reached
  // before the packet index fills.
  auto m = emptyFile(260);
  m.file->load();
  for (int i = 0; i < kMaxTableHeaders; ++i) {
    std::string key(1, 'K');  // appended: "K" + a temporary string makes GCC 12 warn falsely at -O3
    key += std::to_string(i);
    ASSERT_EQ(addAndStore(*m.file, key, 1, {0.5}), 0) << i;
  }
  EXPECT_EQ(m.file->countTables(), 240);
  const AddResult r = m.file->addTable(testing::userHeader("MORE", 1, 1), std::vector<double>{0.5});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(checkDataFile(*m.file).empty());

  auto small = emptyFile();
  small.file->load();
  // 121 rates match ages 1 to 121, so it is the age that is refused here. The next two calls fail
  // on two rates for three ages and on an empty key.
  EXPECT_EQ(small.file->addTable(testing::userHeader("AGES", 1, 121), std::vector<double>(121, 0.1)).code, 1);
  EXPECT_EQ(small.file->addTable(testing::userHeader("COUNT", 1, 3), std::vector<double>(2, 0.1)).code, 1);
  EXPECT_EQ(small.file->addTable(testing::userHeader("", 1, 1), std::vector<double>(1, 0.1)).code, 1);
}

TEST(Store, ReservedFieldsAndFormatBytesAreWrittenAsTheFormatSays) {
  auto m = emptyFile();
  m.file->load();
  TableHeader h = testing::userHeader("JUNK", 40, 40);
  // Five bytes take in the terminating zero. These fields are filled with junk to show that
  // storing overwrites what the caller left in them.
  std::memcpy(h.szReserved1, "left", 5);
  std::memcpy(h.szReserved2, "over", 5);
  h.usReserved1 = 7;
  h.usReserved2 = 9;
  h.abFormat[0] = 0xAA;
  const AddResult add = m.file->addTable(h, std::vector<double>{0.25});
  ASSERT_EQ(add.code, 0);
  ASSERT_EQ(m.file->storeTable(*add.pending).code, 0);
  const auto t = m.file->findTable("JUNK");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->szReserved1[0], 0);
  EXPECT_EQ(t->szReserved2[0], 0);
  EXPECT_EQ(t->usReserved1, 0);
  EXPECT_EQ(t->usReserved2, 0);
  EXPECT_EQ(t->abFormat[0], 0x11);
  EXPECT_EQ(t->abFormat[1], 0x10);
  EXPECT_EQ(t->abFormat[2], 0x00);
  const auto problems = checkDataFile(*m.file);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(Store, PacketIndexFullIsRefusedBeforeWriting) {
  auto m = emptyFile(2);
  m.file->load();
  ASSERT_EQ(addAndStore(*m.file, "A", 1, {0.1}), 0);
  ASSERT_EQ(addAndStore(*m.file, "B", 1, {0.1}), 0);
  const auto before = m.mem->bytes();
  StoreResult s;
  // The add passes; it is the store that finds no slot, hence kFileError rather than the 1 of a
  // refused add.
  EXPECT_EQ(addAndStore(*m.file, "C", 1, {0.1}, &s), kFileError);
  EXPECT_EQ(s.box->title, "Packet Manager");
  EXPECT_EQ(s.box->text, "Unable to add the table: the packet index of the data file is full!");
  EXPECT_EQ(m.mem->bytes(), before);
  EXPECT_EQ(m.file->countTables(), 2);
}

TEST(Store, TableIndexThatWouldReachPacketDataIsRefused) {
  // A tightly packed file: one table whose rates follow its header directly.
  std::vector<std::uint8_t> b = emptyDataFileImage(2);
  FileHeader h{2, 1, 1, 0, 1, 1};
  // The 12-byte file header and two 18-byte packet slots come first, so table headers start at 48.
  // One 114-byte header ends at 162, where the rates of A begin and where a second header would
  // have to go.
  const std::size_t tStart = 12 + 2 * 18;
  b.resize(tStart + 114 + 32);
  encodeFileHeader(h, b.data());
  PacketEntry e;
  e.setName("@A");
  e.ulOffset = tStart + 114;
  e.ulSize = 32;
  encodePacketEntry(e, b.data() + 12);
  encodeTableHeader(testing::userHeader("A", 1, 1), b.data() + tStart);
  auto m = openImage(b);
  ASSERT_FALSE(m.file->load().failed);
  StoreResult s;
  EXPECT_EQ(addAndStore(*m.file, "B", 1, {0.1}, &s), kFileError);
  EXPECT_EQ(s.box->text, "Unable to add the table: the decrement table index would overwrite packet data!");
  EXPECT_EQ(m.mem->bytes(), b);
}

// Frees a table as a future delete would: its header and its packet become free entries
// that keep describing their space.
void freeTable(std::vector<std::uint8_t>& b, const std::string& key) {
  // Edits a raw image, not an open file: a DataFile already loaded keeps its old index, so callers
  // pass the result to openImage.
  FileHeader h = decodeFileHeader(b.data());
  const std::size_t tStart = 12 + std::size_t{h.usPacketSlots} * 18;
  for (std::size_t i = 0; i < h.usTableEntries; ++i) {
    TableHeader t = decodeTableHeader(b.data() + tStart + i * 114);
    if (t.key() == key) {
      // Clearing the first byte of the key is enough to free the header. The number of live tables
      // drops, but usTableEntries stays, since the slot still takes its place in the index.
      b[tStart + i * 114] = 0;
      --h.usLiveTables;
    }
  }
  for (std::size_t i = 0; i < h.usPacketEntries; ++i) {
    PacketEntry e = decodePacketEntry(b.data() + 12 + i * 18);
    if (e.name() == "@" + key) {
      // The offset and size stay in the entry, which is what lets a later store find and reuse the
      // space.
      b[12 + i * 18] = 0;
      --h.usLivePackets;
    }
  }
  encodeFileHeader(h, b.data());
}

// A store that fails at any of its writes leaves the file byte for byte as it was and
// the old index in memory; the next store goes through. Both ways a header is found:
// a freed one reused, and one appended to the table index.
TEST(Store, AStoreFailingAtAnyWriteLeavesTheOldFile) {
  auto base = emptyFile(6);
  base.file->load();
  ASSERT_EQ(addAndStore(*base.file, "OLD", 40, {0.1, 0.2}), 0);
  ASSERT_EQ(addAndStore(*base.file, "GONE", 50, {0.3, 0.4, 0.5}), 0);
  std::vector<std::uint8_t> reusing = base.mem->bytes();
  freeTable(reusing, "GONE");
  const std::vector<std::uint8_t> appending = base.mem->bytes();

  for (const auto& [name, before] : {std::pair{"reused header", reusing}, std::pair{"appended header", appending}}) {
    SCOPED_TRACE(name);
    // A run without faults gives the image that the retry after every failure must reproduce.
    auto dry = openImage(before);
    ASSERT_FALSE(dry.file->load().failed);
    const int liveBefore = dry.file->countTables();
    const std::size_t entriesBefore = dry.file->tableHeaders().size();
    ASSERT_EQ(addAndStore(*dry.file, "NEW", 1, {0.3, 0.4, 0.5}), 0);
    EXPECT_EQ(dry.file->tableHeaders().size(), entriesBefore + (before == reusing ? 0 : 1));
    const std::vector<std::uint8_t> after = dry.mem->bytes();

    // One kind of fault: arm sets it on the memory file, with n as the point of failure where that
    // applies, and n runs from 0 to below runs.
    struct Seam {
      std::string what;
      std::function<void(MemoryFile&, std::uint64_t)> arm;
      std::uint64_t runs;
    };
    const std::vector<Seam> seams = {
        {"write budget", [](MemoryFile& m, std::uint64_t n) { m.writeBudget = n; }, after.size()},
        {"transient write", [](MemoryFile& m, std::uint64_t n) { m.writeBudget = n; m.failWritesAfterBudget = false; },
         after.size()},
        {"flush", [](MemoryFile& m, std::uint64_t) { m.failFlush = true; }, 1},
        {"rename", [](MemoryFile& m, std::uint64_t) { m.failRename = true; }, 1},
        {"read", [](MemoryFile& m, std::uint64_t) { m.failRead = true; }, 1},
        {"seek", [](MemoryFile& m, std::uint64_t) { m.failSeek = true; }, 1},
    };
    for (const Seam& seam : seams) {
      // The step is 1 up to n = 63, then 2 from 64 and 3 from 128, so early failure points are
      // tried one by one and later ones more thinly. With runs = 1 just n = 0 is tried.
      for (std::uint64_t n = 0; n < seam.runs; n += 1 + n / 64) {
        SCOPED_TRACE(seam.what + " " + std::to_string(n));
        auto m = openImage(before);
        ASSERT_FALSE(m.file->load().failed);
        // Armed after load(), so that the fault strikes the store and not the loading.
        seam.arm(*m.mem, n);
        StoreResult s;
        ASSERT_EQ(addAndStore(*m.file, "NEW", 1, {0.3, 0.4, 0.5}, &s), kFileError);
        ASSERT_TRUE(s.box);
        EXPECT_EQ(s.box->title, "Packet Manager");
        EXPECT_EQ(m.mem->bytes(), before);
        EXPECT_FALSE(m.file->findTable("NEW"));
        EXPECT_EQ(m.file->countTables(), liveBefore);
        *m.mem = MemoryFile(m.mem->bytes());  // the fault is gone
        ASSERT_EQ(addAndStore(*m.file, "NEW", 1, {0.3, 0.4, 0.5}), 0);
        // The retry uses the same DataFile, so equality with the dry run shows that the failed
        // attempt left nothing behind in its index either.
        EXPECT_EQ(m.mem->bytes(), after);
      }
    }
  }
}

// The new file is the old one with only the packet's data, both indexes and the header
// changed: the bytes the format gives everything else stay as they were.
TEST(Store, OnlyTheIndexesHeaderAndNewDataChange) {
  auto m = emptyFile(6);
  m.file->load();
  ASSERT_EQ(addAndStore(*m.file, "OLD", 40, {0.1, 0.2}), 0);
  std::vector<std::uint8_t> before = m.mem->bytes();
  before.push_back(0x5A);  // a byte past the packets that no index describes
  m = openImage(before);
  ASSERT_FALSE(m.file->load().failed);
  ASSERT_EQ(addAndStore(*m.file, "NEW", 1, {0.3, 0.4, 0.5}), 0);
  const auto& now = m.mem->bytes();
  const auto packet = m.file->findPacket("@NEW");
  ASSERT_TRUE(packet);
  // The new rates start after the stray byte: the append offset is the end of the file, not the
  // end of the last described packet.
  EXPECT_EQ(packet->ulOffset, before.size());
  ASSERT_EQ(now.size(), before.size() + 3 * 32);
  const std::size_t tStart = 12 + 6 * 18;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Bytes that may change are the file header with two packet entries, 0 to 47, and two table
    // headers, 120 to 347. The four unused packet slots between them must stay as they were.
    const bool index = i < 12 + 2 * 18 || (i >= tStart && i < tStart + 2 * 114);
    if (!index) {
      ASSERT_EQ(now[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_TRUE(checkDataFile(*m.file).empty());
}

TEST(Store, ManyRandomStoresKeepTheFileConsistent) {
  // A fixed seed repeats the same sequence, so a failing round can be reproduced.
  std::mt19937 rng(20240301);
  auto m = emptyFile(120);
  m.file->load();
  std::map<std::string, std::pair<int, std::vector<double>>> model;  // key -> lowest age, rates
  int serial = 0;
  std::size_t reused = 0;
  for (int round = 0; round < 400; ++round) {
    if (!model.empty() && rng() % 3 == 0) {
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      // Freeing is done on a copy of the bytes and the file is opened again from it, so the new
      // index comes from the image. The model entry is erased last because its key is needed until
      // then.
      auto bytes = m.mem->bytes();
      freeTable(bytes, it->first);
      m = openImage(bytes);
      ASSERT_FALSE(m.file->load().failed);
      model.erase(it);
      continue;
    }
    const int lowest = 1 + int(rng() % 120);
    // Keeps the highest age at 120 or below: lowest 118 allows 1 to 3 rates, and three end at 118
    // + 3 - 1 = 120.
    const int n = 1 + int(rng() % (121 - lowest));
    std::vector<double> q(n);
    for (double& x : q) x = double(rng() % 100000) / 100000.0;
    std::string key(1, 'R');
    // The number also advances when a store is refused, so no key comes up twice and a refusal
    // can't be due to a duplicate.
    key += std::to_string(serial++);
    const std::uint64_t sizeBefore = m.mem->bytes().size();
    StoreResult s;
    const int rc = addAndStore(*m.file, key, lowest, q, &s);
    if (rc == kFileError) {
      // Only a full packet index may refuse here.
      EXPECT_EQ(s.box->text, "Unable to add the table: the packet index of the data file is full!");
      continue;
    }
    ASSERT_EQ(rc, 0) << round;
    // An unchanged file size means the rates went into freed space instead of being appended.
    if (m.mem->bytes().size() == sizeBefore) ++reused;
    model[key] = {lowest, q};
    const auto problems = checkDataFile(*m.file);
    ASSERT_TRUE(problems.empty()) << round << ": " << problems[0];
    ASSERT_EQ(m.file->countTables(), int(model.size()));
    // Reads back all tables, not just the new one, so a packet placed over another's data shows up
    // in the same round.
    for (const auto& [k, t] : model) {
      double out[125];
      ASSERT_EQ(m.file->readRateColumn(k, 0, 0, out), 0);
      // With shift 0, age a is in element a - 1, so a table starting at age 40 begins at element
      // 39.
      for (std::size_t i = 0; i < t.second.size(); ++i) ASSERT_EQ(out[t.first - 1 + i], t.second[i]) << k;
    }
  }
  EXPECT_GT(reused, 10u);  // freed space was used again
}

}  // namespace
}  // namespace datafile
