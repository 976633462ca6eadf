// A case opened as a dialog would open it, on a small hand-made table pair whose
// survivors fall linearly: l(x) = 1000·(111 − x) for ages 1 to 110, so the end age is 111.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "calc_session.h"
#include "cv_start_values.h"
#include "memory_rate_source.h"
#include "recording_sink.h"

namespace orv::valuation::testing {

inline MemoryRateSource linearTables() {
  MemoryRateSource rates;
  std::vector<double> lives;
  for (int age = 1; age <= 110; ++age) lives.push_back(1000.0 * (111 - age));
  rates.addColumn("CAN82M", 1, kSurvivorsColumn, lives);
  rates.addColumn("CAN82F", 1, kSurvivorsColumn, lives);
  return rates;
}

class CaseTest : public ::testing::Test {
 protected:
  // Opens mode `mode` with today `today`; `edit` may change the dialog's record first.
  template <class Edit>
  void openCase(unsigned mode, PackedDate today, Edit edit) {
    CvDialogData d = cvStartValues(mode, today, true, national);
    edit(d);
    session = std::make_unique<CalcSession>(sink, rates, national);
    session->open(d, 7);
  }
  void openCase(unsigned mode = 0, PackedDate today = makeDate(2000, 1, 1)) {
    openCase(mode, today, [](CvDialogData &) {});
  }
  const ValuationCase &vc() const { return session->valuationCase(); }
  CvResult commit(std::uint32_t request, const char *text) { return session->commit(request, text); }
  CvResult choose(ControlId id, std::uint16_t value) { return session->choice(id, value); }

  NationalSettings national;
  MemoryRateSource rates = linearTables();
  RecordingSink sink;
  std::unique_ptr<CalcSession> session;
};

}  // namespace orv::valuation::testing
