/*
 * Checks which files a search picks up, first by calling the extension and folder rules directly,
 * then by walking real temporary trees and reading the records back. A walk test builds its tree,
 * passes walkDrive a ResultSet bound to a mutex, and looks at the entries. The duplicates search
 * records files whatever their names, so it shows what was walked at all, while the temporary
 * search shows what its rules chose from that. Folder strings end in a slash, because folder and
 * name are joined without adding one.
 */
#include "housekeeping/search_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "housekeeping/result_set.h"
#include "housekeeping/tree_walk.h"
#include "tree_fixture.h"

namespace housekeeping {
namespace {

TEST(ExtensionRule, TakesUpToThreeCharactersAfterTheFirstDotOfAShortName) {
  // A blank stands for no usable extension and an empty string for a dot at the end. "a.b.c" gives
  // "b.c", while "x.tar.gz" would give six characters and so gets the blank. "twelve12.abc" has 12
  // characters and still counts as short; "thirteen1.abc" has 13 and does not.
  const struct {
    const char* name;
    const char* ext;
  } cases[] = {
      {"readme", " "},         {"a.txt", "txt"},          {"index.html", " "}, {"verylongname.c", " "},
      {"x.tar.gz", " "},       {"a.b.c", "b.c"},          {"file.", ""},       {"MAIN.C", "c"},
      {"twelve12.abc", "abc"}, {"thirteen1.abc", " "},
  };
  for (const auto& c : cases) {
    // Room for three characters and the closing zero.
    char ext[4];
    extensionOf(c.name, ext);
    EXPECT_STREQ(ext, c.ext) << c.name;
  }
}

TEST(DesktopSkip, FoldersOfTheDesktopAndBelowAreNeverWalked) {
  EXPECT_TRUE(isSkippedFolder("/desktop/"));
  // The name only has to begin with the skipped word, so "/desktops/" is caught as well, but
  // "/mydesktop/" is not, because the word does not follow a slash there.
  EXPECT_TRUE(isSkippedFolder("/desktops/"));
  EXPECT_TRUE(isSkippedFolder("/home/os2/Desktop/"));
  EXPECT_TRUE(isSkippedFolder("/home/ann/desktop/sub/"));
  EXPECT_TRUE(isSkippedFolder("/x/Maintenance Desktop/"));
  EXPECT_TRUE(isSkippedFolder("/x/nowhere/"));
  EXPECT_FALSE(isSkippedFolder("/mydesktop/"));
  EXPECT_FALSE(isSkippedFolder("/home/ann/src/"));
}

// Every rule's examples as one table, run through the walk of one real tree.
// A chosen folder is a drive of its own: a "tmp" folder above it does not make every file
// in it temporary, one below it does.
TEST(SearchRules, TheTmpRuleLooksBelowTheWalkedRoot) {
  testing::TempTree t;
  t.file("tmp/chosen/report.txt", 3);
  t.file("tmp/chosen/tmp/x.c", 3);
  platform::Mutex m;
  ResultSet temp(m);
  // The root itself lies in a tmp folder. If the rule looked at the whole path, report.txt would
  // be found too.
  const std::string root = t.rootDir() + "tmp/chosen/";
  ASSERT_TRUE(walkDrive(root, SEARCH_TEMP, temp));
  std::set<std::string> found;
  for (const FOUNDFILE* f : temp.entries()) found.insert(std::string(f->pszDir) + f->szName);
  EXPECT_EQ(found, (std::set<std::string>{root + "tmp/x.c"}));
}

TEST(SearchRules, ATreeWalkedForEachKindFindsWhatTheRulesSay) {
  testing::TempTree t;
  struct Case {
    const char* path;
    std::size_t size;
    // Says whether the temporary search must list the file. The duplicates search must list it
    // either way.
    bool temp;
  } cases[] = {
      {"os2/tmp/swapper.dat", 5, false},   // in a tmp folder, but the swap file
      {"os2/tmp/other.dat", 5, true},      // anything else there
      {"os2/tmp/deep/er/x.c", 5, true},    // and in any folder below it
      {"os2/TEMP/y.c", 5, true},           // names compare without letter case
      {"zero/swapper.dat", 0, true},       // zero length: wherever it lies
      {"zero/empty.c", 0, true},
      {"docs/notes.bak.txt", 3, true},     // ".bak" inside the name
      {"docs/data.~01", 3, true},
      {"docs/OLD.OLD", 3, true},
      {"docs/archive.z", 3, true},         // first ".z" ends the name
      {"docs/archive.zip", 3, false},
      {"docs/max.x", 3, true},             // "x.x" ends the name
      {"docs/box.xx", 3, false},
      {"docs/report.txt", 3, false},
      {"mydesktop/a.tmp", 3, true},        // not a desktop folder
      {"mytmp/a.c", 3, false},             // not a tmp folder
  };
  for (const auto& c : cases) t.file(c.path, c.size);
  // Never found, whatever their names: hidden files, files in hidden folders, links,
  // the desktop's folders.
  t.file(".hidden.tmp", 0);
  t.file(".cache/x.tmp", 0);
  t.file("Desktop/a.tmp", 0);
  t.file("desktops/b.tmp", 0);
  t.file("nowhere/c.tmp", 0);
  t.link("docs/notes.bak.txt", "docs/link.bak");
  t.dir("outside");
  t.file("outside/z.tmp", 0);
  // The target is relative to docs/, where the link lies. Following it would list z.tmp a second
  // time as docs/into/z.tmp.
  t.link("../outside", "docs/into");  // a link to a folder is not followed

  platform::Mutex m;
  ResultSet temp(m), dups(m);
  ASSERT_TRUE(walkDrive(t.rootDir(), SEARCH_TEMP, temp));
  ASSERT_TRUE(walkDrive(t.rootDir(), SEARCH_DUPLICATES, dups));
  std::set<std::string> found, all;
  for (const FOUNDFILE* f : temp.entries()) found.insert(std::string(f->pszDir) + f->szName);
  for (const FOUNDFILE* f : dups.entries()) all.insert(std::string(f->pszDir) + f->szName);
  for (const auto& c : cases) {
    const std::string p = t.rootDir() + c.path;
    EXPECT_EQ(found.count(p), c.temp ? 1u : 0u) << c.path;
    EXPECT_EQ(all.count(p), 1u) << c.path;
  }
  // The 16 cases and z.tmp make 17 paths; a hidden, linked or desktop file that slipped in would
  // raise the number.
  EXPECT_EQ(all.size(), std::size(cases) + 1) << "each case and outside/z.tmp, once";
  EXPECT_EQ(all.count(t.rootDir() + "outside/z.tmp"), 1u);
  for (const std::string& p : all) {
    // These checks search the full path, so they need a root folder whose own path has none of the
    // three strings in it.
    EXPECT_EQ(p.find("/."), std::string::npos) << p;
    EXPECT_EQ(p.find("link"), std::string::npos) << p;
    EXPECT_EQ(p.find("into"), std::string::npos) << p;
  }
}

TEST(ResultSetTest, RecordsOfOneFolderShareOneDirectoryStringAndNamesKeepTheirCase) {
  testing::TempTree t;
  t.file("src/Main.C", 4);
  t.file("src/util.c", 9);
  t.file("lib/x.h", 2);
  platform::Mutex m;
  ResultSet set(m);
  ASSERT_TRUE(walkDrive(t.rootDir(), SEARCH_DUPLICATES, set));
  ASSERT_EQ(set.recordCount(), 3);
  const FOUNDFILE *a = nullptr, *b = nullptr;
  for (const FOUNDFILE* f : set.entries()) {
    // Records are looked up by name, since the order of the entries after a walk is not fixed
    // here. The comparison heeds case, so a lowered "Main.C" would not be found.
    if (std::string(f->szName) == "Main.C") a = f;
    if (std::string(f->szName) == "util.c") b = f;
  }
  ASSERT_TRUE(a && b);
  // This compares the two pointers, not the text, so equal copies would fail. The text is checked
  // on the next line.
  EXPECT_EQ(a->pszDir, b->pszDir) << "one copy per folder";
  EXPECT_EQ(std::string(a->pszDir), t.rootDir() + "src/");
  // The extension is stored in lower case although the name keeps its capital C.
  EXPECT_STREQ(a->szExt, "c");
  EXPECT_EQ(a->cbFile, 4);
}

TEST(DesktopSkip, AChosenFolderInsideADesktopFolderIsSearchedBelowItsRoot) {
  testing::TempTree t;
  // The first Desktop lies above the chosen root and does not count; the second lies below it and
  // is skipped, so only a.tmp remains.
  t.file("Desktop/project/sub/a.tmp", 0);
  t.file("Desktop/project/desktop/b.tmp", 0);
  platform::Mutex m;
  ResultSet set(m);
  ASSERT_TRUE(walkDrive(t.rootDir() + "Desktop/project/", SEARCH_TEMP, set));
  ASSERT_EQ(set.recordCount(), 1);
  EXPECT_STREQ(set.entries()[0]->szName, "a.tmp");
}

TEST(ResultSetTest, AFullSetCountsTheFilesItLeftOut) {
  testing::TempTree t;
  for (int i = 0; i < 7; ++i) t.file("f" + std::to_string(i) + ".c", 1);
  platform::Mutex m;
  // With room for 5 records and 7 files, 2 are counted as left out, and the walk still succeeds.
  ResultSet set(m, ResultLimits{5, 1 << 20});
  ASSERT_TRUE(walkDrive(t.rootDir(), SEARCH_DUPLICATES, set));
  EXPECT_EQ(set.recordCount(), 5);
  EXPECT_EQ(set.leftOut(), 2u);
}

TEST(ResultSetTest, AnEmptyRootYieldsNoRecordsAndAMissingOneIsRefused) {
  testing::TempTree t;
  platform::Mutex m;
  ResultSet set(m);
  EXPECT_TRUE(walkDrive(t.rootDir(), SEARCH_DUPLICATES, set));
  EXPECT_EQ(set.recordCount(), 0);
  EXPECT_FALSE(walkDrive(t.rootDir() + "missing/", SEARCH_DUPLICATES, set));
}

TEST(MountRule, MountPointsBelowTheRootAreNotEntered) {
  testing::TempTree t;
  t.file("a/keep.tmp", 0);
  t.file("a/mnt/inside.tmp", 0);  // stands for a tmpfs or bind mount's content
  // Only the second entry lies below the root: "/" is above it and "/elsewhere" beside it. The
  // mount point comes back with a slash added, in the form of the walk's folder strings.
  const std::string table = "/dev/sda1 / ext4 rw 0 0\n"
                            "tmpfs " + t.rootDir() + "a/mnt tmpfs rw 0 0\n"
                            "/dev/sdb1 /elsewhere ext4 rw 0 0\n";
  const auto below = mountPointsBelow(t.rootDir(), platform::parseMounts(table));
  ASSERT_EQ(below, std::vector<std::string>{t.rootDir() + "a/mnt/"});
  platform::Mutex m;
  ResultSet set(m);
  // Both files are empty and would be found as temporary; the list of mount points is what keeps
  // inside.tmp out.
  ASSERT_TRUE(walkDrive(t.rootDir(), SEARCH_TEMP, set, below));
  ASSERT_EQ(set.recordCount(), 1);
  EXPECT_STREQ(set.entries()[0]->szName, "keep.tmp");
}

}  // namespace
}  // namespace housekeeping
