// The packet folder's lock: the import, the rebuild and the headless tool's reading each take
// it, so no one recovers or reads an area while another process or thread is replacing it.
#pragma once
#include <filesystem>

namespace news {

class FolderLock {
 public:
  // Waits for the folder's lock (flock on the folder itself; released when the process ends).
  // Without the folder nothing is held, and nothing there can be replaced either.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace news
