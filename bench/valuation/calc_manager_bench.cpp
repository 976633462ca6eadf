// One edit through the Calc Manager, as a dialog sees it: the dialog window on this
// thread posts an interest entry, the Calc Manager thread revalues the case and replies,
// and the edit is done when the new present value stands in the dialog's field. The
// program runs headless on the shipped PENSIRO.DAT. Wall time: the work is on two threads.
//
//   calc_manager_bench            (build with -DCMAKE_BUILD_TYPE=Release)
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cv_start_values.h"
#include "valuation_enums.h"
#include "platform/message_queue.h"
#include "shell/testing/case_dialog.h"
#include "shell/testing/headless_program.h"

namespace {

namespace val = orv::valuation;
using shell::Manager;
using shell::testing::CaseDialog;
using shell::testing::HeadlessProgram;

class Folder {
 public:
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-bench-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
    std::filesystem::copy_file(ORVELLO_SHIPPED_DAT, path_ / "PENSIRO.DAT");
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path &path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Until the dialog's present value reads otherwise than `before`.
bool valueChanged(CaseDialog &d, const std::string &before) {
  return platform::MessageQueue::current()->runNestedLoop(
      [&] { return d.controlText(cvid::PresentValue) != before; });
}

void EditRoundTrip(benchmark::State &state, unsigned type) {
  Folder folder;
  HeadlessProgram program(shell::testing::setupIn(folder.path()));
  if (!program.startAndWaitRunning()) {
    state.SkipWithError("the program did not start");
    return;
  }
  auto d = std::make_unique<CaseDialog>(program.manager(Manager::Calc));
  d->open(val::cvStartValues(type, val::makeDate(2024, 1, 15), true, val::NationalSettings{}));
  program.settle(Manager::Calc);
  const char *const rates[] = {"6.25", "7.25"};  // both differ from the start value 7.5
  std::string shown = d->controlText(cvid::PresentValue);
  long i = 0;
  for (auto _ : state) {
    d->commit(UM_CV_INTEREST, rates[i++ & 1]);
    if (!valueChanged(*d, shown)) {
      state.SkipWithError("no new present value");
      break;
    }
    state.PauseTiming();
    shown = d->controlText(cvid::PresentValue);
    d->clearReplies();
    state.ResumeTiming();
  }
  state.counters["edits/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  d->close();
  d.reset();
  program.beginShutdown(0);
  program.finish();
}
BENCHMARK_CAPTURE(EditRoundTrip, term_certain, val::TermCertain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(EditRoundTrip, monthly_single_life, val::SingleLife)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
