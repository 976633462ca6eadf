/*
 * Checks how mounted file systems become drive letters. Text in the layout of /proc/self/mounts is
 * parsed into entries, and selectDrives filters these with the answers of a probe and hands out
 * letters in mount order from C. Most tests feed it invented mounts and a probe made of lambdas,
 * so the result does not depend on the machine; the last one reads the real mounts and compares
 * free space with the standard library.
 */
#include "platform/services/drives.h"

#include <gtest/gtest.h>

#include <map>

namespace platform {
namespace {

TEST(Drives, MountLinesAreParsedWithTheirEscapes) {
  const auto m = parseMounts(
      "/dev/sda2 / ext4 rw,relatime 0 0\n"
      "/dev/sdb1 /mnt/My\\040Disk vfat rw 0 0\n"
      "\n"
      "proc /proc proc rw 0 0\n");
  // Four lines give three entries, as the blank one is skipped. In the second, \040 is the mount
  // table's octal escape for a space.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1].mountPoint, "/mnt/My Disk");
  EXPECT_EQ(m[1].fsType, "vfat");
  EXPECT_EQ(m[0].options, "rw,relatime");
}

TEST(Drives, OnlyLocalFixedDisksGetLettersInMountOrder) {
  const auto mounts = parseMounts(
      "proc /proc proc rw 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "/dev/nvme0n1p2 / ext4 rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "server:/export /net/home nfs4 rw 0 0\n"
      "//nas/share /mnt/nas cifs rw 0 0\n"
      "/dev/nvme0n1p3 /home xfs rw 0 0\n"
      "/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
      "/dev/sdc1 /media/ann/STICK vfat rw 0 0\n"
      "/dev/sdd1 /data btrfs rw 0 0\n"
      "/dev/nvme0n1p2 /srv/bind ext4 rw 0 0\n"
      "/dev/nvme0n1p2 /etc/hostname ext4 rw 0 0\n"
      "/dev/sde1 /mnt/usb ext4 rw 0 0\n");
  // Devices by mount point; the bind mount shares the root's file system, the hostname
  // mount is a file, /mnt/usb sits on a removable disk.
  const std::map<std::string, dev_t> devices = {
      {"/", 1}, {"/home", 2}, {"/data", 3}, {"/srv/bind", 1}, {"/media/ann/STICK", 4}, {"/mnt/usb", 5}};
  DriveProbe probe;
  probe.isRemovable = [](const MountEntry& m) {
    return m.mountPoint.starts_with("/media/") || m.device == "/dev/sde1";
  };
  // Stands in for asking the system which device a folder is on. No value means that the mount
  // point is not a folder, which is how /etc/hostname drops out.
  probe.directoryDevice = [&](const std::string& mp) -> std::optional<dev_t> {
    auto it = devices.find(mp);
    if (it == devices.end()) return std::nullopt;
    return it->second;
  };
  const auto drives = selectDrives(mounts, probe);
  // Left are /, /home and /data. /srv/bind reports device 1, already taken by /, so the same file
  // system does not get a second letter.
  ASSERT_EQ(drives.size(), 3u);
  EXPECT_EQ(drives[0].name(), "C:");
  EXPECT_EQ(drives[0].root, "/");
  EXPECT_EQ(drives[1].name(), "D:");
  EXPECT_EQ(drives[1].root, "/home");
  EXPECT_EQ(drives[2].name(), "E:");
  EXPECT_EQ(drives[2].fsType, "btrfs");

  EXPECT_EQ(driveOf("/home/ann/x.txt", drives)->letter, 'D');
  // "/homework" begins with the characters of "/home", but a root matches at a path separator or
  // at the end, so the path belongs to / and C.
  EXPECT_EQ(driveOf("/homework", drives)->letter, 'C') << "a prefix of a name is not a folder";
  // A lower-case letter finds the drive as well.
  EXPECT_EQ(driveByLetter('e', drives)->root, "/data");
  EXPECT_FALSE(driveByLetter('F', drives));
}

TEST(Drives, NoMoreThanCToY) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "/dev/sd" + std::to_string(i) + " /m" + std::to_string(i) + " ext4 rw 0 0\n";
  DriveProbe probe;
  probe.isRemovable = [](const MountEntry&) { return false; };
  dev_t next = 1;
  // A new device number on every call keeps the mounts from being taken for bind mounts of one
  // another, so the limit on letters is what ends the list.
  probe.directoryDevice = [&](const std::string&) -> std::optional<dev_t> { return next++; };
  const auto drives = selectDrives(parseMounts(text), probe);
  // C to Y is 23 letters; the other 7 of the 30 mounts get none.
  ASSERT_EQ(drives.size(), 23u);
  EXPECT_EQ(drives.back().letter, 'Y');
}

TEST(Drives, ThisMachineHasLocalDisksWithFreeSpace) {
  const auto drives = listDrives();
  ASSERT_FALSE(drives.empty()) << "no local disk file system found in /proc/self/mounts";
  EXPECT_EQ(drives[0].letter, 'C');
  for (const Drive& d : drives) {
    SCOPED_TRACE(d.root);
    for (const char* virt : {"proc", "sysfs", "tmpfs", "devtmpfs", "cgroup", "cgroup2", "devpts"})
      EXPECT_NE(d.fsType, virt);
    EXPECT_TRUE(std::filesystem::is_directory(d.root));
    FreeSpace fs;
    // The call returns an error code, so false means success.
    ASSERT_FALSE(queryFreeSpace(d.root, fs));
    EXPECT_GT(fs.bytesTotal(), 0u);
    EXPECT_LE(fs.bytesFree(), fs.bytesTotal());
    // Against the standard library's own statvfs reading, allowing for other writers.
    const auto space = std::filesystem::space(d.root);
    EXPECT_EQ(fs.bytesTotal(), space.capacity);
    // The comparison is with the space available to ordinary users, not with all free blocks, some
    // of which a file system may reserve for root.
    EXPECT_NEAR(static_cast<double>(fs.bytesFree()), static_cast<double>(space.available), 64.0 * 1024 * 1024);
  }
  FreeSpace none;
  EXPECT_EQ(queryFreeSpace("/no/such/folder", none), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace platform
