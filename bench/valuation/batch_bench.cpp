// pensiro-value --batch per case against the plain loop (plain_annuity.h) on the same
// table of the shipped PENSIRO.DAT, in the same run. The tool runs as a child process on
// two files of rows; the CPU time of the longer run less that of the shorter one, over
// the rows between them, is the time of one case without the start-up.
//   BatchSingleLife      a monthly single life annuity for life (the dialog's start values:
//                        male 75.57, 1,000 at the end of each month), one interest cell;
//                        "case_us" and "x_plain_loop"
//   BatchDailyJointLife  a daily joint life annuity, "case_ms"
// The setup first checks that the tool's first row and the loop agree to the cent.
//
//   batch_bench                   (build with -DCMAKE_BUILD_TYPE=Release)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "datafile/posix_file.h"
#include "money_text.h"
#include "pensirolib.h"
#include "plain_annuity.h"
#include "rate_source.h"
#include "valuation_types.h"

extern char **environ;

namespace {

namespace val = orv::valuation;

const char *const kRates[] = {"6.25", "7.25"};  // both differ from the start value 7.5

struct Folder {
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-batch-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// A batch file of `rows` cases: `cells` before the interest, the rates alternating.
std::string writeRows(const Folder &f, const std::string &header, const std::string &cells, long rows) {
  const std::string name = (f.path / ("rows" + std::to_string(rows) + ".csv")).string();
  std::ofstream out(name);
  out << header << "interest\n";
  for (long i = 0; i < rows; ++i) out << cells << kRates[i & 1] << "\n";
  return name;
}

// Runs pensiro-value on the file, its output to `output`; the child's CPU seconds, or -1.
double runTool(const std::string &csv, const std::string &output) {
  std::vector<std::string> args = {ORVELLO_PENSIRO_VALUE, "--dat", ORVELLO_SHIPPED_DAT, "--today", "2024-01-15",
                                   "--mode", "1", "--batch", csv};
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// The male table of the shipped file, element i = l(i + 1), up to its last survivor.
std::vector<double> shippedMaleLives() {
  auto io = datafile::PosixFile::open(ORVELLO_SHIPPED_DAT, datafile::OpenMode::ReadOnly, nullptr);
  if (!io) return {};
  datafile::DataFile file(std::move(io));
  if (file.load().failed) return {};
  double column[val::kRateColumnSize] = {};
  if (file.readRateColumn("CAN82M", 0, val::kSurvivorsColumn, column) != val::RatesOk) return {};
  std::vector<double> lives(column, column + val::kRateColumnSize);
  while (!lives.empty() && lives.back() == 0) lives.pop_back();
  return lives;
}

double cpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double plainLoopNanos(const orv::bench::PlainAnnuity &a) {
  long n = 0;
  const double t0 = cpuNanos();
  double ns = 0;
  do {
    for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(orv::bench::plainAnnuityValue(a));
    n += 100;
    ns = cpuNanos() - t0;
  } while (ns < 2e7);
  return ns / static_cast<double>(n);
}

// The first field of the first row after the header: the present value text.
std::string firstValue(const std::string &output) {
  std::ifstream in(output);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  if (line.empty()) return {};
  if (line[0] != '"') return line.substr(0, line.find(','));
  return line.substr(1, line.find('"', 1) - 1);
}

// CPU seconds of one case: two runs, `few` and `many` rows.
double perCase(benchmark::State &state, const Folder &f, const std::string &header, const std::string &cells,
               long few, long many) {
  const std::string a = writeRows(f, header, cells, few), b = writeRows(f, header, cells, many);
  const std::string out = (f.path / "out.csv").string();
  double total = 0;
  for (auto _ : state) {
    const double ta = runTool(a, out), tb = runTool(b, out);
    if (ta < 0 || tb < 0) {
      state.SkipWithError("pensiro-value failed");
      return 0;
    }
    total += (tb - ta) / static_cast<double>(many - few);
  }
  return total / static_cast<double>(state.iterations());
}

void BatchSingleLife(benchmark::State &state) {
  const Folder f;
  const std::vector<double> lives = shippedMaleLives();
  orv::bench::PlainAnnuity a;
  a.lives = &lives;
  a.lowestAge = 1;
  a.age = static_cast<double>(dhYears(val::makeDate(1948, 6, 21), val::makeDate(2024, 1, 15)));
  a.effectiveRate = 0.0625;
  a.payment = 1000;
  a.timing = 1;
  const std::string out = (f.path / "first.csv").string();
  const std::string plain = val::FormatCurrency(orv::bench::plainAnnuityValue(a), val::NationalSettings{});
  if (lives.empty() || runTool(writeRows(f, "", "", 1), out) < 0 || firstValue(out) != plain) {
    state.SkipWithError(("the tool's " + firstValue(out) + " is not the loop's " + plain).c_str());
    return;
  }
  const double seconds = perCase(state, f, "", "", 200, 3200);
  state.counters["case_us"] = seconds * 1e6;
  state.counters["x_plain_loop"] = seconds * 1e9 / plainLoopNanos(a);
}
BENCHMARK(BatchSingleLife)->Unit(benchmark::kMillisecond)->Iterations(1);

void BatchDailyJointLife(benchmark::State &state) {
  const Folder f;
  const double seconds = perCase(state, f, "type,frequency,", "Joint Life,Daily,", 20, 220);
  state.counters["case_ms"] = seconds * 1e3;
}
BENCHMARK(BatchDailyJointLife)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
