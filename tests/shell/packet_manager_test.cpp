// The Packet Manager on its own thread: opening and loading with a file that fails where
// told, the built-in tables, requests, and stores as posted messages.
#include <gtest/gtest.h>

#include <thread>

#include "datafile/data_file.h"
#include "datafile/data_sources.h"
#include "pensiro/packet_messages.h"
#include "platform/queue_probe.h"
#include "shell/packet_manager.h"
#include "shell/packet_reading.h"
#include "shell/testing/headless_program.h"
#include "shell_fixtures.h"

namespace shell {
namespace {

using namespace platform;
using datafile::TableHeader;
using testing::FailingFile;
using testing::HeadlessProgram;
using testing::TempDir;

// A program whose data file is `file` (handed over at the Packet Manager's open).
struct PacketRun {
  explicit PacketRun(std::unique_ptr<FailingFile> f) {
    // Ownership is released here because the opener is kept in a copyable function, which cannot
    // hold a unique_ptr. The raw pointer also lets a test change the failure settings after the
    // file has been handed over.
    FailingFile* raw = f.release();
    file = raw;
    testing::HeadlessSetup setup = testing::setupIn(dir.path());
    // Takes up the ownership released above. It may be called just once per run, as a second call
    // would give the same object a second owner.
    setup.openDataFile = [raw](const std::filesystem::path&, std::string*) {
      return std::unique_ptr<datafile::FileIo>(raw);
    };
    program = std::make_unique<HeadlessProgram>(setup);
  }
  WindowHandle pm() const { return program->manager(Manager::Packet); }
  // Declared before the program, so the directory is removed only after the program has gone.
  TempDir dir;
  FailingFile* file = nullptr;  // owned by the Packet Manager once opened
  std::unique_ptr<HeadlessProgram> program;
};

// Works on bytes read into memory, so what a test stores does not reach the shipped file or
// another test.
std::unique_ptr<FailingFile> shippedFile() {
  return std::make_unique<FailingFile>(testing::readBytes(ORVELLO_SHIPPED_DAT));
}

// One buffer serves both ways: setRateRequest puts shift and column into it, and the manager's
// answer replaces them with 125 rates. The result code is handed out separately, so tests can look
// at failures too.
std::vector<double> rates(WindowHandle pm, const char* key, int shift, int column, MResult* result) {
  std::vector<double> buffer(125);
  setRateRequest(buffer.data(), shift, column);
  *result = sendMessage(pm, UM_GET_RATES, mpFromPtr(key), mpFromPtr(buffer.data()));
  return buffer;
}

// seekAt and readAt say which call fails, counted from 1, and 0 lets them all through; size makes
// the size query fail. The two texts are the boxes expected, in order.
struct LoadFailure {
  int seekAt, readAt;
  bool size;
  const char* first;
  const char* second;
};

class LoadFailureTest : public ::testing::TestWithParam<LoadFailure> {};

TEST_P(LoadFailureTest, ShowsItsTwoBoxesAndShutsTheProgramDown) {
  const LoadFailure& c = GetParam();
  auto f = shippedFile();
  // The failures are set before the file is given away, since loading starts with the program.
  f->failSeekAt = c.seekAt;
  f->failReadAt = c.readAt;
  f->failSize = c.size;
  PacketRun run(std::move(f));
  run.program->start();
  // Nobody asks for a shutdown here, so finish returns only because the failed load makes the
  // program stop.
  const ProgramResult r = run.program->finish();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.carriedValue, 0u);
  EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << r.poolAtEnd.blocks.size() << " blocks left";
  EXPECT_EQ(run.program->countOf(ShellEvent::HandshakeStarted), 1u);
  const auto boxes = run.program->boxes().shown();
  // The first box names the step that failed and the second what it means for the program.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Packet Manager");
  EXPECT_EQ(boxes[0].text, c.first);
  EXPECT_EQ(boxes[1].title, "Packet Manager");
  EXPECT_EQ(boxes[1].text, c.second);
  EXPECT_EQ(boxes[0].kind, BoxKind::Error);
  EXPECT_NE(boxes[0].owner, 0u);
}

constexpr char kFatalPackets[] = "Fatal Error  -  Unable to load packet information!";
// The rows follow the order of loading, with one failing step each: a readAt of 2 lets the header
// through and fails at the packets. Only the last row has another second text; a failed seek to
// the decrement tables is still reported as packet information.
INSTANTIATE_TEST_SUITE_P(
    Steps, LoadFailureTest,
    ::testing::Values(
        LoadFailure{1, 0, false, "Unable to move file pointer to beginning of file!", kFatalPackets},
        LoadFailure{0, 1, false, "Unable to read file header structure!", kFatalPackets},
        LoadFailure{0, 0, true, "Unable to determine file size!", kFatalPackets},
        LoadFailure{2, 0, false, "Unable to position file pointer to start of packet information!", kFatalPackets},
        LoadFailure{0, 2, false, "Unable to read packet structures!", kFatalPackets},
        LoadFailure{3, 0, false, "Unable to position file pointer to start of decrement table information!",
                    kFatalPackets},
        LoadFailure{0, 3, false, "Unable to read datafile decrement structures!",
                    "Fatal Error  -  Unable to load datafile decrement information!"}));

TEST(PacketManager, AFileWithoutTablesGetsTheTwoBuiltInOnes) {
  PacketRun run(std::make_unique<FailingFile>(datafile::emptyDataFileImage(20)));
  ASSERT_TRUE(run.program->startAndWaitRunning());
  ASSERT_TRUE(run.program->settle(Manager::Packet));  // the two stores, posted at creation
  EXPECT_EQ(sendMessage(run.pm(), msg::User, UC_COUNT_TABLES, 0), 2u);
  // Sized from the count just checked, because the list request gets only an address and no
  // length.
  std::vector<TableHeader> list(2);
  ASSERT_EQ(sendMessage(run.pm(), msg::User, UC_LIST_TABLES, mpFromPtr(list.data())), 2u);
  EXPECT_EQ(list[0].key(), "ZERTAB");
  EXPECT_EQ(list[0].title(), "A table where all of the rates are zero");
  EXPECT_EQ(list[1].key(), "ONETAB");
  EXPECT_EQ(list[1].origin(), "SYSTEM");
  EXPECT_EQ(list[1].originTag(), "altb");
  EXPECT_EQ(list[1].bFlags, 0x80);
  for (const auto& [key, value] : {std::pair{"ZERTAB", 0.0}, std::pair{"ONETAB", 1.0}}) {
    // Starts at a value that is not expected, so the 0 below must come from the call.
    MResult r = 99;
    const auto v = rates(run.pm(), key, 0, 0, &r);
    EXPECT_EQ(r, 0u) << key;
    for (double x : v) EXPECT_EQ(x, value) << key;
  }
  EXPECT_EQ(run.program->boxes().count(), 0u);
  run.program->beginShutdown(0);
  EXPECT_TRUE(run.program->finish().poolAtEnd.blocks.empty());
}

TEST(PacketManager, ServesTablesPacketsAndRatesOfTheShippedFile) {
  PacketRun run(shippedFile());
  ASSERT_TRUE(run.program->startAndWaitRunning());
  const WindowHandle pm = run.pm();
  TableHeader h;
  // A find returns the address of the caller's buffer once it is filled, and 0 if there is no such
  // key.
  EXPECT_EQ(sendMessage(pm, UM_FIND_TABLE, mpFromPtr("CAN82M"), mpFromPtr(&h)), mpFromPtr(&h));
  EXPECT_EQ(h.key(), "CAN82M");
  EXPECT_EQ(sendMessage(pm, UM_FIND_TABLE, mpFromPtr("can82m"), mpFromPtr(&h)), 0u) << "case matters";
  std::uint8_t entry[18] = {};
  EXPECT_EQ(sendMessage(pm, UM_FIND_PACKET, mpFromPtr("@CAN82M"), mpFromPtr(entry)), mpFromPtr(entry));
  const datafile::PacketEntry e = datafile::decodePacketEntry(entry);
  EXPECT_EQ(e.name(), "@CAN82M");
  std::vector<std::uint8_t> packet(e.ulSize);
  // Reading a packet reports the other way round from the finds: 0 is success and 1 means that the
  // name is unknown.
  EXPECT_EQ(sendMessage(pm, UM_READ_PACKET, mpFromPtr("@CAN82M"), mpFromPtr(packet.data())), 0u);
  EXPECT_EQ(sendMessage(pm, UM_READ_PACKET, mpFromPtr("NOSUCH"), mpFromPtr(packet.data())), 1u);
  // The dialogs' reading: never into a block smaller than the packet.
  AppContext& ctx = run.program->context();
  EXPECT_EQ(readPacketBytes(ctx, "@CAN82M", e.ulSize), packet);
  EXPECT_FALSE(readPacketBytes(ctx, "@CAN82M", e.ulSize - 1)) << "larger than the room";
  EXPECT_FALSE(readPacketBytes(ctx, "NOSUCH", 1 << 20));

  // Rates against a direct read of the same file.
  datafile::DataFile direct(std::make_unique<datafile::MemoryFile>(testing::readBytes(ORVELLO_SHIPPED_DAT)));
  // A second reader over its own copy of the bytes gives the expected rates without going through
  // the manager's messages.
  ASSERT_FALSE(direct.load().failed);
  // Pairs of shift and column, with a shift in both directions as well as none.
  for (const auto& [shift, column] : {std::pair{0, 0}, std::pair{0, 3}, std::pair{-3, 3}, std::pair{5, 1}}) {
    MResult r = 99;
    const auto v = rates(pm, "CAN82M", shift, column, &r);
    double expected[125];
    ASSERT_EQ(direct.readRateColumn("CAN82M", shift, column, expected), 0);
    EXPECT_EQ(r, 0u);
    for (int i = 0; i < 125; ++i) EXPECT_EQ(v[i], expected[i]) << shift << "/" << column << " @" << i;
  }
  MResult r = 0;
  rates(pm, "NOSUCH", 0, 0, &r);
  EXPECT_EQ(r, 1u) << "no rates packet";
  // A shift of 200 moves the whole table past the 125 elements. This has its own code, 3, and is
  // not mixed up with a missing packet.
  rates(pm, "CAN82M", 200, 0, &r);
  EXPECT_EQ(r, 3u) << "every age outside the buffer";
  EXPECT_EQ(run.program->boxes().count(), 0u);
}

TEST(PacketManager, AnAddedTableIsInvisibleUntilItsStoreHasRun) {
  PacketRun run(shippedFile());
  ASSERT_TRUE(run.program->startAndWaitRunning());
  const WindowHandle pm = run.pm();
  TableHeader h;
  h.setKey("TEST01");
  h.setTitle("Three ages");
  h.setOrigin("USER", "");
  h.setFlags(1, datafile::Sex::General, false);
  // Both ends count, so 60 to 62 needs the three rates in q.
  h.setAges(60, 62);
  const double q[3] = {0.1, 0.2, 0.5};
  MResult foundBefore = 1, added = 9;
  // Both on the Packet Manager's thread, one after the other: the store is still queued.
  runOnWindowThread(pm, [&] {
    // Sent from the manager's own thread, so the two calls follow each other directly and the
    // queued store cannot run between them.
    added = sendMessage(pm, UM_ADD_TABLE, mpFromPtr(&h), mpFromPtr(q));
    TableHeader out;
    foundBefore = sendMessage(pm, UM_FIND_TABLE, mpFromPtr("TEST01"), mpFromPtr(&out));
    return MResult(0);
  });
  // The 0 says that the table was accepted, not that it can be found already.
  EXPECT_EQ(added, 0u);
  EXPECT_EQ(foundBefore, 0u);
  ASSERT_TRUE(run.program->settle(Manager::Packet));
  TableHeader out;
  EXPECT_EQ(sendMessage(pm, UM_FIND_TABLE, mpFromPtr("TEST01"), mpFromPtr(&out)), mpFromPtr(&out));
  EXPECT_EQ(out.title(), "Three ages");
  MResult r = 9;
  const auto p = rates(pm, "TEST01", 0, 1, &r);  // column p = 1 - q, ages 60..62 at elements 59..61
  EXPECT_EQ(r, 0u);
  // Ages below 60 take the first rate, 1 - 0.1 = 0.9. Element 60 is age 61 with 1 - 0.2 = 0.8,
  // element 61 is age 62 with 0.5, and that last value goes on to the end.
  EXPECT_DOUBLE_EQ(p[0], 0.9);
  EXPECT_DOUBLE_EQ(p[60], 0.8);
  EXPECT_DOUBLE_EQ(p[61], 0.5);
  EXPECT_DOUBLE_EQ(p[124], 0.5);
  // Now that the store has run, the same key is refused at once.
  EXPECT_EQ(sendMessage(pm, UM_ADD_TABLE, mpFromPtr(&h), mpFromPtr(q)), 1u) << "the key is in use";
  run.program->beginShutdown(0);
  EXPECT_TRUE(run.program->finish().poolAtEnd.blocks.empty());
}

TEST(PacketManager, ARequestSentDuringAStoreWaitsForItAndItsReload) {
  auto f = shippedFile();
  FailingFile* file = f.get();
  PacketRun run(std::move(f));
  ASSERT_TRUE(run.program->startAndWaitRunning());
  const WindowHandle pm = run.pm();
  MResult found = 0;
  TableHeader out;
  std::thread finder;
  // In the middle of the store (its first write), another thread asks for the table; the
  // store goes on once that request is waiting for the Packet Manager.
  file->beforeWrite = [&] {
    finder = std::thread([&] { found = sendMessage(pm, UM_FIND_TABLE, mpFromPtr("TEST02"), mpFromPtr(&out)); });
    // A time limit keeps the store from waiting forever should the request not show up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sendsWaitingFor(pm) == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  };
  TableHeader h;
  h.setKey("TEST02");
  h.setTitle("One age");
  h.setOrigin("USER", "");
  h.setFlags(1, datafile::Sex::Male, false);
  h.setAges(50, 50);
  const double q[1] = {0.25};
  ASSERT_EQ(sendMessage(pm, UM_ADD_TABLE, mpFromPtr(&h), mpFromPtr(q)), 0u);
  ASSERT_TRUE(run.program->settle(Manager::Packet));
  // Joined before found and out are read, because the other thread writes both.
  finder.join();
  EXPECT_EQ(found, mpFromPtr(&out)) << "the request was served before the store had reloaded";
  EXPECT_EQ(out.key(), "TEST02");
}

TEST(PacketManager, AFailedStoreShowsOneBoxAndTheProgramRunsOn) {
  auto f = shippedFile();
  FailingFile* file = f.get();
  PacketRun run(std::move(f));
  ASSERT_TRUE(run.program->startAndWaitRunning());
  file->failSeekAt = 1000000;  // unused
  file->failWriteAt = 1;       // the packet's data
  TableHeader h;
  h.setKey("TEST03");
  h.setTitle("Fails");
  h.setOrigin("USER", "");
  h.setFlags(1, datafile::Sex::General, false);
  h.setAges(30, 30);
  const double q[1] = {0.5};
  // Accepted all the same, since the write comes later; the failure can show only once the queued
  // store runs.
  ASSERT_EQ(sendMessage(run.pm(), UM_ADD_TABLE, mpFromPtr(&h), mpFromPtr(q)), 0u);
  ASSERT_TRUE(run.program->settle(Manager::Packet));
  const auto boxes = run.program->boxes().shown();
  // One box, against two for a failed load, and no handshake: a store that fails does not end the
  // program.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Packet Manager");
  EXPECT_EQ(run.program->countOf(ShellEvent::HandshakeStarted), 0u);
  TableHeader out;
  // The failed table must not turn up among those that can be found.
  EXPECT_EQ(sendMessage(run.pm(), UM_FIND_TABLE, mpFromPtr("TEST03"), mpFromPtr(&out)), 0u);
  run.program->beginShutdown(0);
  EXPECT_TRUE(run.program->finish().poolAtEnd.blocks.empty()) << "the store's block is freed";
}

}  // namespace
}  // namespace shell
