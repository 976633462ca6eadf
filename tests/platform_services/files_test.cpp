/*
 * Checks the file services on real files in temporary folders: searches by pattern and attribute
 * mask, the backup mark, opening, copying, moving and deleting, and the handling of symbolic
 * links. The services mostly return an error code, so EXPECT_FALSE around a call means that it
 * succeeded. The backup mark lives in an extended attribute, and tests that depend on it are
 * skipped or pass early where the file system has none. Two link tests keep a target in a second
 * folder to show that no change passes through a link, and the lending tests run as an ordinary
 * user because root may write to read-only files.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "platform/services/archive_mark.h"
#include "platform/services/directory_search.h"
#include "platform/services/file.h"
#include "platform/services/pinned_entry.h"
#include "temp_dir.h"

namespace platform {
namespace {

using testing::readText;
using testing::TempDir;
using testing::writeText;

// Finds out by trying: support for user attributes depends on the file system under the folder,
// not on the system alone. The probe file is removed whatever the answer, so it does not turn up
// in a later search.
bool xattrsWork(const std::filesystem::path& dir) {
  const auto probe = dir / ".probe";
  writeText(probe, "x");
  const bool ok = ::setxattr(probe.c_str(), "user.orvello.probe", "1", 1, 0) == 0;
  std::filesystem::remove(probe);
  return ok;
}

// name -> attributes of every entry a search returns
std::map<std::string, std::uint32_t> search(const std::filesystem::path& pattern, std::uint32_t mask) {
  std::map<std::string, std::uint32_t> found;
  DirectorySearch s;
  FoundEntry e;
  std::error_code ec;
  // first already fills the entry, so it is stored before next is asked for another; a plain while
  // loop over next would lose it.
  if (s.first(pattern, mask, e, ec)) do found[e.name] = e.attributes; while (s.next(e));
  // A search that matches nothing must leave the error clear, so an empty map means no match and
  // not a failed search.
  EXPECT_FALSE(ec) << ec.message();
  return found;
}

// A folder of eight entries covering the kinds a mask tells apart: three plain files, one of them
// read-only, a hidden file, a plain and a hidden directory, a link to a directory and a pipe.
class SearchTree : public ::testing::Test {
 protected:
  void SetUp() override {
    writeText(dir / "report.TXT", "hello");
    writeText(dir / "empty.tmp", "");
    writeText(dir / ".profile", "hidden");
    writeText(dir / "locked.dat", "ro");
    ::chmod((dir / "locked.dat").c_str(), 0444);
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory(dir / ".cache");
    std::filesystem::create_symlink(dir / "sub", dir / "link");
    ::mkfifo((dir / "pipe").c_str(), 0600);
  }
  TempDir dir;
};

TEST_F(SearchTree, TheMaskDecidesWhichEntriesCome) {
  using namespace attr;
  const std::map<std::string, std::uint32_t> normalOnly = search(dir / "*", Normal);
  // Normal lets through the three plain files. The read-only one is among them although its bit
  // was not asked for; hidden entries, directories, the link and the pipe stay out.
  EXPECT_EQ(normalOnly.size(), 3u);
  EXPECT_TRUE(normalOnly.contains("report.TXT") && normalOnly.contains("empty.tmp") &&
              normalOnly.contains("locked.dat"));
  // The ReadOnly bit is picked out of the value because a fresh file may carry Archived as well.
  EXPECT_EQ(normalOnly.at("locked.dat") & ReadOnly, ReadOnly);
  EXPECT_EQ(normalOnly.at("report.TXT") & ReadOnly, 0u);

  // The housekeeping walk's mask: directories, never hidden or system entries.
  const auto walk = search(dir / "*", ReadOnly | Archived | Directory);
  // The three plain files and sub make 4.
  EXPECT_EQ(walk.size(), 4u);
  EXPECT_EQ(walk.at("sub"), Directory);
  EXPECT_FALSE(walk.contains(".cache")) << "a hidden directory needs Hidden too";

  const auto all = search(dir / "*", Hidden | System | Directory);
  // All eight entries come, the plain files included although Normal is not named in the mask.
  EXPECT_EQ(all.size(), 8u);
  EXPECT_EQ(all.at(".profile") & Hidden, Hidden);
  EXPECT_EQ(all.at(".cache"), Hidden | Directory);
  // The value is exactly System, without Directory, although the target is a folder. A walk that
  // descends on the Directory bit therefore cannot leave the tree or go round in a loop through a
  // link.
  EXPECT_EQ(all.at("link"), System) << "a link is never a directory to walk into";
  EXPECT_EQ(all.at("pipe"), System);
  EXPECT_FALSE(all.contains(".") || all.contains(".."));
}

TEST_F(SearchTree, PatternsIgnoreLetterCase) {
  EXPECT_EQ(search(dir / "*.txt", attr::Normal).size(), 1u);
  EXPECT_EQ(search(dir / "REPORT.*", attr::Normal).size(), 1u);
  EXPECT_EQ(search(dir / "*.*", attr::Normal).size(), 3u);
  EXPECT_EQ(search(dir / "*.none", attr::Normal).size(), 0u);
}

TEST(DirectorySearch, AMissingDirectoryIsAnError) {
  TempDir dir;
  DirectorySearch s;
  FoundEntry e;
  std::error_code ec;
  EXPECT_FALSE(s.first(dir / "gone" / "*", attr::Normal, e, ec));
  // A missing folder sets the error, whereas a pattern without matches in an existing folder does
  // not; callers can tell the two apart by the error code.
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST(DirectorySearch, EntriesCarrySizeTimesAndDevice) {
  TempDir dir;
  writeText(dir / "a.bin", std::string(1234, 'x'));
  struct stat st{};
  ::stat((dir / "a.bin").c_str(), &st);
  DirectorySearch s;
  FoundEntry e;
  std::error_code ec;
  ASSERT_TRUE(s.first(dir / "a.bin", attr::Normal, e, ec));
  EXPECT_EQ(e.size, 1234u);
  EXPECT_EQ(e.written.seconds, st.st_mtim.tv_sec);
  EXPECT_EQ(e.device, st.st_dev);
  EXPECT_LE(e.created.seconds, e.written.seconds);
  // A pattern without wildcards names one file, so there is nothing after the first entry.
  EXPECT_FALSE(s.next(e));
}

TEST(Patterns, Wildcards) {
  // "*.*" matches names without a dot too, unlike a plain reading of the pattern. "*x.x" against
  // "abx.x" needs the star to take "ab", and "a?c" against "ac" fails because a question mark
  // takes exactly one character.
  struct Case { const char* pattern; const char* name; bool match; } cases[] = {
      {"*", "anything", true},     {"*", ".hidden", true},      {"*.*", "noext", true},
      {"*.TMP", "a.tmp", true},    {"*.tmp", "a.tmp.gz", false}, {"a?c", "abc", true},
      {"a?c", "ac", false},        {"*x.x", "abx.x", true},      {"*.b*k", "x.bak", true},
      {"", "", true},              {"a*", "", false},            {"**a", "ba", true},
  };
  for (const auto& c : cases) EXPECT_EQ(matchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(ArchiveMark, AFileNeedsBackupUntilMarkedAndAgainOnceChanged) {
  TempDir dir;
  if (!xattrsWork(dir.path())) GTEST_SKIP() << "no user extended attributes here";
  const auto f = dir / "work.doc";
  writeText(f, "first");
  EXPECT_TRUE(isArchived(f)) << "a new file needs backing up";
  ASSERT_FALSE(clearArchive(f));
  EXPECT_FALSE(isArchived(f));

  ::usleep(20000);
  { std::error_code ec; auto file = File::open(f, FileAccess::Write, OpenAction::OpenExisting, ec);
    // The pause before this write gives it a file time later than the marking, since file times
    // advance in steps of some milliseconds. The inner block closes the file before the mark is
    // looked at again.
    file.seek(0, SeekOrigin::End, ec); file.write("more", 4, ec); }
  EXPECT_TRUE(isArchived(f)) << "a write after marking";

  ASSERT_FALSE(clearArchive(f));
  ASSERT_FALSE(setArchive(f));
  EXPECT_TRUE(isArchived(f));
  EXPECT_FALSE(setArchive(f)) << "setting it twice is fine";
}

TEST(ArchiveMark, AReadOnlyFileOfOurOwnCanBeMarkedAndStaysReadOnly) {
  TempDir dir;
  if (!xattrsWork(dir.path())) GTEST_SKIP() << "no user extended attributes here";
  const auto f = dir / "locked.doc";
  writeText(f, "x");
  ::chmod(f.c_str(), 0444);
  // Linux asks for write permission on a file before it sets a user attribute, so for anyone but
  // root marking a 0444 file takes more than a plain setxattr call.
  ASSERT_FALSE(clearArchive(f));
  EXPECT_FALSE(isArchived(f));
  struct stat st{};
  ::stat(f.c_str(), &st);
  // Whatever was done to set the mark, the mode must be back to 0444 afterwards.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(clearArchive(dir.path()), std::errc::invalid_argument) << "directories carry no mark";
}

TEST(ArchiveMark, SearchesShowIt) {
  TempDir dir;
  if (!xattrsWork(dir.path())) GTEST_SKIP() << "no user extended attributes here";
  writeText(dir / "new.txt", "n");
  writeText(dir / "saved.txt", "s");
  ASSERT_FALSE(clearArchive(dir / "saved.txt"));
  const auto found = search(dir / "*", attr::Normal);
  // The whole value is compared: a new file shows Archived and nothing else, and a marked one
  // shows plain Normal.
  EXPECT_EQ(found.at("new.txt"), attr::Archived);
  EXPECT_EQ(found.at("saved.txt"), attr::Normal);
}

TEST(File, OpenReadWriteSeek) {
  TempDir dir;
  const auto f = dir / "data.bin";
  std::error_code ec;
  File file = File::open(f, FileAccess::ReadWrite, OpenAction::CreateNew, ec);
  ASSERT_TRUE(file.isOpen()) << ec.message();
  EXPECT_EQ(file.write("abcdefgh", 8, ec), 8u);
  // Eight bytes were written, so three back from the end is offset 5; the read of 8 then gets the
  // bytes at 5, 6 and 7.
  EXPECT_EQ(file.seek(-3, SeekOrigin::End, ec), 5);
  char buf[8] = {};
  EXPECT_EQ(file.read(buf, 8, ec), 3u) << "short only at the end";
  EXPECT_EQ(std::string(buf, 3), "fgh");
  EXPECT_EQ(file.seek(2, SeekOrigin::Begin, ec), 2);
  // One on from offset 2 is 3. The size asked for next is still 8, as it does not depend on the
  // position.
  EXPECT_EQ(file.seek(1, SeekOrigin::Current, ec), 3);
  EXPECT_EQ(file.size(ec), 8);
  EXPECT_FALSE(file.flush());
  EXPECT_FALSE(file.close());

  File again = File::open(f, FileAccess::Write, OpenAction::CreateNew, ec);
  EXPECT_FALSE(again.isOpen());
  // CreateNew refuses an existing file, while Replace below opens the same one and empties it.
  EXPECT_EQ(ec, std::errc::file_exists);
  File replaced = File::open(f, FileAccess::Write, OpenAction::Replace, ec);
  ASSERT_TRUE(replaced.isOpen());
  EXPECT_EQ(replaced.size(ec), 0);
  File missing = File::open(dir / "none", FileAccess::Read, OpenAction::OpenExisting, ec);
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  File directory = File::open(dir.path(), FileAccess::Read, OpenAction::OpenExisting, ec);
  EXPECT_FALSE(directory.isOpen());
  // The system's own open accepts a folder for reading, so File has to find out that it has one
  // and refuse it itself.
  EXPECT_EQ(ec, std::errc::is_a_directory);
}

TEST(File, DeleteMoveCopy) {
  TempDir dir;
  writeText(dir / "a", "AAA");
  writeText(dir / "b", "BBB");
  // The system's plain rename would replace the target silently, so the refusal has to be asked
  // for or checked by moveFile.
  EXPECT_EQ(moveFile(dir / "a", dir / "b"), std::errc::file_exists) << "a move never replaces";
  EXPECT_EQ(readText(dir / "b"), "BBB");
  EXPECT_FALSE(moveFile(dir / "a", dir / "c"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a"));
  EXPECT_EQ(readText(dir / "c"), "AAA");

  // Here EXPECT_TRUE means that an error came back: with false as the last argument an existing
  // target is not replaced, and the next line finds its text unchanged.
  EXPECT_TRUE(copyFile(dir / "c", dir / "b", false));
  EXPECT_EQ(readText(dir / "b"), "BBB");
  EXPECT_FALSE(copyFile(dir / "c", dir / "b", true));
  EXPECT_EQ(readText(dir / "b"), "AAA");
  EXPECT_TRUE(isArchived(dir / "b")) << "a copy needs backing up";

  ASSERT_FALSE(createDir(dir / "d"));
  EXPECT_EQ(createDir(dir / "d"), std::errc::file_exists);
  EXPECT_EQ(deleteFile(dir / "d"), std::errc::is_a_directory);
  EXPECT_FALSE(removeDir(dir / "d"));
  EXPECT_FALSE(deleteFile(dir / "b"));
  EXPECT_EQ(deleteFile(dir / "b"), std::errc::no_such_file_or_directory);
  ::chmod((dir / "c").c_str(), 0444);
  // On Linux the right to delete comes from the folder, not from the file's mode, so this refusal
  // is deleteFile's own rule. Passing true as the second argument lifts it.
  EXPECT_EQ(deleteFile(dir / "c"), std::errc::permission_denied) << "read-only files are kept";
  EXPECT_TRUE(std::filesystem::exists(dir / "c"));
  EXPECT_FALSE(deleteFile(dir / "c", true));
  EXPECT_FALSE(std::filesystem::exists(dir / "c"));
}

TEST(File, ReadOnlyIsTheWriteBit) {
  TempDir dir;
  const auto f = dir / "f";
  writeText(f, "x");
  FileInfo info;
  ASSERT_FALSE(setReadOnly(f, true));
  ASSERT_FALSE(queryFileInfo(f, info));
  EXPECT_EQ(info.attributes & attr::ReadOnly, attr::ReadOnly);
  ASSERT_FALSE(setReadOnly(f, false));
  ASSERT_FALSE(queryFileInfo(f, info));
  EXPECT_EQ(info.attributes & attr::ReadOnly, 0u);
  EXPECT_EQ(info.size, 1u);
}

// Uses lstat, so a link gives its own mode and not its target's. The mask keeps the special bits
// above the nine permission bits, so one left behind would spoil a comparison. A missing path
// gives 0, as the structure starts out zeroed.
mode_t modeOf(const std::filesystem::path& p) {
  struct stat st{};
  ::lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// getxattr gives the length of the value, or -1 when the attribute is absent or cannot be read;
// both an empty value and an error count as no mark.
bool hasMark(const std::filesystem::path& p) {
  char v[64];
  return ::getxattr(p.c_str(), kBackupMarkAttribute, v, sizeof v) > 0;
}

// A link put where a file was: no service acts on the file outside the folder.
class LinkInPlace : public ::testing::Test {
 protected:
  // dir/f is the link that the services are pointed at; its target is an ordinary writable file in
  // the other folder, where a change would go if the link were followed.
  void SetUp() override {
    writeText(outside / "target", "outside");
    ::chmod((outside / "target").c_str(), 0644);
    writeText(dir / "source", "copied");
    std::filesystem::create_symlink(outside / "target", dir / "f");
  }
  // Compares contents, mode and mark with what SetUp left. It expects mode 0644, so it no longer
  // applies once a test has changed the target's mode itself.
  void expectOutsideUntouched(const char* what) {
    EXPECT_EQ(readText(outside / "target"), "outside") << what;
    EXPECT_EQ(modeOf(outside / "target"), 0644u) << what;
    EXPECT_FALSE(hasMark(outside / "target")) << what;
  }
  TempDir dir, outside;
};

TEST_F(LinkInPlace, IsRefusedAndNeverFollowed) {
  // This is a full error code, not just a condition, so the results below must match in category
  // as well as in value. It is the error the system gives when a link is opened with following
  // turned off.
  const auto link = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  EXPECT_EQ(setReadOnly(dir / "f", true), link);
  expectOutsideUntouched("setReadOnly");
  EXPECT_EQ(clearArchive(dir / "f"), link);
  EXPECT_EQ(setArchive(dir / "f"), link);
  expectOutsideUntouched("archive mark");
  EXPECT_FALSE(isArchived(dir / "f"));
  EXPECT_EQ(copyFile(dir / "source", dir / "f", true), link);
  // Without permission to replace, the taken name is reported first, whether it belongs to a link
  // or to a file.
  EXPECT_EQ(copyFile(dir / "source", dir / "f", false), std::errc::file_exists);
  expectOutsideUntouched("copy onto the link");
  EXPECT_EQ(copyFile(dir / "f", dir / "copy", false), link) << "nor is a link copied from";
  EXPECT_FALSE(std::filesystem::exists(dir / "copy"));

  ::chmod((outside / "target").c_str(), 0444);
  FileInfo info;
  ASSERT_FALSE(queryFileInfo(dir / "f", info));
  EXPECT_EQ(info.attributes, attr::System) << "the link's own attributes, not the target's";
  // The target was just made read-only, yet the delete needs no override: the link itself goes,
  // and the target keeps its text.
  EXPECT_FALSE(deleteFile(dir / "f")) << "a link to a read-only file is itself no read-only file";
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "f"));
  EXPECT_EQ(readText(outside / "target"), "outside");
}

TEST_F(LinkInPlace, APinnedFileStaysTheFileWhenItsNameIsSwapped) {
  writeText(dir / "mine", "mine");
  // The second name keeps the file reachable after "mine" is replaced; without it there would be
  // no path left to read the changed mode from.
  std::filesystem::create_hard_link(dir / "mine", dir / "kept");
  std::error_code ec;
  const PinnedEntry entry = PinnedEntry::open(dir / "mine", ec);
  ASSERT_FALSE(ec) << ec.message();
  EXPECT_TRUE(entry.stillNamed());
  // rename puts the link in the place of "mine" in one step, so the path now leads to the outside
  // file while the pin still holds the original.
  std::filesystem::rename(dir / "f", dir / "mine");  // the swap, after the check
  EXPECT_FALSE(entry.stillNamed()) << "so deleteFile unlinks nothing";
  // The change goes through the pin and not through the path. Through the path it would have
  // reached the outside target.
  ASSERT_FALSE(entry.setMode(0400));
  EXPECT_EQ(modeOf(dir / "kept"), 0400u) << "the change reached the pinned file";
  expectOutsideUntouched("change through the pin");
}

TEST(File, ACopyOverATargetReplacesItAndNeverWritesIntoIt) {
  TempDir dir;
  writeText(dir / "new", "new contents");
  ::chmod((dir / "new").c_str(), 0640);
  writeText(dir / "old", "old");
  std::filesystem::create_hard_link(dir / "old", dir / "other-name");
  ASSERT_FALSE(copyFile(dir / "new", dir / "old", true));
  EXPECT_EQ(readText(dir / "old"), "new contents");
  EXPECT_EQ(modeOf(dir / "old"), 0640u);
  // Both names shared one file before the copy. Writing into it would have changed the text under
  // both; putting a new file under the name "old" leaves the other alone.
  EXPECT_EQ(readText(dir / "other-name"), "old") << "a second name of the old file keeps it";
  EXPECT_EQ(copyFile(dir / "new", dir / "none" / "x", true), std::errc::no_such_file_or_directory);
  EXPECT_EQ(copyFile(dir / "new", dir.path(), true), std::errc::is_a_directory) << "a folder as the target";
  std::size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists();
  // The three are new, old and other-name. The two failed copies before this count must not leave
  // anything behind either.
  EXPECT_EQ(entries, 3u) << "no temporary file is left behind";
}

// Lending happens only to a user without the administrator's override: as root, the
// scenario runs in a child that has become an ordinary user. 0 when it holds; otherwise
// the number of the step that failed.
int asOrdinaryUser(int (*scenario)(const std::filesystem::path& dir)) {
  // Without root the scenario can run right here, in a folder that TempDir cleans up.
  if (::geteuid() != 0) {
    TempDir dir;
    return scenario(dir.path());
  }
  const pid_t child = ::fork();
  if (child < 0) return 100;
  if (child == 0) {
    // The group goes first: once the user id is given up, the process no longer has the right to
    // change its group.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(101);
    // The folder is made after the change of user, so it belongs to that user, who may then change
    // modes inside it.
    char tmpl[] = "/tmp/orv-lend-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) ::_exit(102);
    const int rc = scenario(tmpl);
    // With an error code passed in, a failed clean-up does not throw, and the child still gets to
    // _exit. That call ends it without running the parent's exit handlers or the rest of the tests
    // a second time.
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    ::_exit(rc);
  }
  int status = 0;
  // A child ended by a signal has no exit status, so it is reported as 103 and not mistaken for a
  // step number.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 103;
  return WEXITSTATUS(status);
}

TEST(ArchiveMark, LendingLeavesAReadOnlyFileAsItWas) {
  // The lambda captures nothing, which lets it convert to the plain function pointer. It answers
  // with a number because a failed EXPECT inside the forked child would not be recorded in the
  // parent.
  const int failed = asOrdinaryUser([](const std::filesystem::path& dir) {
    const auto f = dir / "locked";
    writeText(f, "x");
    ::chmod(f.c_str(), 0444);
    const std::error_code ec = clearArchive(f);
    // Without extended attributes there is no mark to check, so the scenario counts as held.
    if (ec == std::errc::operation_not_supported) return 0;
    return ec ? 1 : modeOf(f) != 0444 ? 2 : isArchived(f) ? 3 : 0;
  });
  EXPECT_EQ(failed, 0) << "1 refused, 2 mode changed, 3 not marked; 100+ setup";
}

TEST(ArchiveMark, AWriteBitLeftLentByACrashIsTakenBackAtTheNextMark) {
  const int failed = asOrdinaryUser([](const std::filesystem::path& dir) {
    const auto f = dir / "locked.doc";
    writeText(f, "x");
    // What a kill between lending and taking back leaves: the bit and the marker.
    ::chmod(f.c_str(), 0444 | S_IWUSR | kLentMarker);
    const std::error_code ec = clearArchive(f);
    // The mode is looked at before the error, so the lent bit has to be taken back even where the
    // file system cannot store a mark.
    if (modeOf(f) != 0444) return 1;
    if (ec && ec != std::errc::operation_not_supported) return 2;
    ::chmod(f.c_str(), 0644);
    clearArchive(f);
    // 0444 with the lent write bit is also 0644, so the marker bit is what tells a lent file from
    // one its owner made writable. Without the marker the mode must stay.
    return modeOf(f) != 0644 ? 3 : 0;  // a writable file of the user's own is left as it is
  });
  EXPECT_EQ(failed, 0) << "1 still lent, 2 refused, 3 a writable file changed; 100+ setup";
}

}  // namespace
}  // namespace platform
