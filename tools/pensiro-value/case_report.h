// --report: the valuation report of one case, as the program prints it, written to a PDF
// file (the PDF queue's page on the paper asked for).
#pragma once
#include <string>
#include <vector>

#include "datafile_rates.h"
#include "tool_case.h"

namespace pensiro_value {

struct ReportOptions {
  std::string path;         // the PDF file to write
  std::string preparedFor;  // the report's "Prepared for:" name
  std::string paper = "Letter";
  bool landscape = false;
};

// Values the case as runOne does (the same lines or JSON on stdout), then writes its
// report. A case with a refused setting gets no report (exit 1); a file that cannot be
// written is exit 1 with the reason.
int runReport(DataFileRates &rates, const CaseOptions &options, const std::vector<std::string> &settings, bool json,
              const ReportOptions &report);

}  // namespace pensiro_value
