/*
 * Tests the INI-style profile through its file: values of any bytes must survive a round trip, and
 * a write must not lose other writers' changes or damage the file when it fails. Most tests open a
 * Profile in a temporary folder, change it, then open a second one or read the raw text to see
 * what reached the disk. Writes and deletions return an error code, so EXPECT_FALSE on them means
 * success, whereas on open and the queries it means there was no result.
 */
#include "platform/services/profile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "platform/services/profile_file.h"

#include "temp_dir.h"

namespace platform {
namespace {

using testing::readText;
using testing::TempDir;
using testing::writeText;

// Takes a string_view so that a given length, as in the "Zero" case, carries embedded zero bytes
// through.
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

struct ValueCase {
  const char* key;
  Bytes value;
  bool plainInFile;  // written as text rather than hex
};

// Each entry is a value that either can stand in the file as text or would be changed by the
// reader if it did. Called again for the comparison, it builds the same list.
std::vector<ValueCase> valueCases() {
  Bytes allBytes(256);
  for (int i = 0; i < 256; ++i) allBytes[i] = static_cast<std::uint8_t>(i);
  Bytes posns(36);
  // Every third byte is zero and the others run from 201 to 235, so the value has zeros throughout
  // and much that is not text.
  for (int i = 0; i < 36; ++i) posns[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 200 + i);
  return {
      {"DatePref", bytesOf("M"), true},
      {"ProvState", Bytes{1, 8}, false},
      {"POSNS", posns, false},
      {"AllBytes", allBytes, false},
      {"Empty", Bytes{}, true},
      {"Euro", bytesOf("\xE2\x82\xAC 12,50"), true},
      {"Semicolon", bytesOf("a ; b"), false},    // the reader would cut at the comment
      {"Blanks", bytesOf(" padded "), false},    // the reader would trim them
      {"LooksHex", bytesOf("hex:0102"), false},  // text that reads like our own marker
      {"Zero", bytesOf(std::string_view("2\0", 2)), false},
      {"BadUtf8", Bytes{'a', 0xC3, 'b'}, false},
      {"Long", Bytes(300, 'x'), false},          // past the reader's line length
  };
}

TEST(Profile, ValuesRoundTripThroughTheFileExactly) {
  TempDir dir;
  const auto file = dir / "PENSIRO.INI";
  std::error_code ec;
  {
    // The inner scope ends this profile first, so the values checked below come from a fresh
    // reading of the file and not from its memory.
    auto p = Profile::open(file, ec);
    ASSERT_TRUE(p) << ec.message();
    for (const auto& c : valueCases())
      ASSERT_FALSE(p->writeData("ORVELL", c.key, c.value.data(), c.value.size())) << c.key;
  }
  auto again = Profile::open(file, ec);
  ASSERT_TRUE(again);
  for (const auto& c : valueCases()) {
    auto v = again->queryData("ORVELL", c.key);
    ASSERT_TRUE(v) << c.key;
    EXPECT_EQ(*v, c.value) << c.key;
    // The size counts the value's own bytes, not its hex digits: ProvState is 2 although the file
    // spells it with four digits.
    EXPECT_EQ(again->querySize("ORVELL", c.key), c.value.size()) << c.key;
  }

  // Text stays readable, binary goes out as hex, and no line outgrows the reader.
  const std::string text = readText(file);
  EXPECT_NE(text.find("\nDatePref=M\n"), std::string::npos);
  EXPECT_NE(text.find("\nProvState=hex:0108\n"), std::string::npos);
  EXPECT_NE(text.find("\nEuro=\xE2\x82\xAC 12,50\n"), std::string::npos);
  std::istringstream lines(text);
  // As hex the 300 bytes of "Long" take 600 digits, so with every line under 199 characters they
  // need at least four lines.
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 199u) << line;
}

TEST(Profile, BufferedQueryCopiesWhatFitsAndMissingKeysFail) {
  TempDir dir;
  std::error_code ec;
  auto p = Profile::open(dir / "p.ini", ec);
  ASSERT_FALSE(p->writeString("ORVELL", "Key", "abcdef"));

  char buf[4] = {'#', '#', '#', '#'};
  // The result is the number of bytes copied, 3, not the stored length of 6. No zero is added, and
  // the untouched fourth byte shows the limit is kept.
  EXPECT_EQ(p->queryData("ORVELL", "Key", buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 4), "abc#");
  EXPECT_FALSE(p->queryData("ORVELL", "Nope", buf, 3));
  EXPECT_FALSE(p->queryData("Other", "Key", buf, 3));
  // A query that finds nothing leaves the caller's buffer as it was.
  EXPECT_EQ(std::string(buf, 4), "abc#");
  EXPECT_FALSE(p->querySize("ORVELL", "key")) << "keys keep their letter case";
  EXPECT_EQ(p->queryString("ORVELL", "Key"), "abcdef");
}

TEST(Profile, DeletesPersist) {
  TempDir dir;
  const auto file = dir / "p.ini";
  std::error_code ec;
  auto p = Profile::open(file, ec);
  ASSERT_FALSE(p->writeString("A", "one", "1"));
  ASSERT_FALSE(p->writeString("A", "two", "2"));
  ASSERT_FALSE(p->writeString("B", "three", "3"));
  // Sets a known mode, so the comparison at the end does not depend on the umask the tests run
  // under.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(p->deleteKey("A", "one"));
  EXPECT_TRUE(p->deleteKey("A", "one")) << "deleting a missing key is an error";
  EXPECT_FALSE(p->deleteApp("B"));

  auto again = Profile::open(file, ec);
  // Section A lives on through its remaining key, while deleteApp removed B together with its key.
  EXPECT_EQ(again->apps(), std::vector<std::string>{"A"});
  EXPECT_EQ(again->keys("A"), std::vector<std::string>{"two"});
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "rewriting keeps the file's mode";
}

TEST(Profile, NamesTheFileCannotHoldAreRefused) {
  TempDir dir;
  const auto file = dir / "p.ini";
  std::error_code ec;
  auto p = Profile::open(file, ec);
  ASSERT_FALSE(p->writeString("A", "ok", "1"));
  const std::string before = readText(file);
  // These would be misread as an assignment, a section header or a comment, lose a blank or split
  // a line. The last one is simply too long, at 52 characters. The same rules hold for section
  // names and keys.
  for (const char* bad : {"", "a=b", "a:b", "[x]", " lead", ";comment", "line\nbreak",
                          "0123456789012345678901234567890123456789012345678901"}) {
    EXPECT_EQ(p->writeString("A", bad, "v"), std::errc::invalid_argument) << bad;
    EXPECT_EQ(p->writeString(bad, "k", "v"), std::errc::invalid_argument) << bad;
  }
  // A refused name must not cost a rewrite either: the file stays the same to the byte.
  EXPECT_EQ(readText(file), before);
}

TEST(Profile, AFailedWriteKeepsTheOldValuesAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto file = dir / "p.ini";
  std::error_code ec;
  auto p = Profile::open(file, ec);
  ASSERT_FALSE(p->writeString("A", "k", "old"));
  // Something else now stands where the file was: the rename over it must fail.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  // An entry inside keeps the folder from being empty, so it cannot simply be removed to make room
  // for the file.
  writeText(file / "inside", "x");

  EXPECT_TRUE(p->writeString("A", "k", "new"));
  // The value in memory changes only along with the file, so after a failed write a query still
  // agrees with the last one that succeeded.
  EXPECT_EQ(p->queryString("A", "k"), "old");
  int entries = 0;
  // Counts whatever stands beside the blocking folder; the temporary folder held nothing else, so
  // any entry is a leftover.
  for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.path() != file;
  EXPECT_EQ(entries, 0) << "the temporary file was left behind";
}

TEST(Profile, ReadsAHandWrittenFile) {
  TempDir dir;
  const auto file = dir / "p.ini";
  writeText(file,
            "; written by hand\n"
            "[ORVELL]\n"
            "DatePref = D\n"
            "ProvState=hex:0109\n"
            "Broken=hex:zz\n"
            "# another comment\n"
            "[Other]\n"
            "Name=Ann Smith\n");
  std::error_code ec;
  auto p = Profile::open(file, ec);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->queryData("ORVELL", "DatePref"), bytesOf("D"));
  // Blanks around the equals sign are dropped, and the hex marker is decoded only when valid
  // digits follow: 0109 gives bytes 1 and 9, while zz stays text.
  EXPECT_EQ(p->queryData("ORVELL", "ProvState"), (Bytes{1, 9}));
  EXPECT_EQ(p->queryData("ORVELL", "Broken"), bytesOf("hex:zz")) << "kept as the text it is";
  EXPECT_EQ(p->queryString("Other", "Name"), "Ann Smith");
}

TEST(Profile, AnUnreadableFileIsAnError) {
  TempDir dir;
  std::error_code ec;
  EXPECT_FALSE(Profile::open(dir.path(), ec));  // a directory
  EXPECT_TRUE(ec);
  auto missing = Profile::open(dir / "sub" / "new.ini", ec);
  ASSERT_TRUE(missing) << "a missing file is an empty profile";
  EXPECT_FALSE(missing->writeString("A", "k", "v")) << "its folder is made on the first write";
  EXPECT_TRUE(std::filesystem::exists(dir / "sub" / "new.ini"));
}

TEST(Profile, TwoProfilesOnOneFileKeepEachOthersKeysAndDeletions) {
  TempDir dir;
  const auto file = dir / "p.ini";
  std::error_code ec;
  auto first = Profile::open(file, ec);
  auto second = Profile::open(file, ec);
  ASSERT_TRUE(first && second);
  ASSERT_FALSE(first->writeString("A", "one", "1"));
  // second opened when the file did not exist, so writing out only what it knew would drop "one".
  // Each write therefore has to start from the file's current content.
  ASSERT_FALSE(second->writeString("A", "two", "2"));  // read the file before "one" was there
  ASSERT_FALSE(first->writeString("B", "three", "3"));
  auto again = Profile::open(file, ec);
  EXPECT_EQ(again->queryString("A", "one"), "1");
  EXPECT_EQ(again->queryString("A", "two"), "2");
  EXPECT_EQ(again->queryString("B", "three"), "3");
  // A deletion by one is not undone by the other's next write.
  ASSERT_FALSE(first->deleteKey("A", "two"));
  // second wrote "two" itself and may still remember it. Only its new change may reach the file,
  // or the key that first deleted would come back.
  ASSERT_FALSE(second->writeString("A", "four", "4"));
  ASSERT_FALSE(second->deleteApp("B"));
  ASSERT_FALSE(first->writeString("A", "five", "5"));
  again = Profile::open(file, ec);
  // The keys come in alphabetical order, not in the order of writing, which was one, four, five.
  EXPECT_EQ(again->keys("A"), (std::vector<std::string>{"five", "four", "one"}));
  EXPECT_TRUE(again->keys("B").empty());
  EXPECT_EQ(first->queryString("A", "four"), "4") << "a write brings in what others wrote";
}

TEST(Profile, AFifoOrAHugeFileIsRefused) {
  TempDir dir;
  const auto fifo = dir / "fifo.ini";
  // No process has this FIFO open for writing, so an ordinary blocking open for reading would hang
  // the test here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::error_code ec;
  EXPECT_FALSE(Profile::open(fifo, ec));  // returns at once, never waits for a writer
  EXPECT_EQ(ec, ProfileFileError::NotRegularFile);
  EXPECT_EQ(ec.message(), "the profile is not a regular file");

  const auto huge = dir / "huge.ini";
  // Eight bytes of valid section and key, then comment characters up to the limit, put the file 8
  // bytes over. Its content is well formed, so only the size can be the reason for refusal.
  writeText(huge, "[A]\nk=v\n" + std::string(kMaxProfileBytes, ';'));
  EXPECT_FALSE(Profile::open(huge, ec));
  EXPECT_EQ(ec, ProfileFileError::TooLarge);
  // Swapped in after opening: the next write refuses it and leaves it as it is.
  const auto file = dir / "p.ini";
  auto p = Profile::open(file, ec);
  ASSERT_TRUE(p);
  // The open profile keeps working by path, so its next write meets the huge file now standing
  // there.
  std::filesystem::rename(huge, file);
  EXPECT_EQ(p->writeString("A", "k", "new"), ProfileFileError::TooLarge);
  EXPECT_EQ(std::filesystem::file_size(file), kMaxProfileBytes + 8);
}

TEST(Profile, WritesThroughALinkToItsTargetKeepingOwnerAndMode) {
  TempDir dir;
  std::filesystem::create_directory(dir / "real");
  const auto target = dir / "real" / "PENSIRO.INI";
  writeText(target, "[A]\nold=1\n");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  // Only root can give a file away. Under any other user the target keeps the test's own ids, and
  // the owner checks below compare those.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(target.c_str(), &before), 0);
  const auto link = dir / "PENSIRO.INI";
  // The link's text is relative and has to be resolved from the folder that holds the link, not
  // from the working directory.
  std::filesystem::create_symlink("real/PENSIRO.INI", link);
  // A temporary file of ours that a killed writer left two minutes ago, and a fresh one.
  const auto stale = dir / "real" / ".PENSIRO.INI.Ab12Cd";
  const auto fresh = dir / "real" / ".PENSIRO.INI.Fresh1";
  writeText(stale, "x");
  writeText(fresh, "x");
  // Both times, access and modification, go back 120 seconds, which makes the file's age the only
  // thing that sets it apart from the fresh one.
  const struct timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);

  std::error_code ec;
  auto p = Profile::open(link, ec);
  ASSERT_TRUE(p);
  ASSERT_FALSE(p->writeString("A", "new", "2"));
  // A rename onto the link's own path would replace the link with a plain file and leave the
  // target with its old content.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_NE(readText(target).find("new=2"), std::string::npos);
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_FALSE(std::filesystem::exists(stale));
  // A recent temporary file may belong to a writer that is still at work, so cleaning up has to
  // spare it.
  EXPECT_TRUE(std::filesystem::exists(fresh));
}

TEST(Profile, OnlyTheFilesOwnFolderIsCreated) {
  TempDir dir;
  std::error_code ec;
  auto deep = Profile::open(dir / "a" / "b" / "p.ini", ec);
  ASSERT_TRUE(deep);
  // Two levels are missing here, a and b. Opening still succeeds, because a missing file counts as
  // empty, and the error appears only with the write, which must not leave a half-made path
  // behind.
  EXPECT_EQ(deep->writeString("A", "k", "v"), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(std::filesystem::exists(dir / "a"));
  auto near = Profile::open(dir / "a" / "p.ini", ec);
  ASSERT_FALSE(near->writeString("A", "k", "v"));
  EXPECT_TRUE(std::filesystem::exists(dir / "a" / "p.ini"));
}

TEST(Profile, ProgramProfileIsBesideTheProgramUnlessTheEnvironmentSaysOtherwise) {
  ::unsetenv("PENSIRO_INI");
  const auto beside = programProfilePath();
  EXPECT_EQ(beside.filename(), "PENSIRO.INI");
  // The kernel's own link to the running program gives the expected folder independently of the
  // code being tested.
  EXPECT_EQ(beside.parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
  ::setenv("PENSIRO_INI", "/somewhere/test.ini", 1);
  // The variable is taken as the whole path, and the file it names need not exist.
  EXPECT_EQ(programProfilePath(), "/somewhere/test.ini");
  ::unsetenv("PENSIRO_INI");
}

}  // namespace
}  // namespace platform
