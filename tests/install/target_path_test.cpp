// Typed targets to full paths, and the space the files take, as tables.
#include <gtest/gtest.h>

#include "install/install_drives.h"
#include "install/install_space.h"
#include "install/target_path.h"

namespace install {
namespace {

TEST(TargetPath, TypedTextsBecomeFullPathsOnAUsableFileSystem) {
  const TargetRules rules{"/data", {"/", "/data", "/home"}, {"/proc", "/mnt/net", "/data/ro"}, "/home/ann"};
  const struct {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"programs", "/data/programs"},          // relative: under the chosen file system
      {"apps/x//", "/data/apps/x"},            // trailing separators go
      {"/apps//x///", "/apps/x"},              // doubled ones too, on the drive it names
      {"/home/ann/tools", "/home/ann/tools"},  // another usable file system is kept
      {"~", "/home/ann"},
      {"~/PENSIRO", "/home/ann/PENSIRO"},
      {"  /data/p  ", "/data/p"},              // blanks at either end
      {"", "/data"},
      {"/", "/"},
      {"/mnt/net/tools", "/data/tools"},       // a network mount falls back to the chosen one
      {"/proc", "/data"},
      {"/data/ro/x", "/data/x"},               // a read-only mount inside a usable one
      {"/datax/y", "/datax/y"},                // a name that only begins like a mount
  };
  for (const auto& c : cases) EXPECT_EQ(normaliseTarget(c.typed, rules), c.expected) << c.typed;
}

TEST(TargetPath, WithoutAnyUsableFileSystemAboveThePathTheChosenOneTakesIt) {
  const TargetRules rules{"/srv", {"/srv"}, {"/"}, "/root"};
  EXPECT_EQ(normaliseTarget("/opt/pensiro", rules), "/srv/opt/pensiro");
  EXPECT_EQ(normaliseTarget("/srv/a", rules), "/srv/a");
}

TEST(TargetPath, DepthCountsFoldersBelowTheRoot) {
  EXPECT_EQ(depthBelow("/usr", "/"), 0);
  EXPECT_EQ(depthBelow("/usr/lib/x", "/"), 2);
  EXPECT_EQ(depthBelow("/data/a", "/data"), 0);
  EXPECT_EQ(depthBelow("/data", "/data"), -1);
  EXPECT_EQ(depthBelow("/database/a", "/data"), -1);
}

TEST(InstallSpace, EveryFileTakesWholeClustersAndTheFolderOneMore) {
  const struct {
    std::vector<std::uint64_t> sizes;  // the last is the folder's allowance
    std::uint64_t cluster, expectedKB;
  } cases[] = {
      {{1, 1, 1, 1, kFolderAllowance}, 4096, 20},        // five files, one cluster each
      {{4096, 4097, 0, 8192, kFolderAllowance}, 4096, 24},  // 1 + 2 + 0 + 2 + 1 clusters
      {{1000, 1000, kFolderAllowance}, 512, 2},           // 2 + 2 + 1 clusters of 512: 2.5 K, whole K shown
      {{300000, 2048, 1, 1, kFolderAllowance}, 32768, 448},  // FAT-sized clusters: 10 + 1 + 1 + 1 + 1
      {{0, 0, 0, 0, kFolderAllowance}, 2048, 2},          // missing files count nothing
  };
  for (const auto& c : cases) EXPECT_EQ(spaceNeededKB(c.sizes, c.cluster), c.expectedKB) << c.cluster;
  EXPECT_EQ(spaceFreeKB(10, 4096), 40u);
  EXPECT_EQ(spaceFreeKB(3, 512), 1u);
  EXPECT_EQ(spaceText(772), "772 K");
}

TEST(InstallDrives, WritableLocalDisksInMountOrderAtMostTwelveDefaultHoldsHome) {
  std::vector<platform::Drive> drives;
  std::vector<platform::MountEntry> mounts;
  for (int i = 0; i < 15; ++i) {
    std::string root = i == 0 ? "/" : "/d" + std::to_string(i);
    drives.push_back({static_cast<char>('C' + i), root, "ext4", "/dev/x"});
    mounts.push_back({"/dev/x", root, "ext4", "rw"});
  }
  mounts.push_back({"proc", "/proc", "proc", "rw"});
  auto writable = [](const std::string& r) { return r != "/d2"; };
  DriveChoice c = chooseDrives(drives, mounts, writable, "/d5/home/ann");
  ASSERT_EQ(c.roots.size(), 12u);
  EXPECT_EQ(c.roots[0], "/");
  EXPECT_EQ(c.roots[2], "/d3");  // the read-only /d2 has no button
  EXPECT_EQ(c.roots[11], "/d12");
  EXPECT_EQ(c.roots[c.defaultDrive], "/d5");
  EXPECT_EQ(c.defaultTarget, "/d5/home/ann/PENSIRO");
  EXPECT_NE(std::find(c.otherMounts.begin(), c.otherMounts.end(), "/d2"), c.otherMounts.end());
  EXPECT_NE(std::find(c.otherMounts.begin(), c.otherMounts.end(), "/proc"), c.otherMounts.end());
  EXPECT_EQ(defaultTargetOn("/d3", c, "/d5/home/ann"), "/d3/PENSIRO");

  // Home on a file system without a button: the first drive, at its top.
  DriveChoice far = chooseDrives(drives, mounts, writable, "/d14/ann");
  EXPECT_EQ(far.defaultDrive, 0);
  EXPECT_EQ(far.defaultTarget, "/PENSIRO");
  EXPECT_EQ(chooseDrives({}, {}, writable, "/home").defaultDrive, -1);
}

}  // namespace
}  // namespace install
