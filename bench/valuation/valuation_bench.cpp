// Valuations per second of a monthly term certain case of 600 payments through the
// request API: open the case, then one edit (the interest rate), as a dialog would.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "calc_session.h"
#include "cv_start_values.h"
#include "memory_rate_source.h"

namespace {

using namespace orv::valuation;

class DiscardReplies final : public ReplySink {
 public:
  void error(ControlId, const char *) override {}
  void update(ControlId, CvUpdateValue) override {}
  void fixup() override {}
  void setControlText(ControlId, const char *) override {}
  void selectItem(ControlId, std::uint16_t) override {}
  void beep(unsigned, unsigned) override {}
};

void OpenAndEdit(benchmark::State &state) {
  MemoryRateSource rates;
  std::vector<double> lives;
  for (int age = 1; age <= 110; ++age) lives.push_back(1000.0 * (111 - age));
  rates.addColumn("CAN82M", 1, kSurvivorsColumn, lives);
  rates.addColumn("CAN82F", 1, kSurvivorsColumn, lives);
  const NationalSettings national;
  CvDialogData dialog = cvStartValues(0, makeDate(2000, 1, 1), true, national);
  std::snprintf(dialog.szCount, sizeof dialog.szCount, "600");
  DiscardReplies sink;
  const char *rates_[] = {"6.25", "7.25"};  // both differ from the start value 7.5
  int i = 0;
  double total = 0;
  for (auto _ : state) {
    CalcSession session(sink, rates, national);
    session.open(dialog);
    session.commit(UM_CV_INTEREST, rates_[i++ & 1]);
    total += session.valuationCase().dPVTotal;
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["valuations_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OpenAndEdit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
