// pensiro-value: values commuted value cases headless, through the same request API the
// commuted value dialog uses. Exit status: 0 all entries accepted, 1 some entry was
// rejected (or the case could not be valued), 2 usage error.
#include <CLI/CLI.hpp>
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>

#include "case_output.h"
#include "csv.h"
#include "datafile_rates.h"
#include "locale_national.h"
#include "pensirolib.h"
#include "tool_case.h"

namespace {

using pensiro_value::CaseOptions;
using pensiro_value::ToolCase;

std::string besideExecutable(const std::string &name) {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return name;
  std::string dir(path, static_cast<std::size_t>(n));
  return dir.substr(0, dir.find_last_of('/') + 1) + name;
}

bool splitSetting(const std::string &arg, std::string &key, std::string &value) {
  const auto eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  key = arg.substr(0, eq);
  value = arg.substr(eq + 1);
  return true;
}

void printErrors(const ToolCase &tc) {
  for (const auto &e : tc.errors()) std::cerr << "error: " << e.setting << ": " << e.title << ": " << e.message << "\n";
}

int runOne(orv::valuation::RateSource &rates, const CaseOptions &options, const std::vector<std::string> &settings,
           bool json) {
  ToolCase tc(rates, options);
  for (const std::string &arg : settings) {
    std::string key, value;
    if (!splitSetting(arg, key, value)) {
      std::cerr << "pensiro-value: expected SETTING=VALUE, got \"" << arg << "\"\n";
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
  if (json) {
    std::cout << pensiro_value::caseJson(tc.valuationCase()).dump(2) << "\n";
  } else {
    for (const auto &[name, value] : pensiro_value::caseOutput(tc.valuationCase()))
      std::cout << name << ": " << value << "\n";
  }
  return tc.errors().empty() ? 0 : 1;
}

int runBatch(orv::valuation::RateSource &rates, const CaseOptions &options, const std::string &path, bool json) {
  // Row after row opens a case of much the same size: keep the freed arrays in the heap
  // instead of handing them back to the system and faulting them in again for the next row.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  std::ifstream in(path);
  if (!in) {
    std::cerr << "pensiro-value: cannot read " << path << "\n";
    return 2;
  }
  std::string csvError;
  const auto header = pensiro_value::readCsvRecord(in, &csvError);
  if (!header) {
    std::cerr << "pensiro-value: " << path << " has no header row\n";
    return 2;
  }
  const auto &known = ToolCase::settingNames();
  for (const std::string &name : *header)
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      std::cerr << "pensiro-value: " << path << ": unknown setting \"" << name << "\" in the header\n";
      return 2;
    }
  int status = 0;
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  bool headerPrinted = false;
  long line = 1;
  while (auto row = pensiro_value::readCsvRecord(in, &csvError)) {
    ++line;
    if (!csvError.empty()) {
      std::cerr << "pensiro-value: " << path << " row " << line << ": " << csvError << "\n";
      return 2;
    }
    if (row->size() == 1 && (*row)[0].empty()) continue;  // blank line
    ToolCase tc(rates, options);
    std::vector<std::string> problems;
    bool usage = false;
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
    for (const auto &e : tc.errors()) problems.push_back(e.setting + ": " + e.title + ": " + e.message);
    if (usage) status = 2;
    else if (!tc.errors().empty() && status == 0) status = 1;
    std::string joined;
    for (const std::string &p : problems) joined += (joined.empty() ? "" : "; ") + p;
    if (json) {
      auto j = pensiro_value::caseJson(tc.valuationCase());
      j["errors"] = problems;
      all.push_back(std::move(j));
      continue;
    }
    const auto output = pensiro_value::caseOutput(tc.valuationCase());
    if (!headerPrinted) {
      std::vector<std::string> names;
      for (const auto &[name, value] : output) names.push_back(name);
      names.push_back("errors");
      std::cout << pensiro_value::csvRecord(names) << "\n";
      headerPrinted = true;
    }
    std::vector<std::string> cells;
    for (const auto &[name, value] : output) cells.push_back(value);
    cells.push_back(joined);
    std::cout << pensiro_value::csvRecord(cells) << "\n";
  }
  if (json) std::cout << all.dump(2) << "\n";
  return status;
}

bool validIsoDate(const std::string &s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (s[i] < '0' || s[i] > '9') return false;
  const int y = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(5, 2)), d = std::stoi(s.substr(8, 2));
  return isdat(static_cast<unsigned short>(d), static_cast<unsigned short>(m), static_cast<unsigned short>(y)) != 0;
}

}  // namespace

int main(int argc, char **argv) {
  CLI::App app{"Values a commuted value case: pensiro-value [options] [SETTING=VALUE ...]"};
  std::string dat = besideExecutable("PENSIRO.DAT"), today, batch;
  unsigned mode = 999;
  bool dayFirst = false, monthFirst = false, json = false;
  std::vector<std::string> national, settings;
  app.add_option("--dat", dat, "data file with the mortality tables (default: PENSIRO.DAT beside the program)");
  app.add_option("--today", today, "today's date, YYYY-MM-DD");
  app.add_option("--mode", mode, "dialog mode: 999 general, 0 term certain, 1 single life, 2 joint life")
      ->check(CLI::IsMember({999u, 0u, 1u, 2u}));
  auto *df = app.add_flag("--day-first", dayFirst, "read dates day before month");
  auto *mf = app.add_flag("--month-first", monthFirst, "read dates month before day");
  df->excludes(mf);
  app.add_flag("--json", json, "print one JSON object (an array with --batch)");
  app.add_option("--national", national, "money setting KEY=VALUE (sCurrency, iDigits, iLzero, iCurrency, ...)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false);
  app.add_option("--batch", batch, "CSV file: a header row of setting names, one case per row");
  app.add_option("settings", settings, "SETTING=VALUE entries, applied in order");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    app.exit(e);
    return 2;
  }
  if (!today.empty()) {
    if (!validIsoDate(today)) {
      std::cerr << "pensiro-value: --today: not a date YYYY-MM-DD: " << today << "\n";
      return 2;
    }
    setenv("PENSIRO_TODAY", today.c_str(), 1);  // before anything reads the clock
  }
  if (!batch.empty() && !settings.empty()) {
    std::cerr << "pensiro-value: --batch takes its settings from the file\n";
    return 2;
  }

  CaseOptions options;
  options.mode = mode;
  options.dayFirst = dayFirst ? true : monthFirst ? false : pensiro_value::localeDayFirst();
  options.national = pensiro_value::nationalFromLocale();
  for (const std::string &kv : national) {
    std::string key, value;
    if (!splitSetting(kv, key, value) || !orv::valuation::setNationalKey(options.national, key, value)) {
      std::cerr << "pensiro-value: --national: expected KEY=VALUE with KEY one of sCurrency, sDecimal, sThousand, "
                   "iDigits, iLzero, iCurrency, got \""
                << kv << "\"\n";
      return 2;
    }
  }
  options.today = static_cast<orv::valuation::PackedDate>(hexday(0));

  pensiro_value::DataFileRates rates(dat);
  options.sourceProblem = rates.problem();
  return batch.empty() ? runOne(rates, options, settings, json) : runBatch(rates, options, batch, json);
}
