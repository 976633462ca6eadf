// The copy of the program files: order, libraries with their links, temporary names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "install/desktop_entry.h"
#include "install/program_files.h"
#include "tests/install/install_fixture.h"

namespace install {
namespace {

namespace fs = std::filesystem;
using namespace install::testing;

// Gives each test a filled source folder and an empty target, with no dialog or thread involved.
class ProgramFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    src = makeTempDir("src");
    dst = makeTempDir("dst");
    makeProgramFiles(src);
  }
  void TearDown() override {
    // One test takes away the write permission of the target, and without it the contents could
    // not be removed.
    fs::permissions(dst, fs::perms::owner_all);
    fs::remove_all(src);
    fs::remove_all(dst);
  }
  fs::path src, dst;
};

TEST_F(ProgramFiles, StepsInTheirOrderTheLibraryStepTakesOurLibrariesFilesBeforeLinks) {
  auto steps = copySteps(src);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].name, "pensiro");
  EXPECT_EQ(steps[1].name, "PENSIRO.DAT");
  EXPECT_EQ(steps[2].name, "PENSIRO.HLP");
  EXPECT_EQ(steps[3].name, "libpensiro.so");
  std::vector<std::string> libs;
  for (const auto& p : steps[3].sources) libs.push_back(p.filename().string());
  // Real files come first, then links, each group in name order, so a link is not put in place
  // before the file it leads to. libother.so is not picked up.
  EXPECT_EQ(libs, (std::vector<std::string>{"liborvello-platform.so", "libpensiro.so.0.1.0", "libpensiro.so",
                                            "libpensiro.so.0"}));
  auto sizes = sourceSizes(steps);
  // Seven sizes for four steps, because the library step has four sources. The two links count as
  // 0, so the 9000 bytes behind them are not added three times.
  EXPECT_EQ(sizes, (std::vector<std::uint64_t>{24, 5000, 11, 100, 9000, 0, 0}));
}

TEST_F(ProgramFiles, LibrariesInTheInstalledLayoutAreFoundInLibBesideBin) {
  fs::create_directories(src / "stage/bin");
  fs::create_directories(src / "stage/lib");
  writeFile(src / "stage/lib/libpensiro.so", "lib");
  // A bin folder without libraries sends the search to its sibling lib; a folder that holds them
  // itself is returned as it is.
  EXPECT_EQ(libraryFolder(src / "stage/bin"), src / "stage/lib");
  EXPECT_EQ(libraryFolder(src), src);
}

TEST_F(ProgramFiles, CopiesReplaceOldFilesKeepModesAndLinksAndLeaveNoTemporaryFiles) {
  writeFile(dst / "PENSIRO.DAT", "old");
  for (const CopyStep& s : copySteps(src)) ASSERT_FALSE(copyStep(s, dst)) << s.name;
  EXPECT_EQ(readFile(dst / "PENSIRO.DAT"), std::string(5000, 'd'));
  EXPECT_EQ(readFile(dst / "libpensiro.so"), std::string(9000, 'l'));  // through its links
  // The link is copied as a link with its text unchanged, so it leads to the copy in dst and not
  // back to the source.
  EXPECT_EQ(fs::read_symlink(dst / "libpensiro.so.0"), "libpensiro.so.0.1.0");
  EXPECT_TRUE(fs::exists(dst / "liborvello-platform.so"));
  EXPECT_FALSE(fs::exists(dst / "libother.so"));
  struct stat st {};
  ASSERT_EQ(::stat((dst / "pensiro").c_str(), &st), 0);
  // 0750 is the mode the fixture gave the program; the mask removes the file type bits.
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  EXPECT_TRUE(dotFiles(dst).empty());
  // Again over the installed copy: the links are replaced, not refused.
  for (const CopyStep& s : copySteps(src)) EXPECT_FALSE(copyStep(s, dst)) << s.name;
}

TEST_F(ProgramFiles, AFailedCopyLeavesTheOldFileAndNoTemporaryOne) {
  writeFile(dst / "PENSIRO.HLP", "old help");
  fs::remove(src / "PENSIRO.HLP");
  EXPECT_TRUE(copyInto(src / "PENSIRO.HLP", dst));
  EXPECT_EQ(readFile(dst / "PENSIRO.HLP"), "old help");
  if (::geteuid() != 0) {  // root writes into read-only folders
    // Read and execute still allow the folder to be listed for the check below, but no new file
    // can be created in it.
    fs::permissions(dst, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(copyInto(src / "PENSIRO.DAT", dst));
  }
  EXPECT_TRUE(dotFiles(dst).empty());
}

TEST_F(ProgramFiles, ALibraryThatIsMissingFailsItsStep) {
  // liborvello-platform.so remains, so the step still has something to copy and must fail all the
  // same.
  for (const char* n : {"libpensiro.so", "libpensiro.so.0", "libpensiro.so.0.1.0"}) fs::remove(src / n);
  auto steps = copySteps(src);
  EXPECT_TRUE(copyStep(steps[3], dst));
}

TEST_F(ProgramFiles, DesktopEntryQuotesTheProgramSoTheFolderStaysOneArgument) {
  auto text = desktopEntryText("/home/ann/my $dir/100%\\x\"q");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("Exec=\"/home/ann/my \\\\$dir/100%%\\\\\\\\x\\\\\"q/pensiro\"\n"), std::string::npos) << *text;
  // Path is a plain value, so it gets the second layer alone: the backslash is doubled, while $, %
  // and " stay as they are.
  EXPECT_NE(text->find("Path=/home/ann/my $dir/100%\\\\x\"q\n"), std::string::npos) << *text;
  EXPECT_FALSE(desktopEntryText("/home/ann/new\nline"));

  if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
    writeDesktopEntry(dst, *text, false);
    std::string cmd = "desktop-file-validate '" + (dst / kDesktopEntryName).string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << *text;
  }
}

TEST_F(ProgramFiles, DesktopIconGoesToApplicationsAndTheUsersDesktopFolder) {
  fs::create_directories(dst / "config");
  fs::create_directories(dst / "Desk top");
  writeFile(dst / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desk top\"\n");
  // Copied into a string, because the pointer from getenv may not survive the setenv that follows.
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", dst.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dst / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dst / "data").c_str(), 1);
  // An older entry is already in place, and the new one has to replace it.
  writeDesktopEntry(dst / "data/applications", "old", false);
  std::error_code ec = createDesktopIcon("/opt/orvello");
  bool haveXdgUserDir = std::system("command -v xdg-user-dir >/dev/null") == 0;
  // The results are collected first and the environment is put back before they are checked, so
  // later tests do not inherit these folders.
  std::string apps = readFile(dst / "data/applications" / kDesktopEntryName);
  std::string desk = readFile(dst / "Desk top" / kDesktopEntryName);
  struct stat st {};
  ::stat((dst / "Desk top" / kDesktopEntryName).c_str(), &st);
  ::setenv("HOME", oldHome.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_FALSE(ec);
  EXPECT_NE(apps.find("Exec=\"/opt/orvello/pensiro\""), std::string::npos) << apps;
  // The desktop folder is checked only where xdg-user-dir is installed; the entry under
  // applications is expected either way.
  if (haveXdgUserDir) {
    EXPECT_EQ(desk, apps);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
  }
}

}  // namespace
}  // namespace install
