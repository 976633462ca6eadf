/*
 * Runs the background searches and the sort on real temporary trees and holds the outcome against
 * a plain walk done on the test's own thread. The searches of a run fill one shared result set,
 * and a thread that finishes hands its id to a callback; the set is compared after the threads
 * have been waited for. The sort then works on that same set in a thread of its own. Two tests
 * cancel instead: a search cancelled beforehand reports nothing, while a sort still delivers its
 * code.
 */
#include "housekeeping/search_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "housekeeping/tree_walk.h"
#include "tree_fixture.h"

namespace housekeeping {
namespace {

using namespace std::chrono_literals;

void fill(const testing::TempTree& t, const std::string& top, int folders, int files) {
  for (int d = 0; d < folders; ++d)
    for (int f = 0; f < files; ++f) t.file(top + "/d" + std::to_string(d) + "/f" + std::to_string(f) + ".c", f);
}

// poolMutex stands before data because the result set is built on it and must be destroyed first.
// The callback writes through `this`, so the threads have to end before a run leaves scope.
struct SearchRun {
  platform::Mutex poolMutex;
  FILETOOLDATA data;
  std::mutex m;
  std::vector<platform::ThreadId> done;
  explicit SearchRun(SearchKind kind) {
    data.kind = kind;
    data.results = std::make_unique<ResultSet>(poolMutex);
  }
  void start(const std::vector<std::string>& roots) {
    startSearches(data, roots, [this](platform::ThreadId id) {
      std::lock_guard lock(m);
      done.push_back(id);
    }, {});
  }
  std::size_t doneCount() {
    std::lock_guard lock(m);
    return done.size();
  }
};

TEST(SearchThreads, OneThreadPerRootFillsOneSetThatSortsAsASequentialWalkDoes) {
  testing::TempTree t;
  fill(t, "one", 5, 20);
  fill(t, "two", 7, 10);
  fill(t, "three", 3, 30);
  const std::vector<std::string> roots = {t.rootDir() + "one/", t.rootDir() + "two/", t.rootDir() + "three/"};
  SearchRun run(SEARCH_DUPLICATES);
  run.start(roots);
  EXPECT_EQ(run.data.cRunning, 3);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (run.doneCount() < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(run.doneCount(), 3u);
  // Threads finish in no fixed order, so the ids are compared as sets.
  std::set<platform::ThreadId> table(run.data.searchThreads.begin(), run.data.searchThreads.begin() + 3);
  EXPECT_EQ(table, std::set<platform::ThreadId>(run.done.begin(), run.done.end()));
  // A report comes from a thread that may still be on its way out, so its end is awaited too
  // before the records are read.
  for (platform::ThreadId& id : run.data.searchThreads) {
    if (id) {
      EXPECT_TRUE(platform::waitThread(id, 20s));
    }
    id = 0;
  }

  platform::Mutex m;
  ResultSet sequential(m);
  for (const auto& r : roots) walkDrive(r, SEARCH_DUPLICATES, sequential);
  ASSERT_EQ(run.data.results->recordCount(), 100 + 70 + 90);
  const std::atomic<std::int32_t> go{0};
  sortEntries(sequential.entries(), SortOrder::ByName, go);
  std::atomic<std::uint16_t> code{0};
  run.data.sortThread = startSort(run.data, {SortOrder::ByName, false}, [&](std::uint16_t c) { code = c; });
  platform::waitThread(run.data.sortThread);
  run.data.sortThread = 0;
  EXPECT_EQ(code.load(), UC_SORT_DONE);
  // f0.c lies in 5 + 7 + 3 = 15 folders, so the order among equal names must not depend on which
  // thread stored its record first.
  for (std::size_t i = 0; i < sequential.entries().size(); ++i) {
    const FOUNDFILE *a = sequential.entries()[i], *b = run.data.results->entries()[i];
    EXPECT_EQ(std::string(a->pszDir) + a->szName, std::string(b->pszDir) + b->szName) << i;
  }
}

TEST(SearchThreads, ACancelledSearchEndsAtOnceAndReportsNothing) {
  testing::TempTree t;
  fill(t, "big", 40, 50);
  SearchRun run(SEARCH_DUPLICATES);
  run.data.results->cancel().store(1);  // the dialog closed before the walk began
  run.start({t.rootDir() + "big/", t.rootDir() + "big/d1/"});
  const auto before = std::chrono::steady_clock::now();
  cancelAndWait(run.data);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  EXPECT_EQ(run.doneCount(), 0u);
  EXPECT_LE(run.data.results->recordCount(), 2) << "stopped after the first entry of each folder";
  for (platform::ThreadId id : run.data.searchThreads) EXPECT_EQ(id, 0u);
}

TEST(SearchThreads, CancellingWhileTheyRunStopsThemAndACancelledSortStillReports) {
  testing::TempTree t;
  fill(t, "big", 40, 50);
  SearchRun run(SEARCH_TEMP);
  run.start({t.rootDir() + "big/"});
  std::this_thread::sleep_for(1ms);
  cancelAndWait(run.data);
  // The walk may or may not have finished within the 1 ms. Without a report the id is 0, which
  // must count as not running. `done` needs no lock here, as the threads have ended.
  EXPECT_FALSE(platform::threadRunning(run.done.empty() ? 0 : run.done[0]));
  std::atomic<std::uint16_t> code{0};
  run.data.sortThread = startSort(run.data, {SortOrder::ByLocation, false}, [&](std::uint16_t c) { code = c; });
  cancelAndWait(run.data);
  EXPECT_EQ(code.load(), UC_SORT_DONE);
}

// Blanks around a folder are trimmed, those inside it stay, and empty pieces between semicolons
// are dropped.
TEST(SearchRootsTest, ChosenFoldersReplaceTheDrives) {
  EXPECT_EQ(splitFolders(" /a ; /b c;;"), (std::vector<std::string>{"/a", "/b c"}));
}

}  // namespace
}  // namespace housekeeping
