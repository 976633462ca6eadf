/*
 * Values one case from its settings, writes the report as a PDF and then prints the case's values
 * as JSON or as name and value lines. Settings are applied in the order given, finish completes
 * the case, and only a case without errors is drawn. Unusable arguments return 2; a refused
 * setting, a failed calculation or a failed write returns 1.
 */
#include "case_report.h"

#include <iostream>

#include "case_output.h"
#include "case_runs.h"
#include "pensirolib.h"
#include "platform/print/pdf_document.h"
#include "platform/services/clock.h"
#include "printing/listing_drawing.h"
#include "user_text.h"

namespace pensiro_value {

namespace {

// The printer dialog's "Prepared for" field takes this many characters.
constexpr std::size_t kPreparedForLimit = 60;

std::size_t characters(const std::string &s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte "é" counts
  // as one character.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Returns the status so that a caller can report and leave in one statement.
int usage(const std::string &message) {
  std::cerr << "pensiro-value: " << message << "\n";
  return 2;
}

}  // namespace

int runReport(DataFileRates &rates, const CaseOptions &options, const std::vector<std::string> &settings, bool json,
              const ReportOptions &report) {
  const auto paper = platform::print::paperByName(report.paper);
  if (!paper) return usage("--paper: expected A4, Letter or Legal, got " + pensiro_value::quoted(report.paper));
  if (characters(report.preparedFor) > kPreparedForLimit)
    return usage("--prepared-for: at most " + std::to_string(kPreparedForLimit) + " characters");
  ToolCase tc(rates, options);
  for (const std::string &arg : settings) {
    std::string key, value;
    if (!splitSetting(arg, key, value)) return usage("expected SETTING=VALUE, got " + pensiro_value::quoted(arg));
    // A false result ends the run as a usage error. Errors recorded while apply returns true do
    // not stop the loop, so they are listed together after finish.
    if (!tc.apply(key, value)) {
      for (const auto &e : tc.errors()) std::cerr << "error: " << e.setting << ": " << e.title << ": " << e.message << "\n";
      return usage(tc.usageError());
    }
  }
  // Has to come after the last setting and before errors() is read, since the check below also
  // covers values that could not be computed.
  tc.finish();
  for (const auto &e : tc.errors()) std::cerr << "error: " << e.setting << ": " << e.title << ": " << e.message << "\n";
  // A refused setting or a value that could not be computed: the report would not be the
  // case asked for, so none is written.
  if (tc.anyRefused() || !tc.errors().empty()) {
    std::cerr << "pensiro-value: no report written\n";
    return 1;
  }

  printing::ReportInputs in;
  in.preparedFor = report.preparedFor;
  in.now = platform::clockFromEnvironment()->now();
  in.suspectProcessor = CrippleChip() != 0;
  // Captures rates by reference, which is enough because the drawing happens within this call.
  in.tableTitle = [&](const char *key) { return rates.tableTitle(key); };
  std::string why;
  const auto pdf = platform::print::drawPdfDocument(
      *paper, report.landscape, "Orvello Printer Listing", in.now,
      [&](platform::print::PresentationSpace &ps) { printing::drawValuationReport(ps, tc.valuationCase(), in); }, &why);
  if (!pdf || !platform::print::writeDocumentFile(report.path, *pdf, &why)) {
    std::cerr << "pensiro-value: --report: " << escaped(why) << "\n";
    return 1;
  }

  // Printed only once the report is on disk, so a failed write leaves stdout empty.
  const auto values = caseValues(tc.valuationCase());
  if (json) {
    std::cout << jsonText(toJson(values)) << "\n";
  } else {
    for (const OutputValue &v : values)
      if (v.text) std::cout << v.name << ": " << *v.text << "\n";
  }
  return 0;
}

}  // namespace pensiro_value
