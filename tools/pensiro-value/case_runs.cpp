/*
 * Runs the tool's work from the command line: one case from SETTING=VALUE arguments, a CSV file
 * with one case per row, or a listing of the settings table. Both case runs follow the same path:
 * a ToolCase takes the settings one by one, finish() closes the entry, then errors and values are
 * read from it. A single case stops at the first unusable argument, while a batch row collects its
 * problems and the run goes on to the next row. Exit status is 0 for success, 1 for errors in a
 * case and 2 for wrong usage or an unreadable file.
 */
#include "case_runs.h"

#include <malloc.h>

#include <iostream>

#include "case_output.h"
#include "cv_start_values.h"
#include "choice_lists.h"
#include "csv.h"
#include "regular_file.h"
#include "setting_table.h"
#include "user_text.h"

namespace pensiro_value {

using Json = nlohmann::ordered_json;

namespace {

std::string errorLine(const EntryError &e) { return e.setting + ": " + e.title + ": " + e.message; }

void printErrors(const ToolCase &tc) {
  for (const auto &e : tc.errors()) std::cerr << "error: " << errorLine(e) << "\n";
}

// A case with a refused setting is not the case asked for: it gets no values.
std::vector<OutputValue> answer(const ToolCase &tc) {
  auto values = caseValues(tc.valuationCase());
  return tc.anyRefused() ? withoutValues(std::move(values)) : values;
}

}  // namespace

// Splits at the first "=", so "a=b=c" gives key "a" and value "b=c", and "a=" gives an empty
// value. On false neither output is touched; runDialog relies on that to tell a missing "=" from
// an unknown name.
bool splitSetting(const std::string &arg, std::string &key, std::string &value) {
  const auto eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  key = arg.substr(0, eq);
  value = arg.substr(eq + 1);
  return true;
}

int runOne(orv::valuation::RateSource &rates, const CaseOptions &options, const std::vector<std::string> &settings,
           bool json) {
  ToolCase tc(rates, options);
  for (const std::string &arg : settings) {
    std::string key, value;
    if (!splitSetting(arg, key, value)) {
      std::cerr << "pensiro-value: expected SETTING=VALUE, got " << quoted(arg) << "\n";
      return 2;
    }
    if (!tc.apply(key, value)) {
      printErrors(tc);
      std::cerr << "pensiro-value: " << tc.usageError() << "\n";
      return 2;
    }
  }
  tc.finish();
  printErrors(tc);
  // Past this point errors may still exist, but none refused a setting: the values are printed and
  // the status is still 1.
  if (tc.anyRefused()) return 1;
  const auto values = answer(tc);
  if (json) {
    std::cout << jsonText(toJson(values)) << "\n";
  } else {
    for (const OutputValue &v : values)
      if (v.text) std::cout << v.name << ": " << *v.text << "\n";
  }
  return tc.errors().empty() ? 0 : 1;
}

int runBatch(orv::valuation::RateSource &rates, const CaseOptions &caseOptions, const std::string &path, bool json) {
  // Every row opens the same start record: make it once.
  const CvDialogData start =
      orv::valuation::cvStartValues(caseOptions.mode, caseOptions.today, caseOptions.dayFirst, caseOptions.national);
  CaseOptions options = caseOptions;
  // The pointer refers to a local, so start must outlive every ToolCase made from options; each
  // one lives for a single pass of the row loop.
  options.start = &start;
  // Row after row opens a case of much the same size: keep the freed arrays in the heap
  // instead of handing them back to the system and faulting them in again for the next row.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  // Blocks under 32 MiB now come from the heap, and free memory at its top goes back to the system
  // only beyond 256 MiB.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  std::string why;
  const int fd = openRegularFile(path, &why);
  if (fd < 0) {
    std::cerr << "pensiro-value: cannot read " << quoted(path) << ": " << why << "\n";
    return 2;
  }
  CsvReader in(fd);
  const auto header = in.next(&why);
  if (!header) {
    std::cerr << "pensiro-value: " << quoted(path) << (why.empty() ? " has no header row" : " line 1: " + why) << "\n";
    return 2;
  }
  // Checked before any row is valued, so a misspelt column stops the run without partial output.
  for (const std::string &name : *header)
    if (findSetting(name) == nullptr) {
      std::cerr << "pensiro-value: " << quoted(path) << ": " << ToolCase::unknownSetting(name) << " in the header\n";
      return 2;
    }
  int status = 0;
  Json all = Json::array();
  bool headerPrinted = false;
  while (auto row = in.next(&why)) {
    if (row->size() == 1 && (*row)[0].empty()) continue;  // blank line
    ToolCase tc(rates, options);
    std::vector<std::string> problems;
    bool usage = false;
    // A short row leaves its remaining settings at their start values; extra cells are reported
    // below.
    for (std::size_t i = 0; i < header->size() && i < row->size(); ++i) {
      if ((*row)[i].empty()) continue;  // an empty cell keeps the start value
      if (!tc.apply((*header)[i], (*row)[i])) {
        problems.push_back(tc.usageError());
        usage = true;
      }
    }
    if (row->size() > header->size()) {
      problems.push_back("more cells than header names");
      usage = true;
    }
    tc.finish();
    for (const auto &e : tc.errors()) problems.push_back(errorLine(e));
    // The worst status wins: rows ending 1, 2, 1 give 2, because 1 is set only over 0.
    if (usage) status = 2;
    else if (!tc.errors().empty() && status == 0) status = 1;
    const auto values = answer(tc);
    if (json) {
      Json j = toJson(values);
      j["errors"] = problems;
      all.push_back(std::move(j));
      continue;
    }
    if (!headerPrinted) {
      std::vector<std::string> names;
      for (const OutputValue &v : values) names.push_back(v.name);
      names.push_back("errors");
      std::cout << csvRecord(names) << "\n";
      headerPrinted = true;
    }
    std::vector<std::string> cells;
    for (const OutputValue &v : values) cells.push_back(v.text.value_or(""));
    std::string joined;
    for (const std::string &p : problems) joined += (joined.empty() ? "" : "; ") + p;
    cells.push_back(joined);
    std::cout << csvRecord(cells) << "\n";
  }
  // The reader returns nothing both at the end and on a fault; only the text in why tells them
  // apart. CSV rows already printed stay, but JSON, written in one piece at the end, is not
  // printed.
  if (!why.empty()) {
    std::cerr << "pensiro-value: " << quoted(path) << " line " << in.line() << ": " << why << "\n";
    return 2;
  }
  if (json) std::cout << jsonText(all) << "\n";
  return status;
}

int listSettings(bool json) {
  Json all = Json::object();
  for (const Setting &s : settingTable()) {
    const bool choice = s.form == ValueForm::Choice;
    const std::vector<std::string> texts = choice ? everyText(s.control) : std::vector<std::string>{};
    if (json) {
      Json j;
      j["meaning"] = s.meaning;
      j["form"] = formText(s.form);
      if (choice) j["values"] = texts;
      all[std::string(s.name)] = std::move(j);
      continue;
    }
    std::cout << s.name << ": " << s.meaning << "; " << formText(s.form) << "\n";
    for (const std::string &t : texts) std::cout << "    " << t << "\n";
  }
  if (json) std::cout << jsonText(all) << "\n";
  return 0;
}

}  // namespace pensiro_value
