// Life valuations through the request API, as the Calc Manager runs them: opening a
// case (every step) followed by one edit, and one interest edit alone (discounts, death
// months, the sums and the total). The tables are synthetic Gompertz-Makeham columns in
// memory, ages 20 to 110, so the schedules are as long as on a published table.
//
//   valuation_life_bench                 (build with -DCMAKE_BUILD_TYPE=Release)
//
// "valuations/s" counts an open plus one edit as one valuation; "edits/s" one edit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "calc_session.h"
#include "cv_start_values.h"
#include "memory_rate_source.h"
#include "pensiro/calc_messages.h"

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

MemoryRateSource &tables() {
  static MemoryRateSource rates = [] {
    MemoryRateSource r;
    r.addColumn("TM", 20, kSurvivorsColumn, gompertz(0.0007, 0.00005, 1.1));
    r.addColumn("TF", 20, kSurvivorsColumn, gompertz(0.0005, 0.00002, 1.1));
    return r;
  }();
  return rates;
}

enum Kind { MonthlySingle, MonthlyJointGuaranteed, DailyJoint };

CvDialogData dialogOf(Kind kind) {
  const NationalSettings national;
  CvDialogData d = cvStartValues(kind == MonthlySingle ? SingleLife : JointLife, makeDate(2024, 1, 15), true, national);
  std::strcpy(d.szMaleTable, "TM");
  std::strcpy(d.szFemaleTable, "TF");
  // primary 65, joint annuitant 62
  d.datePrimaryBirth = makeDate(1959, 1, 15);
  d.dateJointBirth = makeDate(1962, 1, 15);
  if (kind == MonthlyJointGuaranteed) {
    d.usGuarantee = GuarYears;
    d.usGuarPeriod = 10;
  }
  if (kind == DailyJoint) {
    d.usFrequency = Daily;
    d.usTiming = End;
  }
  return d;
}

const char *const kRates[] = {"6.25", "7.25"};  // both differ from the start value 7.5

void OpenAndEdit(benchmark::State &state, Kind kind) {
  const CvDialogData d = dialogOf(kind);
  const NationalSettings national;
  NullSink sink;
  long i = 0;
  std::int32_t payments = 0;
  for (auto _ : state) {
    CalcSession s(sink, tables(), national);
    s.open(d, 1);
    s.commit(UM_CV_INTEREST, kRates[i++ & 1]);
    benchmark::DoNotOptimize(s.valuationCase().dPVTotal);
    payments = s.valuationCase().lPayments;
  }
  if (sink.errors != 0) state.SkipWithError("the case was refused");
  state.counters["valuations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["payments"] = payments;
}

void InterestEdit(benchmark::State &state, Kind kind) {
  const CvDialogData d = dialogOf(kind);
  const NationalSettings national;
  NullSink sink;
  CalcSession s(sink, tables(), national);
  s.open(d, 1);
  long i = 0;
  for (auto _ : state) {
    s.commit(UM_CV_INTEREST, kRates[i++ & 1]);
    benchmark::DoNotOptimize(s.valuationCase().dPVTotal);
  }
  if (sink.errors != 0) state.SkipWithError("the case was refused");
  state.counters["edits/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["payments"] = s.valuationCase().lPayments;
}

BENCHMARK_CAPTURE(OpenAndEdit, monthly_single_life, MonthlySingle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OpenAndEdit, monthly_joint_10y_guarantee, MonthlyJointGuaranteed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OpenAndEdit, daily_joint_life, DailyJoint)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InterestEdit, monthly_single_life, MonthlySingle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InterestEdit, monthly_joint_10y_guarantee, MonthlyJointGuaranteed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InterestEdit, daily_joint_life, DailyJoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
