// APPDATA: the installer dialog's instance data, shared with the server window. The dialog
// writes the chosen drive, the search string and the entry text under hsemPools; the
// server's results travel back as posted messages.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "install/directory_strings.h"
#include "install/install_drives.h"
#include "install/program_files.h"
#include "platform/message.h"
#include "platform/services/drives.h"
#include "platform/services/mutex.h"
#include "platform/services/threads.h"

namespace install {

// What the installer learns about the machine at its start, and how it asks for room.
struct InstallSetup {
  std::filesystem::path sourceDir;  // where the installer runs
  DriveChoice drives;
  std::string home;
  std::function<std::error_code(const std::filesystem::path&, platform::FreeSpace&)> freeSpace =
      platform::queryFreeSpace;
  std::function<void(std::uint16_t panel)> showHelp;  // empty: no help library
  std::function<void(platform::WindowHandle focus)> contextHelp;  // F1: the focus window's panel
  std::function<void(const std::string&)> report;    // also told each progress line as it shows
};
InstallSetup systemSetup();  // this machine, the installer's own folder

struct APPDATA {
  std::uint16_t usSize = sizeof(APPDATA);
  std::uint16_t usAction = 0;
  platform::WindowHandle hMain = 0;
  std::atomic<platform::WindowHandle> hServer{0};
  platform::MsgId atomFreeSpace = 0, atomThreadClose = 0, atomDirSearch = 0, atomAddToBox = 0,
                  atomCheckEntry = 0;
  std::vector<std::uint64_t> ulSizes;         // every source file, and the folder allowance
  std::atomic<std::uint64_t> ulSpaceFree{0};  // KB
  std::atomic<std::uint64_t> ulSpaceNeeded{0};
  std::string pszInstallDirectory;            // the source folder
  std::string pszSearchString;                // under hsemPools
  platform::Mutex hsemPools{"install pools"};
  std::unique_ptr<DirectoryStrings> pListBoxStrings;  // under hsemPools
  // Which area a posted entry belongs to: posts made for an earlier area are ignored.
  std::atomic<std::uint32_t> areaGeneration{1};
  platform::ThreadId stidServer = 0;
  std::atomic<int> sCurrentDrive{-1};  // index of the chosen drive button (0 = id 181)
  int sDefaultDrive = -1;
  std::string szEntryBox;              // under hsemPools
  InstallSetup setup;
  std::atomic<bool> closing{false};    // the dialog is ending: the server stops retrying posts
};

}  // namespace install
