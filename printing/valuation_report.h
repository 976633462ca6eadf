// The one-page valuation report of a commuted value case.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/print/presentation_space.h"
#include "platform/services/clock.h"
#include "valuation/valuation_case.h"

namespace printing {

// The title of a table by key; nullopt when the data file has none.
using TableTitle = std::function<std::optional<std::string>(const char* key)>;

struct ReportInputs {
  std::string preparedFor;
  TableTitle tableTitle;
  platform::DateTime now;      // the footer's date and time
  bool suspectProcessor = false;  // CrippleChip's answer
};

// Fonts 1 (roman bold) and 2 (roman normal) must be bound.
void printValuationReport(platform::print::PresentationSpace& ps, const orv::valuation::ValuationCase& vc,
                          const ReportInputs& in);

// Pieces of the report's texts, for the layout above and its tests.
std::string reportAmountLine(const orv::valuation::ValuationCase& vc);
// The change line, or empty when none is printed; *increases tells the verb.
std::string reportChangeLine(const orv::valuation::ValuationCase& vc, bool* increases);
std::string reportGuaranteeLine(const orv::valuation::ValuationCase& vc);
// The date of payment number n (from 0) with the case's own timing.
std::uint32_t reportPaymentDate(const orv::valuation::ValuationCase& vc, long n);

}  // namespace printing
