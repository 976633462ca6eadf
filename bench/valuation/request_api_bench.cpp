// Life valuations through the request API against the plain loop that computes the same
// present value (plain_annuity.h), in the same run:
//   PlainLoop            the loop alone on the male table, monthly, 65, 7.5%
//   OpenSingleLife       CalcSession opens that case (every step: one valuation);
//                        "x_plain_loop" is its time over the loop's
//   OpenAndEditSingleLife  an open and one interest edit, as a dialog that is typed in
//   EditDailyJointLife   one interest edit of a daily joint life case, "edit_ms"
// The tables are synthetic Gompertz-Makeham columns in memory, ages 20 to 110. Each edit
// alternates between two rates that both differ from the start value, so every commit
// revalues. Before timing, the setup checks that engine and loop agree to the cent.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "calc_session.h"
#include "cv_start_values.h"
#include "memory_rate_source.h"
#include "money_text.h"
#include "pensiro/calc_messages.h"
#include "plain_annuity.h"

namespace {

using namespace orv::valuation;

class NullSink final : public ReplySink {
 public:
  void error(ControlId, const char *) override { ++errors; }
  void update(ControlId, CvUpdateValue) override {}
  void fixup() override {}
  void setControlText(ControlId, const char *) override {}
  void selectItem(ControlId, std::uint16_t) override {}
  void beep(unsigned, unsigned) override {}
  long errors = 0;
};

std::vector<double> gompertz(double a, double b, double c) {
  std::vector<double> l;
  for (int x = 20; x <= 110; ++x)
    l.push_back(100000.0 * std::exp(-a * (x - 20) - b / std::log(c) * (std::pow(c, x) - std::pow(c, 20))));
  return l;
}

const std::vector<double> &maleLives() {
  static const std::vector<double> l = gompertz(0.0007, 0.00005, 1.1);
  return l;
}

MemoryRateSource &tables() {
  static MemoryRateSource rates = [] {
    MemoryRateSource r;
    r.addColumn("TM", 20, kSurvivorsColumn, maleLives());
    r.addColumn("TF", 20, kSurvivorsColumn, gompertz(0.0005, 0.00002, 1.1));
    return r;
  }();
  return rates;
}

// Male 65, joint annuitant female 62, monthly at the end of the month, 7.5% a year.
CvDialogData dialogOf(unsigned type, bool daily) {
  const NationalSettings national;
  CvDialogData d = cvStartValues(type, makeDate(2024, 1, 15), true, national);
  std::strcpy(d.szMaleTable, "TM");
  std::strcpy(d.szFemaleTable, "TF");
  d.datePrimaryBirth = makeDate(1959, 1, 15);
  d.dateJointBirth = makeDate(1962, 1, 15);
  if (daily) d.usFrequency = Daily;
  return d;
}

orv::bench::PlainAnnuity plainCase() {
  orv::bench::PlainAnnuity a;
  a.lives = &maleLives();
  a.lowestAge = 20;
  a.age = 65;
  a.effectiveRate = 0.075;
  a.payment = 1000;
  a.timing = 1;
  return a;
}

const char *const kRates[] = {"6.25", "7.25"};  // the start value is 7.5

// CPU time of this thread: the machine may be shared, and a preempted moment is no one's.
double cpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double nanosSince(double t0) { return cpuNanos() - t0; }

// CPU nanoseconds of one plain loop, timed for about 20 ms now.
double plainLoopNanos() {
  const orv::bench::PlainAnnuity a = plainCase();
  long n = 0;
  const double t0 = cpuNanos();
  double ns = 0;
  do {
    for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(orv::bench::plainAnnuityValue(a));
    n += 100;
    ns = nanosSince(t0);
  } while (ns < 2e7);
  return ns / static_cast<double>(n);
}

// The engine and the loop must value the same case, or the ratio means nothing.
bool sameValue(benchmark::State &state) {
  NullSink sink;
  const NationalSettings national;
  CalcSession s(sink, tables(), national);
  s.open(dialogOf(SingleLife, false));
  const std::string plain = FormatCurrency(orv::bench::plainAnnuityValue(plainCase()), national);
  if (sink.errors == 0 && plain == s.valuationCase().szPresentValue) return true;
  state.SkipWithError(("the engine's " + std::string(s.valuationCase().szPresentValue) + " is not the loop's " +
                       plain).c_str());
  return false;
}

void PlainLoop(benchmark::State &state) {
  const orv::bench::PlainAnnuity a = plainCase();
  for (auto _ : state) benchmark::DoNotOptimize(orv::bench::plainAnnuityValue(a));
  state.counters["valuations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);

void ratioCounters(benchmark::State &state, double ns) {
  const double perOne = ns / static_cast<double>(state.iterations());
  state.counters["x_plain_loop"] = perOne / plainLoopNanos();
  state.counters["valuations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void OpenSingleLife(benchmark::State &state) {
  if (!sameValue(state)) return;
  const CvDialogData d = dialogOf(SingleLife, false);
  const NationalSettings national;
  NullSink sink;
  const double t0 = cpuNanos();
  for (auto _ : state) {
    CalcSession s(sink, tables(), national);
    s.open(d, 1);
    benchmark::DoNotOptimize(s.valuationCase().dPVTotal);
  }
  ratioCounters(state, nanosSince(t0));
}
BENCHMARK(OpenSingleLife)->Unit(benchmark::kMicrosecond);

void OpenAndEditSingleLife(benchmark::State &state) {
  if (!sameValue(state)) return;
  const CvDialogData d = dialogOf(SingleLife, false);
  const NationalSettings national;
  NullSink sink;
  long i = 0;
  for (auto _ : state) {
    CalcSession s(sink, tables(), national);
    s.open(d, 1);
    s.commit(UM_CV_INTEREST, kRates[i++ & 1]);
    benchmark::DoNotOptimize(s.valuationCase().dPVTotal);
  }
  if (sink.errors != 0) state.SkipWithError("the case was refused");
  state.counters["valuations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OpenAndEditSingleLife)->Unit(benchmark::kMicrosecond);

void EditDailyJointLife(benchmark::State &state) {
  const NationalSettings national;
  NullSink sink;
  CalcSession s(sink, tables(), national);
  s.open(dialogOf(JointLife, true), 1);
  long i = 0;
  const double t0 = cpuNanos();
  for (auto _ : state) {
    s.commit(UM_CV_INTEREST, kRates[i++ & 1]);
    benchmark::DoNotOptimize(s.valuationCase().dPVTotal);
  }
  const double ns = nanosSince(t0);
  if (sink.errors != 0) state.SkipWithError("the case was refused");
  state.counters["edit_ms"] = ns / 1e6 / static_cast<double>(state.iterations());
  state.counters["payments"] = s.valuationCase().lPayments;
}
BENCHMARK(EditDailyJointLife)->Unit(benchmark::kMicrosecond);

}  // namespace
