// The duplicate search's walk against find | sort | uniq -d on the same generated tree
// (200,000 files in 20,000 folders unless told otherwise), run on demand:
//   file_search_bench [FOLDER [FILES [FOLDERS [THREADS]]]]
// The tree is made once under FOLDER (default ./orv-search-tree) and kept for later runs.
// Then the same walk on THREADS walkers (default: the cores, at most 8) against one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "housekeeping/duplicate_rule.h"
#include "housekeeping/result_set.h"
#include "housekeeping/sort_orders.h"
#include "housekeeping/tree_walk.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void makeTree(const fs::path& root, int files, int folders) {
  if (fs::exists(root / ".complete")) return;
  std::printf("making %d files in %d folders under %s ...\n", files, folders, root.c_str());
  for (int d = 0; d < folders; ++d) {
    const fs::path dir = root / ("g" + std::to_string(d % 100)) / ("d" + std::to_string(d));
    fs::create_directories(dir);
    for (int f = 0; f < files / folders; ++f)
      std::ofstream(dir / ("file" + std::to_string((d * 7 + f) % 5000) + ".dat")) << std::string(f % 7, 'x');
  }
  std::ofstream(root / ".complete") << "";
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::vector<std::string> listed(const std::vector<housekeeping::FOUNDFILE*>& entries) {
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const housekeeping::FOUNDFILE* f : entries)
    if (f) out.push_back(std::string(f->pszDir) + f->szName);
  return out;
}

// The best of three walks of the drive on `threads` walkers, and the sorted result.
double timedWalk(const std::string& dir, int threads, std::vector<std::string>& result) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    platform::Mutex mutex;
    housekeeping::ResultSet set(mutex);
    const auto t0 = Clock::now();
    housekeeping::walkDrive(dir, housekeeping::SEARCH_DUPLICATES, set, {}, nullptr, threads);
    const auto t1 = Clock::now();
    best = std::min(best, seconds(t0, t1));
    if (run == 0) {
      const std::atomic<std::int32_t> go{0};
      housekeeping::sortEntries(set.entries(), housekeeping::SortOrder::ByNameAndSize, go);
      result = listed(set.entries());
    }
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = fs::absolute(argc > 1 ? argv[1] : "orv-search-tree");
  const int files = argc > 2 ? std::atoi(argv[2]) : 200000;
  const int folders = argc > 3 ? std::atoi(argv[3]) : 20000;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  const int threads = argc > 4 ? std::atoi(argv[4]) : std::clamp(cores, 2, 8);
  makeTree(root, files, folders);
  const std::string dir = housekeeping::canonicalFolder(root.string());

  // Warm the caches for both.
  std::system(("find '" + dir + "' -type f > /dev/null").c_str());

  const auto f0 = Clock::now();
  std::system(("find '" + dir + "' -type f -printf '%f %s\\n' | sort | uniq -d > /dev/null").c_str());
  const auto f1 = Clock::now();

  platform::Mutex mutex;
  housekeeping::ResultSet set(mutex);
  const std::atomic<std::int32_t> go{0};
  const auto w0 = Clock::now();
  housekeeping::walkDrive(dir, housekeeping::SEARCH_DUPLICATES, set);
  housekeeping::sortEntries(set.entries(), housekeeping::SortOrder::ByNameAndSize, go);
  housekeeping::applyDuplicateRule(set.entries());
  const auto w1 = Clock::now();

  const double tf = seconds(f0, f1), tw = seconds(w0, w1);
  std::printf("records %d\nfind|sort|uniq -d  %.3f s\nwalk+sort+rule     %.3f s\nratio walk/find    %.2f (goal <= 1.20)\n",
              set.recordCount(), tf, tw, tw / tf);

  std::vector<std::string> one, many;
  const double t1 = timedWalk(dir, 1, one);
  const double tn = timedWalk(dir, threads, many);
  const bool same = one == many;
  std::printf("walk on 1 thread   %.3f s\nwalk on %d threads %.3f s\nspeed-up           %.2f\nsorted results     %s\n",
              t1, threads, tn, t1 / tn, same ? "identical" : "DIFFER");
  return same ? 0 : 1;
}
