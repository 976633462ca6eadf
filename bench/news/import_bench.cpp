// The packet import against cat copying the same files, in the same run:
//   news_import_bench [FOLDER [REPETITIONS [ARTICLES [MEGABYTES]]]]
// A packet of ARTICLES (20,000) "#! rnews" articles in four areas, about MEGABYTES (50) MiB,
// is generated under FOLDER (default: a new temporary folder, removed at the end). Each
// repetition (default 7) copies it with /bin/cat into a new file, then imports a fresh copy
// of it into an empty packet folder through importPackets; the medians of the wall times
// give both rates and their ratio (import over cat, the goal at least 0.5). The checksum of
// the areas and indexes is printed so that two builds can be compared; the run fails when
// the repetitions disagree or the records do not match the articles.
#include <fcntl.h>
#include <sys/resource.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "news/soup_import.h"
#include "packet_maker.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// User and system seconds of this process (self) or of its waited-for children.
std::pair<double, double> cpu(int who) {
  rusage u{};
  getrusage(who, &u);
  return {u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6, u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// cat FILES > copy, as its own process; false when it did not run or failed.
bool runCat(const std::vector<fs::path>& files, const fs::path& copy) {
  std::vector<std::string> args{"cat"};
  for (const fs::path& f : files) args.push_back(f.string());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/bin/cat", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::uint64_t fnv1a(std::uint64_t h, const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> buf(1 << 20);
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
    for (std::streamsize i = 0; i < in.gcount(); ++i) h = (h ^ static_cast<unsigned char>(buf[i])) * 1099511628211ull;
  return h;
}

struct Outcome {
  std::uint64_t sum = 14695981039346656037ull;
  std::size_t records = 0;
};

// The areas and indexes an import left, in a fixed order.
Outcome outcome(const fs::path& soup) {
  std::vector<fs::path> areas;
  for (const auto& e : fs::directory_iterator(soup))
    if (e.is_regular_file()) areas.push_back(e.path().filename());
  std::sort(areas.begin(), areas.end());
  Outcome o;
  for (const fs::path& a : areas) {
    o.sum = fnv1a(fnv1a(o.sum, soup / a), soup / "headers" / a);
    o.records += (fs::file_size(soup / "headers" / a) - 4) / news::kIndexRecordSize;
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root;
  bool removeRoot = false;
  if (argc > 1) {
    root = fs::absolute(argv[1]);
  } else {
    char tmpl[] = "/tmp/orv_news_bench_XXXXXX";
    if (!::mkdtemp(tmpl)) return std::perror("mkdtemp"), 1;
    root = tmpl;
    removeRoot = true;
  }
  const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const int articles = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20000;
  const std::uint64_t megabytes = argc > 4 ? std::max(1, std::atoi(argv[4])) : 50;
  const int areaCount = 4;

  const newsbench::Packet packet = newsbench::makePacket(root / "packet", articles, areaCount, megabytes << 20);
  std::printf("packet: %d articles in %d areas, %.1f MiB, under %s\n", packet.articles, areaCount,
              static_cast<double>(packet.bytes) / (1 << 20), root.c_str());

  const fs::path copy = root / "copy";
  const fs::path soup = root / "soup";
  std::vector<double> catTimes, importTimes;
  double catUser = 0, catSys = 0, importUser = 0, importSys = 0;
  Outcome first;
  bool ok = true;
  for (int r = -1; r < reps; ++r) {  // the first round warms the caches and is not counted
    fs::remove(copy);
    const auto u0 = cpu(RUSAGE_CHILDREN);
    const auto c0 = Clock::now();
    if (!runCat(packet.files, copy)) return std::fprintf(stderr, "cat failed\n"), 1;
    const auto c1 = Clock::now();
    const auto u1 = cpu(RUSAGE_CHILDREN);

    fs::remove_all(soup);
    fs::create_directory(soup);
    for (const fs::path& f : packet.files) fs::copy_file(f, soup / f.filename());
    const auto v0 = cpu(RUSAGE_SELF);
    const auto i0 = Clock::now();
    const news::ImportSummary s = news::importPackets(soup, [](const std::string&) {});
    const auto i1 = Clock::now();
    const auto v1 = cpu(RUSAGE_SELF);
    const Outcome o = outcome(soup);
    if (r < 0) first = o;
    ok = ok && s.imported == areaCount && o.records == static_cast<std::size_t>(packet.articles) && o.sum == first.sum;
    if (r >= 0) {
      catTimes.push_back(seconds(c0, c1));
      importTimes.push_back(seconds(i0, i1));
      catUser += u1.first - u0.first;
      catSys += u1.second - u0.second;
      importUser += v1.first - v0.first;
      importSys += v1.second - v0.second;
    }
  }

  const double mib = static_cast<double>(packet.bytes) / (1 << 20);
  const double tc = median(catTimes), ti = median(importTimes);
  std::printf("cat     median %.3f s  %7.1f MiB/s\n", tc, mib / tc);
  std::printf("import  median %.3f s  %7.1f MiB/s\n", ti, mib / ti);
  std::printf("cpu per run (mean): cat user %.3f sys %.3f s, import user %.3f sys %.3f s\n", catUser / reps,
              catSys / reps, importUser / reps, importSys / reps);
  std::printf("ratio import/cat throughput %.2f (goal >= 0.50), %d repetitions\n", tc / ti, reps);
  std::printf("records %zu, checksum of areas and indexes %016llx%s\n", first.records,
              static_cast<unsigned long long>(first.sum), ok ? "" : "  (MISMATCH)");
  if (removeRoot) fs::remove_all(root);
  return ok ? 0 : 1;
}
