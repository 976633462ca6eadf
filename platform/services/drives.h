// Drives: the local disk file systems, in mount order, lettered C: to Y:.
// A mount counts when its file-system type is one that lives on a local disk (ext4, xfs,
// btrfs, vfat ...; an overlay root counts, as containers run on one), it is not removable
// (the block device says so, or it is mounted under /media or /run/media), its mount point
// is a directory, and the same file system was not already lettered (bind mounts).
// Network file systems (nfs, cifs, sshfs ...) and virtual ones (proc, sysfs, tmpfs, cgroup,
// squashfs images ...) never count.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

struct MountEntry {
  std::string device, mountPoint, fsType, options;
};

struct Drive {
  char letter = 0;          // 'C' to 'Y'
  std::string root;         // the mount point
  std::string fsType;       // "ext4"
  std::string device;       // "/dev/sda2"
  std::string name() const { return std::string(1, letter) + ":"; }
};

// Lines of /proc/self/mounts; octal escapes (\040 for a blank) decoded.
std::vector<MountEntry> parseMounts(std::string_view text);
bool isLocalDiskFileSystem(std::string_view fsType);

// What the selection asks the system about a mount, replaceable in tests.
struct DriveProbe {
  std::function<bool(const MountEntry&)> isRemovable;
  std::function<std::optional<dev_t>(const std::string& mountPoint)> directoryDevice;  // nullopt: not a directory
};
DriveProbe systemDriveProbe();

std::vector<Drive> selectDrives(const std::vector<MountEntry>& mounts, const DriveProbe& probe);
// The drives of this machine now.
std::vector<Drive> listDrives();

// The drive that holds a path (the deepest drive root above it), if any.
std::optional<Drive> driveOf(const std::filesystem::path& path, const std::vector<Drive>& drives);
std::optional<Drive> driveByLetter(char letter, const std::vector<Drive>& drives);

struct FreeSpace {
  std::uint64_t bytesPerUnit = 0;  // the file system's fragment size
  std::uint64_t unitsTotal = 0;
  std::uint64_t unitsFree = 0;     // free for the user (not counting the reserve for root)
  std::uint64_t bytesFree() const { return bytesPerUnit * unitsFree; }
  std::uint64_t bytesTotal() const { return bytesPerUnit * unitsTotal; }
};
std::error_code queryFreeSpace(const std::filesystem::path& path, FreeSpace& space);

}  // namespace platform
