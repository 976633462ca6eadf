// One drive walked by several threads lists exactly what one thread lists, and after each
// sort in exactly the same order.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "housekeeping/duplicate_rule.h"
#include "housekeeping/sort_orders.h"
#include "housekeeping/tree_walk.h"
#include "tree_fixture.h"

namespace housekeeping {
namespace {

// Folders of several depths, names that differ only in letter case, and what a walk
// leaves out (hidden, desktop, links), so every rule runs on every walker.
void makeTree(const testing::TempTree& t) {
  // Folder d gets d % 4 + 1 subfolders, and those with odd s lie two levels deeper: d = 5 gives
  // d5/s0/ and d5/s1/deep/er/.
  for (int d = 0; d < 12; ++d) {
    const std::string top = "d" + std::to_string(d) + "/";
    for (int s = 0; s < d % 4 + 1; ++s) {
      const std::string sub = top + "s" + std::to_string(s) + "/" + (s % 2 ? "deep/er/" : "");
      // The two names differ in case only and share one size, which gives the sorts near ties to
      // settle.
      t.file(sub + "main.c", s + 1);
      t.file(sub + "MAIN.c", s + 1);
      t.file(sub + "notes" + std::to_string(d % 3) + ".bak", d);
      t.file(sub + "f" + std::to_string(s) + ".txt", 3);
    }
    t.file(top + "tmp/x" + std::to_string(d) + ".dat", 2);
  }
  t.file("Desktop/skip.bak", 3);
  t.file(".hidden/skip.bak", 3);
  t.link("d1", "d1-link");
  t.file("top.zzz", 0);
}

// Turns each record into one line. The inode tells records with equal names apart, and null slots
// are passed over, so gaps in a list do not count as a difference.
std::vector<std::string> listed(const std::vector<FOUNDFILE*>& entries) {
  std::vector<std::string> out;
  for (const FOUNDFILE* f : entries)
    if (f) out.push_back(std::string(f->pszDir) + f->szName + " " + std::to_string(f->cbFile) + " " +
                         std::to_string(f->inode) + " " + std::to_string(f->usMark));
  return out;
}

// The mutex comes first because the set is built on it and must be destroyed before it.
struct Walked {
  platform::Mutex mutex;
  ResultSet set{mutex};
  WalkStats stats;
};

TEST(ParallelWalk, EverySortGivesTheSequentialOrderWhateverTheThreadCount) {
  testing::TempTree t;
  makeTree(t);
  // The sorts take this flag, and it stays zero so that they run to their end.
  const std::atomic<std::int32_t> go{0};
  for (SearchKind kind : {SEARCH_TEMP, SEARCH_BACKUP, SEARCH_DUPLICATES})
    for (int threads : {2, 3, 8}) {
      Walked one, many;
      ASSERT_TRUE(walkDrive(t.rootDir(), kind, one.set, {}, &one.stats));
      ASSERT_TRUE(walkDrive(t.rootDir(), kind, many.set, {}, &many.stats, threads));
      // Without this, two empty lists would pass as equal.
      ASSERT_GT(one.set.recordCount(), 0);
      EXPECT_EQ(many.stats.folders, one.stats.folders) << threads;
      EXPECT_EQ(many.stats.files, one.stats.files) << threads;
      // The walkers add records in an order that varies from run to run, so equal lists after a
      // sort mean that no tie was left to the order of arrival.
      for (SortOrder order :
           {SortOrder::ByLocation, SortOrder::ByExtension, SortOrder::ByName, SortOrder::ByNameAndSize}) {
        ASSERT_TRUE(sortEntries(one.set.entries(), order, go));
        ASSERT_TRUE(sortEntries(many.set.entries(), order, go));
        EXPECT_EQ(listed(many.set.entries()), listed(one.set.entries()))
            << "kind " << kind << ", " << threads << " threads, order " << static_cast<int>(order);
      }
      // Both lists are still in ByNameAndSize order here, from the last round of the loop.
      if (kind == SEARCH_DUPLICATES) {  // the rule then keeps and marks the same records
        applyDuplicateRule(one.set.entries());
        applyDuplicateRule(many.set.entries());
        EXPECT_EQ(listed(many.set.entries()), listed(one.set.entries())) << threads;
      }
    }
}

// The iterator's own handle is counted too, which does no harm as long as two counts are compared.
int openHandles() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(ParallelWalk, ACancelledWalkEndsAndClosesWhatItQueued) {
  testing::TempTree t;
  makeTree(t);
  Walked all;
  walkDrive(t.rootDir(), SEARCH_DUPLICATES, all.set, {}, &all.stats);
  const int handles = openHandles();
  Walked cancelled;
  // The flag is set before the walk starts, yet the walk returns true: the result says that the
  // root could be walked, not that the walk was complete.
  cancelled.set.cancel().store(1);
  ASSERT_TRUE(walkDrive(t.rootDir(), SEARCH_DUPLICATES, cancelled.set, {}, &cancelled.stats, 4));
  EXPECT_EQ(openHandles(), handles);
  EXPECT_LT(cancelled.stats.folders, all.stats.folders);
  EXPECT_LT(cancelled.set.recordCount(), all.set.recordCount());

  Walked racing;  // cancelled while its walkers run
  std::thread walk([&] { walkDrive(t.rootDir(), SEARCH_DUPLICATES, racing.set, {}, &racing.stats, 4); });
  // The flag may arrive before, during or after the walk, so the number of records is open and
  // only the handles are checked, once the thread is joined.
  racing.set.cancel().store(1);
  walk.join();
  EXPECT_EQ(openHandles(), handles);
}

TEST(ParallelWalk, AMissingRootFindsNothing) {
  Walked w;
  EXPECT_FALSE(walkDrive("/nonexistent-orvello-root/", SEARCH_TEMP, w.set, {}, &w.stats, 4));
  EXPECT_EQ(w.set.recordCount(), 0);
}

}  // namespace
}  // namespace housekeeping
