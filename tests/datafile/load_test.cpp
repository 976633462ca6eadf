// Loading the indexes: the built-in tables of an empty file, and broken files, each of which
// must report the failing step with its two boxes.
#include <gtest/gtest.h>

#include <cstring>

#include "datafile/byte_order.h"
#include "datafile/data_file_path.h"
#include "datafile/file_check.h"
#include "test_files.h"

namespace datafile {
namespace {

using testing::addAndStore;
using testing::emptyFile;
using testing::openImage;

TEST(Load, EmptyFileGetsTheBuiltInTables) {
  auto m = emptyFile();
  std::vector<StoreResult> stores;
  const LoadResult r = m.file->loadAndCreateBuiltIns(&stores);
  // A failed load also has code 1, so failed is what separates missing built-in tables from a
  // broken file.
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.code, 1);  // built-in tables had to be created
  // An ASSERT, because the next lines index both entries.
  ASSERT_EQ(stores.size(), 2u);
  EXPECT_EQ(stores[0].code, 0);
  EXPECT_EQ(stores[1].code, 0);
  EXPECT_EQ(m.file->countTables(), 2);
  EXPECT_EQ(m.file->fileHeader().usLivePackets, 2);

  struct Expect {
    const char* key;
    const char* title;
    // One value for each of the four stored columns; the first is the rate itself.
    double columns[4];
  };
  const Expect expect[] = {
      {"ZERTAB", "A table where all of the rates are zero", {0.0, 1.0, 1.0, 1000000.0}},
      {"ONETAB", "A table where all of the rates are ones", {1.0, 0.0, 0.0, 1000000.0}},
  };
  const auto listed = m.file->listTables();
  ASSERT_EQ(listed.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Expect& e = expect[i];
    const TableHeader& t = listed[i];
    EXPECT_EQ(t.key(), e.key);
    EXPECT_EQ(t.title(), e.title);
    EXPECT_EQ(t.origin(), "SYSTEM");
    EXPECT_EQ(t.originTag(), "altb");
    EXPECT_EQ(t.bFlags, 0x80);
    EXPECT_EQ(t.lowestAge(), 20);
    EXPECT_EQ(t.highestAge(), 20);
    // Age 20 shifted left by one is 40. Bit 0 stays clear, and a header with it set is refused on
    // load.
    EXPECT_EQ(t.bMinAge, 40);  // age in bits 1-7
    EXPECT_EQ(t.abFormat[0], 0x11);
    EXPECT_EQ(t.abFormat[1], 0x10);
    EXPECT_EQ(t.abFormat[2], 0x00);
    // 23:59:59 is second 86399, too large for 16 bits. The time is kept in units of two seconds,
    // and 86399 / 2 rounds down to 43199.
    EXPECT_EQ(t.usCreatedTime, 43199);  // the clock says 23:59:59
    // A table's packet is found under its key with "@" in front.
    const PacketRead raw = m.file->readPacket(std::string("@") + e.key);
    ASSERT_EQ(raw.code, 0);
    // Four columns of 8-byte doubles for a single age make 32 bytes.
    ASSERT_EQ(raw.data.size(), 32u);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(getF64(raw.data.data() + 8 * c), e.columns[c]) << e.key << " column " << c;
    double rates[125];
    ASSERT_EQ(m.file->readRateColumn(e.key, 0, 0, rates), 0);
    // The table covers only age 20, yet its one rate fills all 125 elements.
    for (double r : rates) EXPECT_EQ(r, e.columns[0]);
  }
  // The stored file loads again with its tables, and nothing more is created.
  EXPECT_EQ(m.file->load().code, 0);
  // The checker returns a list of problems, so an empty list means the file is consistent.
  EXPECT_TRUE(checkDataFile(*m.file).empty());
}

// A file of two tables to break.
std::vector<std::uint8_t> twoTableImage() {
  // The 8 slots must agree with kSlots below, since the damage in the broken-file cases is placed
  // by fixed offsets.
  auto m = emptyFile(8);
  m.file->load();
  // AAA starts at age 20 and is the first header, so the table-index damage below lands on it.
  EXPECT_EQ(addAndStore(*m.file, "AAA", 20, {0.1, 0.2, 0.3}), 0);
  EXPECT_EQ(addAndStore(*m.file, "BBB", 1, {0.5}), 0);
  return m.mem->bytes();
}

constexpr std::size_t kSlots = 8;
// The table index follows all packet slots, used or not: 12 bytes of file header and 8 entries of
// 18 bytes put it at offset 156.
constexpr std::size_t kTableStart = 12 + kSlots * 18;

struct Broken {
  const char* what;
  // Edits the raw bytes of a good image before it is opened, so each row brings exactly one fault.
  std::function<void(std::vector<std::uint8_t>&)> damage;
  int step;
  const char* first;
  const char* detail;  // part of the detail
};

TEST(Load, BrokenFilesReportTheFailingStep) {
  const char* packets = "Fatal Error  -  Unable to load packet information!";
  const char* tables = "Fatal Error  -  Unable to load datafile decrement information!";
  // An 18-byte packet entry has its name at 0, the packet's offset at 10 and its size at 14; the
  // second entry starts at 12 + 18 = 30. Cutting the file to 20 bytes leaves 8 after the header,
  // where two entries need 36. The overlap row puts the second packet 8 bytes into the first. An
  // offset of 40 lies below 156, inside the indexes.
  const Broken cases[] = {
      {"truncated in the header", [](auto& b) { b.resize(5); }, 2, "Unable to read file header structure!",
       "the file holds 5 bytes"},
      {"truncated in the packet index", [](auto& b) { b.resize(20); }, 6, "Unable to read packet structures!",
       "the packet index needs 36 bytes, 8 could be read"},
      {"truncated in the table index",
       [](auto& b) {
         // The empty image ends where the table index would begin, so claiming one header leaves 0
         // of its 114 bytes to read.
         b = emptyDataFileImage(kSlots);
         putU16(b.data() + 8, 1);  // one header, none there
       },
       9, "Unable to read datafile decrement structures!", "the table index needs 114 bytes, 0 could be read"},
      {"more entries than slots", [](auto& b) { putU16(b.data() + 2, 9); }, 6, "Unable to read packet structures!",
       "usPacketEntries 9 exceeds usPacketSlots 8 (offset 2)"},
      {"live packet count off", [](auto& b) { b[4] ^= 0x01; }, 6, "Unable to read packet structures!",
       "(offset 4)"},
      {"packet runs past the end", [](auto& b) { putU32(b.data() + 12 + 14, 0x00FFFFFF); }, 6,
       "Unable to read packet structures!", "run past the end of the file"},
      {"packet inside the indexes", [](auto& b) { putU32(b.data() + 12 + 10, 40); }, 6,
       "Unable to read packet structures!", "lies inside the indexes"},
      {"packets overlap", [](auto& b) { putU32(b.data() + 30 + 10, getU32(b.data() + 12 + 10) + 8); }, 6,
       "Unable to read packet structures!", "overlap"},
      {"packet name not terminated", [](auto& b) { std::memset(b.data() + 12, 'X', 10); }, 6,
       "Unable to read packet structures!", "name not terminated (offset 12)"},
      {"live table count off", [](auto& b) { b[10] = 3; }, 9, "Unable to read datafile decrement structures!",
       "usLiveTables 3 but 2 headers are live (offset 10)"},
      {"lowest age bit 0 set", [](auto& b) { b[kTableStart + 109] |= 1; }, 9,
       "Unable to read datafile decrement structures!", "lowest age bit 0 set"},
      {"ages reversed", [](auto& b) { b[kTableStart + 110] = 5; }, 9, "Unable to read datafile decrement structures!",
       "highest age 5 below lowest 20"},
      {"sex bits 3", [](auto& b) { b[kTableStart + 108] |= 3; }, 9, "Unable to read datafile decrement structures!",
       "sex bits 3"},
      {"key not terminated", [](auto& b) { std::memset(b.data() + kTableStart, 'K', 9); }, 9,
       "Unable to read datafile decrement structures!", "key not terminated"},
  };
  for (const Broken& c : cases) {
    // A fresh image for each row keeps one row's damage out of the next.
    auto bytes = twoTableImage();
    c.damage(bytes);
    auto m = openImage(bytes);
    const LoadResult r = m.file->load();
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.step, c.step);
    // Stops here if a box is missing, before either is indexed.
    ASSERT_EQ(r.boxes.size(), 2u);
    EXPECT_EQ(r.boxes[0].title, "Packet Manager");
    EXPECT_EQ(r.boxes[0].text, c.first);
    // The second box depends only on the step: step 9 is the table index, and the other steps in
    // this list concern packets.
    EXPECT_EQ(r.boxes[1].text, c.step == 9 ? tables : packets);
    EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.detail;
    // A failed load leaves nothing to serve.
    EXPECT_FALSE(m.file->loaded());
    EXPECT_FALSE(m.file->findTable("AAA"));
    double rates[125];
    // Code 1 is the same answer as for a table that is not there.
    EXPECT_EQ(m.file->readRateColumn("AAA", 0, 0, rates), 1);
  }
}

// The image itself is good and the fault is switched on after opening, so only the failing file
// operation can stop the load. A read error reports step 2, the same step as a file cut short
// inside its header.
TEST(Load, FailuresOfTheFileItself) {
  struct Case {
    const char* what;
    std::function<void(MemoryFile&)> seam;
    int step;
    const char* first;
  } cases[] = {
      {"positioning", [](MemoryFile& f) { f.failSeek = true; }, 1, "Unable to move file pointer to beginning of file!"},
      {"reading", [](MemoryFile& f) { f.failRead = true; }, 2, "Unable to read file header structure!"},
      {"size", [](MemoryFile& f) { f.failSize = true; }, 3, "Unable to determine file size!"},
  };
  for (const Case& c : cases) {
    auto m = openImage(twoTableImage());
    c.seam(*m.mem);
    const LoadResult r = m.file->load();
    EXPECT_EQ(r.step, c.step) << c.what;
    // at() throws if no box was reported, where plain indexing would be undefined.
    EXPECT_EQ(r.boxes.at(0).text, c.first);
  }
}

TEST(Load, ZeroFilledFileIsAnEmptyFile) {
  // All counters zero: a valid file without tables, which then gets the built-in tables.
  auto m = openImage(std::vector<std::uint8_t>(4096, 0));
  // Loading alone already reports the missing built-in tables with code 1, without creating them.
  const LoadResult r = m.file->load();
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.code, 1);
  // With no packet slots the built-in tables cannot be stored: refused, the file untouched.
  std::vector<StoreResult> stores;
  m.file->loadAndCreateBuiltIns(&stores);
  ASSERT_FALSE(stores.empty());
  EXPECT_EQ(stores[0].code, kFileError);
  EXPECT_EQ(stores[0].box->text, "Unable to add the table: the packet index of the data file is full!");
  // The refusal has to come before the first write; a header or counter already changed would show
  // up here.
  EXPECT_EQ(m.mem->bytes(), std::vector<std::uint8_t>(4096, 0));
}

}  // namespace
}  // namespace datafile

namespace datafile {
namespace {

TEST(Requests, LookUpsAreExactAndPacketReadsReportTheirFailures) {
  auto m = testing::openImage(twoTableImage());
  ASSERT_FALSE(m.file->load().failed);
  EXPECT_TRUE(m.file->findTable("AAA"));
  // Keys are compared whole as well as by case: "AA" does not find "AAA", and an empty key finds
  // nothing.
  EXPECT_FALSE(m.file->findTable("aaa"));  // case-sensitive
  EXPECT_FALSE(m.file->findTable("AA"));
  EXPECT_FALSE(m.file->findTable(""));
  const auto e = m.file->findPacket("@BBB");
  ASSERT_TRUE(e);
  // BBB holds one age, so its packet is four doubles, 32 bytes.
  EXPECT_EQ(e->ulSize, 32u);
  EXPECT_FALSE(m.file->findPacket("@bbb"));
  EXPECT_EQ(m.file->listTables().size(), 2u);
  EXPECT_EQ(m.file->countTables(), 2);

  // The codes follow the order of the work: 1 for an unknown name, 2 for a failed seek, 3 for a
  // failed read.
  EXPECT_EQ(m.file->readPacket("NONE").code, 1);
  // The indexes are already loaded, so the name is still found and the fault shows only when the
  // packet's own data is fetched.
  m.mem->failSeek = true;
  PacketRead r = m.file->readPacket("@AAA");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.box->text, "Unable to move file pointer to beginning of requested data!");
  // The seek comes first, so it has to work again before the read failure can be reached.
  m.mem->failSeek = false;
  m.mem->failRead = true;
  r = m.file->readPacket("@AAA");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.box->text, "Unable to read requested data packet!");
}

TEST(Requests, DataFileBesideTheProgram) {
  // The argument is the path of the program file, not its directory; the last component is
  // replaced.
  EXPECT_EQ(dataFileBeside("/opt/orvello/bin/pensiro"), "/opt/orvello/bin/PENSIRO.DAT");
}

}  // namespace
}  // namespace datafile
