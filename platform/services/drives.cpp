/*
 * Turns the kernel's mount table into lettered drives and answers questions about them.
 * listDrives() reads the table, parseMounts() splits it into entries, and selectDrives() filters
 * and letters them, asking the system only through a DriveProbe. driveOf() and driveByLetter()
 * search the list they are given, so their answers are as old as that list. queryFreeSpace() works
 * on a path alone and needs no drive list.
 */
#include "platform/services/drives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform {
namespace {

std::string unescape(std::string_view field) {
  auto octal = [&](std::size_t i) { return field[i] >= '0' && field[i] <= '7'; };
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The length test comes first so that octal() never indexes past the end. "\040" gives 0 * 64
    // + 4 * 8 + 0 = 32, a blank; an incomplete escape is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// Reads to the end of the stream without asking for a size, since files under /proc report 0. A
// file that cannot be opened gives an empty string, and so no drives.
std::string readAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool underMediaFolder(const std::string& mountPoint) {
  return mountPoint.starts_with("/media/") || mountPoint.starts_with("/run/media/");
}

// The block device's own "removable" flag, or its parent disk's for a partition.
bool blockDeviceRemovable(const std::string& device) {
  if (!device.starts_with("/dev/")) return false;
  std::error_code ec;
  // Follows links such as those under /dev/disk to the real device node, whose name is the one
  // looked up in /sys.
  const auto real = std::filesystem::canonical(device, ec);
  if (ec) return false;
  const std::string name = real.filename().string();
  // The entries in /sys/class/block are links, and the system follows them before applying "..":
  // for sda1 that reaches the directory of sda. The path must therefore not be shortened as text.
  for (const std::string& sys : {"/sys/class/block/" + name + "/removable",
                                "/sys/class/block/" + name + "/../removable"}) {
    std::ifstream in(sys);
    int flag = 0;
    if (in >> flag) return flag == 1;
  }
  return false;
}

}  // namespace

std::vector<MountEntry> parseMounts(std::string_view text) {
  std::vector<MountEntry> out;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint, fsType, options;
    if (!(fields >> device >> mountPoint >> fsType)) continue;
    fields >> options;
    // Decoded only after the split, so a blank inside a mount point does not break the field in
    // two.
    out.push_back({unescape(device), unescape(mountPoint), fsType, options});
  }
  return out;
}

bool isLocalDiskFileSystem(std::string_view fsType) {
  static constexpr std::array<std::string_view, 20> kLocal = {
      "ext2", "ext3", "ext4", "xfs", "btrfs", "jfs", "reiserfs", "f2fs", "vfat", "msdos",
      "exfat", "ntfs", "ntfs3", "fuseblk", "hfsplus", "zfs", "bcachefs", "nilfs2", "overlay",
      "fuse.fuse-overlayfs"};
  return std::find(kLocal.begin(), kLocal.end(), fsType) != kLocal.end();
}

DriveProbe systemDriveProbe() {
  DriveProbe probe;
  probe.isRemovable = [](const MountEntry& m) {
    return underMediaFolder(m.mountPoint) || blockDeviceRemovable(m.device);
  };
  probe.directoryDevice = [](const std::string& mountPoint) -> std::optional<dev_t> {
    struct stat st{};
    if (::stat(mountPoint.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return st.st_dev;
  };
  return probe;
}

// Mount order decides the letters, and only an accepted mount uses one up. With / and /home on two
// local disks and then a bind mount of /, the result is C: and D:, and the third entry is dropped
// because its device number was already seen.
std::vector<Drive> selectDrives(const std::vector<MountEntry>& mounts, const DriveProbe& probe) {
  std::vector<Drive> drives;
  std::vector<dev_t> seen;
  char letter = 'C';
  for (const MountEntry& m : mounts) {
    if (letter > 'Y') break;
    if (!isLocalDiskFileSystem(m.fsType) || probe.isRemovable(m)) continue;
    const auto dev = probe.directoryDevice(m.mountPoint);
    if (!dev || std::find(seen.begin(), seen.end(), *dev) != seen.end()) continue;
    seen.push_back(*dev);
    drives.push_back({letter++, m.mountPoint, m.fsType, m.device});
  }
  return drives;
}

std::vector<Drive> listDrives() {
  return selectDrives(parseMounts(readAll("/proc/self/mounts")), systemDriveProbe());
}

std::optional<Drive> driveOf(const std::filesystem::path& path, const std::vector<Drive>& drives) {
  std::error_code ec;
  // Resolves links in the part of the path that exists, so a file yet to be created can be placed
  // too.
  auto abs = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  if (ec) return std::nullopt;
  const std::string p = abs.string();
  std::optional<Drive> best;
  for (const Drive& d : drives) {
    // The added slash keeps "/homework" out of a drive rooted at "/home"; "/" needs its own test
    // because "//" would match nothing.
    const bool inside = d.root == "/" || p == d.root || p.starts_with(d.root + "/");
    // The longest root wins: "/home/ann" belongs to "/home" even when "/" is also listed.
    if (inside && (!best || d.root.size() > best->root.size())) best = d;
  }
  return best;
}

std::optional<Drive> driveByLetter(char letter, const std::vector<Drive>& drives) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (const Drive& d : drives)
    if (d.letter == letter) return d;
  return std::nullopt;
}

std::error_code queryFreeSpace(const std::filesystem::path& path, FreeSpace& space) {
  struct statvfs vfs{};
  if (::statvfs(path.c_str(), &vfs) != 0) return {errno, std::system_category()};
  // Block counts are in fragments, so f_bsize serves only when the fragment size is reported as 0.
  space.bytesPerUnit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  space.unitsTotal = vfs.f_blocks;
  space.unitsFree = vfs.f_bavail;
  return {};
}

}  // namespace platform
