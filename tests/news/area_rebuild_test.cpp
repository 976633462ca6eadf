/*
 * Drives rebuildArea and recoverArea over real files in a temporary folder. Importing a packet of
 * three articles gives an area file and its index; a test then picks or edits copies of the index
 * records, hands them to rebuildArea and compares both files with what it expects. Area and index
 * form a pair joined by offsets, so the failure tests check that an error leaves the old pair, and
 * that recoverArea, run after a stop, leaves the old or the new one but no mixture. A FolderLock
 * held elsewhere keeps a rebuild waiting.
 */
#include "news/area_rebuild.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "news/folder_lock.h"
#include "news/soup_import.h"
#include "news_fixture.h"

namespace news {
namespace {

namespace fs = std::filesystem;
using newstest::slurp;
using newstest::spill;

class AreaRebuild : public newstest::TempDir {
 protected:
  void SetUp() override {
    TempDir::SetUp();
    spill(dir / "areas", "p\tg\n");
    spill(dir / "p.MSG",
          "#! rnews 1\nSubject: first\n\nbody one\n"
          "#! rnews 2\nSubject: Re: second\n\nbody two\n"
          "#! rnews 3\nSubject: third\n\nbody three\n");
    // The line in areas pairs packet p.MSG with area g; the import makes the area file and index
    // from it.
    importPackets(dir, [](const std::string&) {});
    area = dir / "g";
    ASSERT_FALSE(readIndexFile(indexPathOf(area), index));
    ASSERT_EQ(index.records.size(), 3u);
  }
  fs::path area;
  AreaIndex index;
};

TEST_F(AreaRebuild, DropsDeletedWritesSubjectsAndKeepsOrder) {
  // The order of this vector becomes the order in the new area; the second article is left out and
  // so disappears.
  std::vector<ARTICLEINDEX> kept = {index.records[2], index.records[0]};
  setSubject(kept[1], "renamed first");
  kept[1].fRead = 1;
  kept[0].ulThreadDate = 99;
  ASSERT_FALSE(rebuildArea(area, kept));
  EXPECT_EQ(slurp(area),
            "#! rnews 3\nSubject: third\n\nbody three\n"
            "#! rnews 1\nSubject: renamed first\n\nbody one\n");
  AreaIndex back;
  ASSERT_FALSE(readIndexFile(indexPathOf(area), back));
  ASSERT_EQ(back.records.size(), 2u);
  EXPECT_EQ(back.records[0].ulOffset, 0u);
  // The third article now comes first and takes 11 + 15 + 1 + 11 = 38 bytes, so the next one
  // starts at 38.
  EXPECT_EQ(back.records[1].ulOffset, 38u);
  EXPECT_EQ(back.records[0].ulThreadDate, 99u);
  EXPECT_EQ(back.records[1].fRead, 1u);
  // "renamed first" has 13 characters and is the longest subject kept.
  EXPECT_EQ(back.longestSubject, 13u);
  EXPECT_FALSE(fs::exists(areaTempOf(area)));
  EXPECT_FALSE(fs::exists(indexTempOf(area)));
}

// The headless tool's recovery must never run inside a rebuild of another process or
// thread: the rebuild holds the folder, and waits for it.
TEST_F(AreaRebuild, ARebuildWaitsForTheFolderAndHoldsItWhileItReplaces) {
  std::atomic<bool> done{false};
  std::thread rebuild;
  {
    // The lock lasts until the inner block ends; leaving the block lets the waiting thread go on.
    const FolderLock other(dir);
    ASSERT_TRUE(other.held());
    rebuild = std::thread([&] {
      EXPECT_FALSE(rebuildArea(area, {index.records[1]}));
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load());
    AreaIndex now;
    ASSERT_FALSE(readIndexFile(indexPathOf(area), now));
    EXPECT_EQ(now.records.size(), 3u);
  }
  rebuild.join();
  EXPECT_TRUE(done.load());
  AreaIndex after;
  ASSERT_FALSE(readIndexFile(indexPathOf(area), after));
  EXPECT_EQ(after.records.size(), 1u);
}

TEST_F(AreaRebuild, CrsAreasWriteSubjLines) {
  fs::create_directories(dir / "crs" / "headers");
  fs::path crs = dir / "crs" / "mail";
  spill(crs, "#! rnews 1\nSubj: old\nSubject: untouched\n");
  ARTICLEINDEX r;
  setSubject(r, "new");
  r.ulLastLine = 2;
  ASSERT_TRUE(isCrsArea(crs));
  // The folder's whole name has to match: crsx does not count as crs.
  EXPECT_FALSE(isCrsArea(dir / "crsx" / "mail"));
  ASSERT_FALSE(rebuildArea(crs, {r}));
  EXPECT_EQ(slurp(crs), "#! rnews 1\nSubj: new\nSubject: untouched\n");
}

TEST_F(AreaRebuild, FailureLeavesTheOldAreaWhole) {
  const std::string oldArea = slurp(area), oldIndex = slurp(indexPathOf(area));
  // A record pointing past the area's end.
  std::vector<ARTICLEINDEX> bad = index.records;
  bad[1].ulOffset = 100000;
  EXPECT_TRUE(rebuildArea(area, bad));
  // The new index cannot be written.
  fs::create_directories(indexTempOf(area) / "blocker");
  // A non-empty folder occupies the temporary index's name, so no file can be written there.
  EXPECT_TRUE(rebuildArea(area, {index.records[0]}));
  EXPECT_EQ(slurp(area), oldArea);
  EXPECT_EQ(slurp(indexPathOf(area)), oldIndex);
  EXPECT_FALSE(fs::exists(areaTempOf(area)));
}

TEST_F(AreaRebuild, StopBetweenRenamesIsFinishedByRecovery) {
  ASSERT_FALSE(rebuildArea(area, index.records));  // settle the offsets
  spill(areaTempOf(area), "partial");
  recoverArea(area);  // a new area without its index: dropped
  EXPECT_FALSE(fs::exists(areaTempOf(area)));
  // The area renamed, the index not yet.
  const std::string newIndex = slurp(indexPathOf(area));
  // A temporary index with no temporary area beside it means the area's rename went through, so
  // recovery completes the index's.
  spill(indexTempOf(area), newIndex);
  spill(indexPathOf(area), "stale");
  recoverArea(area);
  EXPECT_EQ(slurp(indexPathOf(area)), newIndex);
}

// Whole pairs only: a child rebuilding is killed at random moments.
TEST_F(AreaRebuild, KilledRebuildLeavesOldOrNewPair) {
  const std::string oldArea = slurp(area), oldIndex = slurp(indexPathOf(area));
  std::vector<ARTICLEINDEX> kept = {index.records[1]};
  ASSERT_FALSE(rebuildArea(area, kept));
  const std::string newArea = slurp(area), newIndex = slurp(indexPathOf(area));
  std::mt19937 rng(7);
  for (int round = 0; round < 12; ++round) {
    spill(area, oldArea);
    spill(indexPathOf(area), oldIndex);
    // The child leaves through _exit, so it runs no test teardown on the parent's folder.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rebuildArea(area, kept);
      ::_exit(0);
    }
    ::usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
    ::kill(child, SIGKILL);
    // Reaping the child first makes sure it no longer writes, nor holds the folder, when recovery
    // starts.
    int st = 0;
    ::waitpid(child, &st, 0);
    recoverArea(area);
    const std::string a = slurp(area), i = slurp(indexPathOf(area));
    EXPECT_TRUE((a == oldArea && i == oldIndex) || (a == newArea && i == newIndex)) << "round " << round;
  }
}

}  // namespace
}  // namespace news
