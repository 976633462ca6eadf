#include "housekeeping/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "housekeeping/search_rules.h"
#include "platform/services/archive_mark.h"

namespace housekeeping {

namespace {

struct Folder {
  int fd;  // open, owned by whoever holds the job
  std::string dir;
  const char* dirString;
};

// The folders handed from a busy walker to an idle one. A walker offers a subfolder only
// while another waits for work, so few handles are ever queued; it walks the rest itself.
class FolderQueue {
 public:
  explicit FolderQueue(int workers) : workers_(workers) {}
  FolderQueue(const FolderQueue&) = delete;
  FolderQueue& operator=(const FolderQueue&) = delete;
  ~FolderQueue() {
    for (const Folder& f : jobs_) close(f.fd);
  }

  // True when the folder was taken (another walker will walk it).
  bool offer(Folder& f) {
    if (waiting_.load(std::memory_order_relaxed) == 0) return false;
    {
      std::lock_guard lock(mutex_);
      if (finished_ || jobs_.size() >= static_cast<std::size_t>(waiting_.load())) return false;
      jobs_.push_back(std::move(f));
    }
    ready_.notify_one();
    return true;
  }

  // The next folder to walk; false once every walker is idle with nothing queued, or when
  // cancelled (the queued handles are then closed with the queue).
  bool take(Folder& out, const ResultSet& set) {
    std::unique_lock lock(mutex_);
    ++waiting_;
    while (!finished_ && jobs_.empty()) {
      if (waiting_.load() == workers_ || set.cancelled()) {
        finished_ = true;
        ready_.notify_all();
        break;
      }
      ready_.wait(lock);
    }
    --waiting_;
    if (finished_ || set.cancelled()) {
      finished_ = true;
      ready_.notify_all();
      return false;
    }
    out = std::move(jobs_.front());
    jobs_.pop_front();
    return true;
  }

 private:
  const int workers_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Folder> jobs_;
  std::atomic<int> waiting_{0};  // read without the lock as a hint, changed under it
  bool finished_ = false;
};

struct Walker {
  SearchKind kind;
  ResultSet& set;
  const std::vector<std::string>& otherMounts;
  dev_t device;
  std::size_t rootLength;  // the rules look below the root, so a chosen folder is searched wherever it lies
  WalkStats stats;
  FolderQueue* queue = nullptr;  // set when several walkers share the drive

  bool isOtherMount(const std::string& path) const {
    return std::find(otherMounts.begin(), otherMounts.end(), path) != otherMounts.end();
  }

  bool selects(const std::string& dir, const char* name, const struct stat& st) {
    switch (kind) {
      case SEARCH_TEMP:
        // Below the root too: a chosen folder that lies under a "tmp" folder is a drive of its own.
        return isTemporaryFile(std::string_view(dir).substr(rootLength - 1), name, static_cast<std::uint64_t>(st.st_size));
      case SEARCH_BACKUP:
        return needsBackupSelection(name, platform::isArchived(dir + name, st));
      case SEARCH_DUPLICATES:
        return true;
    }
    return false;
  }

  void addFile(const char* dirString, const std::string& dir, const char* name, const struct stat& st) {
    ++stats.files;
    if (!selects(dir, name, st)) return;
    FOUNDFILE* f = set.addFile(dirString, name);
    if (!f) return;
    f->cbFile = st.st_size;
    f->device = st.st_dev;
    f->inode = st.st_ino;
    f->mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    packFileTime(f->mtimeNs, f->fdateLastWrite, f->ftimeLastWrite);
  }

  // fd: the folder, opened; taken over and closed here.
  void walk(int fd, const std::string& dir, const char* dirString) {
    ++stats.folders;
    DIR* d = fdopendir(fd);
    if (!d) {
      close(fd);
      return;
    }
    while (dirent* e = readdir(d)) {
      const char* name = e->d_name;
      if (name[0] == '.' || e->d_type == DT_LNK) continue;  // hidden, ".", "..", links
      struct stat st{};
      if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        std::string path = dir + name + "/";
        if (st.st_dev == device && !isSkippedFolder(std::string_view(path).substr(rootLength - 1)) && !isOtherMount(path)) {
          const int child = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
          if (child >= 0) {
            const char* s = set.addDirectory(path);
            if (!s) {
              close(child);
            } else {
              Folder f{child, std::move(path), s};
              if (!queue || !queue->offer(f)) walk(f.fd, f.dir, f.dirString);
            }
          }
        }
      } else if (S_ISREG(st.st_mode) && st.st_dev == device) {
        addFile(dirString, dir, name, st);
      }
      if (set.cancelled()) break;
    }
    closedir(d);
  }
};

}  // namespace

std::string canonicalFolder(const std::string& dir) {
  char buf[PATH_MAX];
  if (!realpath(dir.c_str(), buf)) return {};
  struct stat st{};
  if (stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::string s = buf;
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

std::vector<std::string> mountPointsBelow(const std::string& root, const std::vector<platform::MountEntry>& mounts) {
  std::string base = root;
  if (base.empty() || base.back() != '/') base += '/';
  std::vector<std::string> out;
  for (const auto& m : mounts) {
    std::string p = m.mountPoint;
    if (p.empty() || p.back() != '/') p += '/';
    if (p.size() > base.size() && p.compare(0, base.size(), base) == 0) out.push_back(p);
  }
  return out;
}

bool walkDrive(const std::string& root, SearchKind kind, ResultSet& set, const std::vector<std::string>& otherMounts,
               WalkStats* stats, int threads) {
  std::string dir = root;
  if (dir.empty() || dir.back() != '/') dir += '/';
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    close(fd);
    return false;
  }
  const char* s = set.addDirectory(dir);
  if (!s) {
    close(fd);
    return false;
  }
  if (threads <= 1) {
    Walker w{kind, set, otherMounts, st.st_dev, dir.size(), {}, nullptr};
    w.walk(fd, dir, s);
    if (stats) *stats = w.stats;
    return true;
  }
  // Several walkers: the first starts at the root, the others wait for folders it hands
  // over. Each adds to the shared set; the sorts' total order makes the result the same.
  FolderQueue queue(threads);
  std::vector<Walker> walkers(threads, Walker{kind, set, otherMounts, st.st_dev, dir.size(), {}, &queue});
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i)
    pool.emplace_back([&queue, &set, &w = walkers[i]] {
      for (Folder f; queue.take(f, set);) w.walk(f.fd, f.dir, f.dirString);
    });
  walkers[0].walk(fd, dir, s);
  for (Folder f; queue.take(f, set);) walkers[0].walk(f.fd, f.dir, f.dirString);
  for (std::thread& t : pool) t.join();
  if (stats) {
    *stats = {};
    for (const Walker& w : walkers) {
      stats->folders += w.stats.folders;
      stats->files += w.stats.files;
    }
  }
  return true;
}

}  // namespace housekeeping
