// A writer killed (SIGKILL) at random moments while it stores tables through a real file:
// every file it leaves loads, is consistent, and holds each table it had stored before the
// kill plus at most the one it was storing, whole. The file starts with freed headers and
// packets, so stores both reuse a header and append one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "datafile/file_check.h"
#include "datafile/posix_file.h"
#include "test_files.h"

namespace datafile {
namespace {

std::vector<double> ratesOf(int serial) { return {0.001 * (serial % 97 + 1), 0.5, 1.0}; }
std::string keyOf(int serial) { return "S" + std::to_string(serial); }

// The child: stores S0, S1 ... into the file until it is killed.
[[noreturn]] void storeForever(const std::string& path) {
  std::string why;
  auto f = PosixFile::open(path, OpenMode::ReadWrite, &why);
  if (!f) _exit(3);
  DataFile file(std::move(f), testing::fixedClock);
  if (file.load().failed) _exit(4);
  for (int serial = 0;; ++serial) {
    if (testing::addAndStore(file, keyOf(serial), 60, ratesOf(serial)) != 0) _exit(5);
  }
}

// Three tables, the middle one freed (header and packet), as a delete would leave it.
std::vector<std::uint8_t> startingFile() {
  auto m = testing::emptyFile(250);
  m.file->load();
  for (const char* key : {"KEEP1", "FREED", "KEEP2"}) testing::addAndStore(*m.file, key, 60, {0.1, 0.2, 0.3});
  std::vector<std::uint8_t> b = m.mem->bytes();
  FileHeader h = decodeFileHeader(b.data());
  const std::size_t tStart = 12 + std::size_t{h.usPacketSlots} * 18;
  b[tStart + 114] = 0;  // header 1
  --h.usLiveTables;
  for (std::size_t i = 0; i < h.usPacketEntries; ++i)
    if (decodePacketEntry(b.data() + 12 + i * 18).name() == "@FREED") b[12 + i * 18] = 0;
  --h.usLivePackets;
  encodeFileHeader(h, b.data());
  return b;
}

TEST(KilledStore, EveryFileLeftLoadsWithTheOldTablesOrTheNew) {
  const auto dir = std::filesystem::temp_directory_path() / ("orvello-kill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "PENSIRO.DAT").string();
  const std::vector<std::uint8_t> start = startingFile();
  std::mt19937 rng(7);
  int stored = 0, interrupted = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(start.data()), std::streamsize(start.size()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) storeForever(path);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    std::string why;
    auto f = PosixFile::open(path, OpenMode::ReadOnly, &why);
    ASSERT_TRUE(f) << why;
    DataFile file(std::move(f));
    const auto problems = checkDataFile(file);
    ASSERT_TRUE(problems.empty()) << problems.front();
    // S0 .. S(n-1), nothing else new, each with its own rates.
    int n = 0;
    while (file.findTable(keyOf(n))) ++n;
    EXPECT_EQ(file.countTables(), 2 + n);
    EXPECT_TRUE(file.findTable("KEEP1") && file.findTable("KEEP2") && !file.findTable("FREED"));
    for (int s = 0; s < n; ++s) {
      double q[kRateElements];
      ASSERT_EQ(file.readRateColumn(keyOf(s), 0, 0, q), 0);
      EXPECT_EQ(q[59], ratesOf(s)[0]);
      EXPECT_EQ(q[61], 1.0);
    }
    stored += n;
    // A temporary file beside it: the kill came during a store.
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename() != "PENSIRO.DAT") {
        ++interrupted;
        std::filesystem::remove(e.path());
      }
  }
  std::filesystem::remove_all(dir);
  EXPECT_GT(stored, 0) << "no store finished before a kill";
  RecordProperty("interrupted", interrupted);
  RecordProperty("stored", stored);
}

}  // namespace
}  // namespace datafile
