// pensiro-value --dialog: the same settings applied by driving the commuted value dialog
// itself, headless, against the program's own threads (Packet and Calc Manager): each entry
// typed into its field and left with Tab, each choice picked from its list. What is printed
// is what the dialog's controls then show.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tool_case.h"

namespace pensiro_value {

struct DialogLine {
  std::string name, text;
};

struct DialogResult {
  int status = 0;                  // as runOne: 0, 1 refused, 2 usage error
  std::vector<DialogLine> lines;   // present_value, effective_rate, ... as the dialog shows them
  std::vector<std::string> errors; // "SETTING: TITLE: MESSAGE"
  std::string usage;               // the usage error, if any
};

// Values one case through the dialog with the tables of `dat`.
DialogResult runDialog(const std::filesystem::path& dat, const CaseOptions& options,
                       const std::vector<std::string>& settings);

// The command line's form: lines on stdout, errors on stderr; the exit status.
int runOneInDialog(const std::filesystem::path& dat, const CaseOptions& options,
                   const std::vector<std::string>& settings);

}  // namespace pensiro_value
