// The file systems the installer offers: the local disk drives the user can write to, in
// mount order, at most one button each of twelve; the default is the one holding home.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/drives.h"

namespace install {

inline constexpr int kMaxDrives = 12;

struct DriveChoice {
  std::vector<std::string> roots;        // the drive buttons' folders, in order
  std::vector<std::string> otherMounts;  // every other mount point
  int defaultDrive = -1;                 // index into roots; -1: none
  std::string defaultTarget;             // home/PENSIRO, or the first root's PENSIRO
};

DriveChoice chooseDrives(const std::vector<platform::Drive>& drives,
                         const std::vector<platform::MountEntry>& mounts,
                         const std::function<bool(const std::string& root)>& writable,
                         const std::string& home);
// This machine's: /proc/self/mounts, file systems not mounted read-only.
DriveChoice systemDriveChoice(const std::string& home);
// The default target on a drive: home/PENSIRO when home is on it, else its root's PENSIRO.
std::string defaultTargetOn(const std::string& root, const DriveChoice& choice, const std::string& home);

}  // namespace install
