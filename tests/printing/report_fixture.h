// Cases opened as the commuted value dialog opens them (on a small table pair whose
// survivors fall linearly, l(x) = 1000·(111 − x)), and reports drawn from them on a
// recording surface, so tests read every text with its position, face and size.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/print/presentation_space.h"
#include "platform/print/recording_sink.h"
#include "printing/print_fonts.h"
#include "printing/valuation_report.h"
#include "valuation/calc_session.h"
#include "valuation/cv_start_values.h"
#include "valuation/memory_rate_source.h"

namespace printing::testing {

using namespace orv::valuation;
using platform::print::DrawCall;
using platform::print::PageSize;

// Gives report tests a calculation session without dialogs and a way to capture the page it
// prints. ReportTest opens a case from the start values, changes it through commit() and choose(),
// and draw() prints it on a recording surface whose calls come back as a Report. The session talks
// to this sink, which keeps error replies for failure messages and ignores the other notices.
// Calling open() is required first, because the other helpers use the session it creates.
class QuietSink final : public ReplySink {
 public:
  void error(ControlId, const char* reply) override { errors.emplace_back(reply); }
  void update(ControlId, CvUpdateValue) override {}
  void fixup() override {}
  void setControlText(ControlId, const char*) override {}
  void selectItem(ControlId, std::uint16_t) override {}
  void beep(unsigned, unsigned) override {}
  std::vector<std::string> errors;
};

// Both tables get the same column, starting at age 1: 110,000 survivors at age 1, falling by 1,000
// a year to 1,000 at age 110.
inline MemoryRateSource linearTables() {
  MemoryRateSource rates;
  std::vector<double> lives;
  for (int age = 1; age <= 110; ++age) lives.push_back(1000.0 * (111 - age));
  rates.addColumn("CAN82M", 1, kSurvivorsColumn, lives);
  rates.addColumn("CAN82F", 1, kSurvivorsColumn, lives);
  return rates;
}

// In twips, 1440 to the inch: 12240 is 8.5 inches and 15840 is 11. Landscape swaps the two.
inline constexpr PageSize kLetter{12240, 15840};
inline constexpr PageSize kLetterLandscape{15840, 12240};

struct Report {
  std::vector<DrawCall> calls;
  // The call that draws exactly `text`; fails the test when there is none.
  const DrawCall& at(const std::string& text) const {
    // The first match wins when a text is drawn twice. The reference points into calls, so it must
    // not outlive the Report.
    for (const DrawCall& c : calls)
      if (c.text == text) return c;
    ADD_FAILURE() << "no text \"" << text << "\"";
    // Static, so the returned reference stays valid and the test can go on after the recorded
    // failure.
    static const DrawCall none;
    return none;
  }
  bool has(const std::string& text) const {
    for (const DrawCall& c : calls)
      if (c.text == text) return true;
    return false;
  }
  bool hasPrefix(const std::string& prefix) const {
    for (const DrawCall& c : calls)
      if (c.text.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

class ReportTest : public ::testing::Test {
 protected:
  // Replaces any earlier session, so one test can go through several cases in turn.
  void open(unsigned mode, PackedDate today = makeDate(2000, 1, 1)) {
    CvDialogData d = cvStartValues(mode, today, true, national);
    session = std::make_unique<CalcSession>(sink, rates, national);
    session->open(d, 7);
  }
  void commit(std::uint32_t request, const char* text) {
    // A rejected entry fails the test with the last error the sink received.
    const CvResult r = session->commit(request, text);
    ASSERT_NE(r, CvResult::Rejected) << std::hex << request << " " << text << ": "
                                    << (sink.errors.empty() ? "" : sink.errors.back());
  }
  void choose(ControlId id, std::uint16_t value) { session->choice(id, value); }
  const ValuationCase& vc() const { return session->valuationCase(); }

  Report draw(const ValuationCase& c, const std::string& preparedFor = "", PageSize page = kLetter) {
    platform::print::RecordingSink rec;
    platform::print::PresentationSpace ps(rec, page);
    const auto fonts = ps.queryFonts();
    const FontChoice choice = ChoosePrintFonts(fonts.data(), fonts.size());
    // Binds the fonts under the ids the report draws with: 1 for roman bold, 2 for roman normal.
    bindPrintFonts(ps, fonts, {{1, choice.romanBold, true}, {2, choice.romanNormal, false}});
    ReportInputs in;
    in.preparedFor = preparedFor;
    // A fixed time, so the drawn texts are the same on each run.
    in.now = platform::DateTime{2026, 12, 19, 0, 5, 0, 0, 6};
    in.tableTitle = [](const char* key) -> std::optional<std::string> {
      if (std::string(key) == "CAN82M") return std::string("Canadian 1982 Male Mortality");
      if (std::string(key) == "CAN82F") return std::string("Canadian 1982 Female Mortality");
      return std::nullopt;
    };
    printValuationReport(ps, c, in);
    EXPECT_EQ(rec.pages, 1) << "the report is one page";
    return Report{rec.calls};
  }

  NationalSettings national;
  MemoryRateSource rates = linearTables();
  QuietSink sink;
  // Declared last and so destroyed first, before the sink and rates it was given.
  std::unique_ptr<CalcSession> session;
};

}  // namespace printing::testing
