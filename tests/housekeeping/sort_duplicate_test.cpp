/*
 * Takes found files through sorting, duplicate detection, content comparison, deletion and the
 * backup mark, mostly on small real trees. walkDrive fills a ResultSet, and the later steps work
 * in place on its array of record pointers. The duplicate rule is given an array sorted by name
 * and size and leaves null slots for what it drops; a further sort moves these to the end, and the
 * content comparison judges what remains. Deletion checks the identity taken from a record against
 * the file now on disk. The sorts take a flag that stops them when it is nonzero.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <fstream>
#include <cstdio>
#include <string>
#include <vector>

#include "housekeeping/duplicate_rule.h"
#include "housekeeping/file_actions.h"
#include "housekeeping/result_set.h"
#include "housekeeping/sort_orders.h"
#include "housekeeping/tree_walk.h"
#include "platform/services/archive_mark.h"
#include "tree_fixture.h"

namespace housekeeping {
namespace {

// Gives an entry as its path below root, a colon and its mark, such as "a/main.c:1". The root ends
// in a slash and is cut off by length, so the entries must come from a walk of that root.
std::vector<std::string> describe(const std::vector<FOUNDFILE*>& entries, const std::string& root) {
  std::vector<std::string> out;
  for (const FOUNDFILE* f : entries)
    out.push_back(f ? std::string(f->pszDir).substr(root.size()) + f->szName + ":" + std::to_string(f->usMark)
                    : "null");
  return out;
}

TEST(SortOrders, EachOrderItsKeysAndNullsLast) {
  testing::TempTree t;
  t.file("b/z.c", 3);
  t.file("a/y.txt", 2);
  t.file("a/Z.C", 1);
  t.file("c/x.txt", 5);
  platform::Mutex m;
  ResultSet set(m);
  ASSERT_TRUE(walkDrive(t.rootDir(), SEARCH_DUPLICATES, set));
  // A null slot in the middle, as the duplicate rule leaves them, has to end up last in each
  // order.
  set.entries().insert(set.entries().begin() + 1, nullptr);
  const std::atomic<std::int32_t> go{0};
  const std::string r = t.rootDir();
  auto order = [&](SortOrder o) {
    EXPECT_TRUE(sortEntries(set.entries(), o, go));
    return describe(set.entries(), r);
  };
  // Case does not count: y.txt comes before Z.C, though a byte comparison would put the capital
  // first. Z.C and z.c therefore tie by name and extension, and the one in folder a leads. Each
  // call starts from the array the previous order left behind.
  EXPECT_EQ(order(SortOrder::ByLocation), (std::vector<std::string>{"a/y.txt:0", "a/Z.C:0", "b/z.c:0", "c/x.txt:0", "null"}));
  EXPECT_EQ(order(SortOrder::ByExtension), (std::vector<std::string>{"a/Z.C:0", "b/z.c:0", "c/x.txt:0", "a/y.txt:0", "null"}));
  EXPECT_EQ(order(SortOrder::ByName), (std::vector<std::string>{"c/x.txt:0", "a/y.txt:0", "a/Z.C:0", "b/z.c:0", "null"}));
  EXPECT_EQ(order(SortOrder::ByNameAndSize), (std::vector<std::string>{"c/x.txt:0", "a/y.txt:0", "a/Z.C:0", "b/z.c:0", "null"}));
}

TEST(SortOrders, ALargeSortedArrayStaysFastAndACancelledSortStops) {
  platform::Mutex m;
  ResultSet set(m);
  const char* dir = set.addDirectory("/d/");
  for (int i = 0; i < 20000; ++i) {
    char name[16];
    // Padding to six digits makes name order equal to the order of insertion, so the untouched
    // array is already sorted.
    std::snprintf(name, sizeof name, "n%06d", i);
    set.addFile(dir, name)->cbFile = i;
  }
  const std::atomic<std::int32_t> go{0}, stop{1};
  std::vector<FOUNDFILE*> copy = set.entries();
  EXPECT_TRUE(sortEntries(set.entries(), SortOrder::ByName, go));  // already in order
  EXPECT_EQ(set.entries(), copy);
  std::reverse(set.entries().begin(), set.entries().end());
  // A stopped sort may leave the array half ordered but must not lose or double a pointer; the
  // full sort that follows could not restore the copy otherwise.
  EXPECT_FALSE(sortEntries(set.entries(), SortOrder::ByName, stop));
  EXPECT_TRUE(sortEntries(set.entries(), SortOrder::ByName, go));
  EXPECT_EQ(set.entries(), copy);
}

TEST(DuplicateRule, NamesAloneOrNamesAndSizesByExtension) {
  testing::TempTree t;
  t.file("a/setup.exe", 10);
  t.file("b/setup.exe", 20);  // other extensions: the name alone tells
  t.file("a/main.c", 10);
  t.file("b/main.c", 10);
  t.file("c/main.c", 20);     // sources need equal sizes: this one goes
  t.file("a/readme", 4);
  t.file("b/readme", 5);      // no extension: sizes differ, neither is a duplicate
  t.file("a/only.txt", 4);
  platform::Mutex m;
  ResultSet set(m);
  ASSERT_TRUE(walkDrive(t.rootDir(), SEARCH_DUPLICATES, set));
  const std::atomic<std::int32_t> go{0};
  // This order puts equal names together and, within them, equal sizes: main.c arrives as 10, 10,
  // 20, so the pair lies side by side and the odd one after it.
  ASSERT_TRUE(sortEntries(set.entries(), SortOrder::ByNameAndSize, go));
  applyDuplicateRule(set.entries());
  // Eight files went in and four were dropped, so the second sort leaves four marked entries
  // followed by four nulls.
  ASSERT_TRUE(sortEntries(set.entries(), SortOrder::ByName, go));
  EXPECT_EQ(describe(set.entries(), t.rootDir()),
            (std::vector<std::string>{"a/main.c:1", "b/main.c:1", "a/setup.exe:1", "b/setup.exe:1", "null", "null",
                                      "null", "null"}));
}

TEST(DuplicateRule, ContentsAreComparedWithinANameOnly) {
  testing::TempTree t;
  t.file("a/tool.exe", 100, 'q');
  t.file("b/tool.exe", 100, 'q');  // same bytes
  t.file("c/tool.exe", 100, 'r');  // same size, other bytes
  t.file("d/tool.exe", 7, 'q');
  platform::Mutex m;
  ResultSet set(m);
  ASSERT_TRUE(walkDrive(t.rootDir(), SEARCH_DUPLICATES, set));
  const std::atomic<std::int32_t> go{0};
  ASSERT_TRUE(sortEntries(set.entries(), SortOrder::ByNameAndSize, go));
  // For .exe the name alone decides, so all four files survive this rule, even the one of 7 bytes,
  // and reach the comparison of contents.
  applyDuplicateRule(set.entries());
  compareDuplicateContents(set.entries(), go);
  // The four names are equal, so the folder serves as the key.
  std::map<std::string, int> same;
  for (const FOUNDFILE* f : set.entries())
    if (f) same[std::string(f->pszDir).substr(t.rootDir().size())] = f->usSame;
  EXPECT_EQ(same, (std::map<std::string, int>{{"a/", kContentSame}, {"b/", kContentSame}, {"c/", kContentUnique},
                                              {"d/", kContentUnique}}));
}

FOUNDFILE* findOne(ResultSet& set, const std::string& name) {
  for (FOUNDFILE* f : set.entries())
    if (f && name == f->szName) return f;
  return nullptr;
}

TEST(Deletion, OnlyTheFileThatWasFound) {
  testing::TempTree t;
  t.file("keep/a.tmp", 0);
  t.file("keep/b.tmp", 0);
  t.file("keep/c.tmp", 0);
  t.file("outside/c.tmp", 0);
  platform::Mutex m;
  ResultSet set(m);
  ASSERT_TRUE(walkDrive(t.rootDir() + "keep/", SEARCH_TEMP, set));
  FOUNDFILE *a = findOne(set, "a.tmp"), *b = findOne(set, "b.tmp"), *c = findOne(set, "c.tmp");
  ASSERT_TRUE(a && b && c);
  const std::string pa = t.rootDir() + "keep/a.tmp", pb = t.rootDir() + "keep/b.tmp";
  // The returned error code is false on success. The identity comes from the record made during
  // the search, not from a fresh look at the path.
  EXPECT_FALSE(deleteFoundFile(pa, identityOf(*a)));
  EXPECT_FALSE(std::filesystem::exists(pa));
  // Replaced after the search: same name, new inode.
  std::filesystem::remove(pb);
  t.file("keep/b.tmp", 0);
  EXPECT_EQ(deleteFoundFile(pb, identityOf(*b)), std::error_code(ESTALE, std::generic_category()));
  EXPECT_TRUE(std::filesystem::exists(pb));
  // A link swapped in for the folder does not lead the deletion outside.
  std::filesystem::rename(t.root() / "keep", t.root() / "moved");
  // The link target is relative and resolves beside the link, so keep/c.tmp now leads to
  // outside/c.tmp, a file of the same name and size. The file really found lies under moved, and
  // neither may go.
  t.link("outside", "keep");
  EXPECT_TRUE(deleteFoundFile(t.rootDir() + "keep/c.tmp", identityOf(*c)));
  EXPECT_TRUE(std::filesystem::exists(t.root() / "outside/c.tmp"));
  EXPECT_TRUE(std::filesystem::exists(t.root() / "moved/c.tmp"));
}

TEST(Deletion, TheZeroLengthMarkerIsCutOffWhole) {
  EXPECT_EQ(withoutZeroMarker("/a/b.tmp   size = 0 bytes"), "/a/b.tmp");
  // The marker starts with exactly three blanks; with two, the text is taken as part of the file
  // name and stays.
  EXPECT_EQ(withoutZeroMarker("/a/b.tmp  size = 0 bytes"), "/a/b.tmp  size = 0 bytes");
  EXPECT_EQ(withoutZeroMarker("/a/b.tmp"), "/a/b.tmp");
}

TEST(BackupMark, MarkingClearsTheNeedUntilTheFileIsWrittenAgain) {
  testing::TempTree t;
  const auto f = t.file("docs/report.txt", 10);
  platform::Mutex m;
  // Each count walks the tree into a new set, so it shows the mark as it is on disk at that
  // moment.
  auto backupCount = [&] {
    ResultSet set(m);
    walkDrive(t.rootDir(), SEARCH_BACKUP, set);
    return set.recordCount();
  };
  ASSERT_EQ(backupCount(), 1);
  const std::error_code ec = platform::clearArchive(f);
  if (ec == std::errc::operation_not_supported) GTEST_SKIP() << "no user extended attributes here";
  ASSERT_FALSE(ec);
  EXPECT_EQ(backupCount(), 0);
  // The temporary stream closes at the end of this statement, so the write is complete before the
  // next count.
  std::ofstream(f, std::ios::app) << "more";
  EXPECT_EQ(backupCount(), 1);
}

}  // namespace
}  // namespace housekeeping
