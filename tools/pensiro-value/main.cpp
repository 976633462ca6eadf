// pensiro-value: values commuted value cases headless, through the same request API the
// commuted value dialog uses. Exit status: 0 all entries accepted, 1 some entry was
// rejected (or the case could not be valued), 2 usage error.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iostream>

#include "case_report.h"
#include "case_runs.h"
#include "datafile_rates.h"
#include "dialog_run.h"
#include "locale_national.h"
#include "calendar/today.h"
#include "pensirolib.h"
#include "platform/services/clock.h"
#include "tool_case.h"
#include "user_text.h"

namespace {

using pensiro_value::CaseOptions;
using pensiro_value::quoted;

// Builds a default path from the running program's own location, not the working directory,
// through the Linux link /proc/self/exe. For a program at /opt/p/pensiro-value the cut after the
// last slash leaves /opt/p/, and the name PENSIRO.DAT makes it /opt/p/PENSIRO.DAT.
std::string besideExecutable(const std::string &name) {
  char path[PATH_MAX];
  // readlink writes no terminating NUL, so the returned length alone says where the path ends.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // Without the link the bare name is returned, which then resolves against the working directory.
  if (n <= 0) return name;
  std::string dir(path, static_cast<std::size_t>(n));
  return dir.substr(0, dir.find_last_of('/') + 1) + name;
}

// The rule every reader of PENSIRO_TODAY applies, so a date taken here is the one used.
bool validIsoDate(const std::string &s) { return orv::calendar::parseIsoDate(s.c_str()).has_value(); }

}  // namespace

// Works in a fixed order: parse, listing, date, conflicting options, national settings, clock,
// then one run whose return value becomes the exit status. A usage problem found here ends with 2
// before a case is opened.
int main(int argc, char **argv) {
  CLI::App app{"Values a commuted value case: pensiro-value [options] [SETTING=VALUE ...]"};
  std::string dat = besideExecutable("PENSIRO.DAT"), today, batch;
  unsigned mode = 999;
  bool dayFirst = false, monthFirst = false, json = false, listing = false, dialog = false;
  std::vector<std::string> national, settings;
  app.add_option("--dat", dat, "data file with the mortality tables (default: PENSIRO.DAT beside the program)");
  app.add_option("--today", today, "today's date, YYYY-MM-DD");
  app.add_option("--mode", mode, "dialog mode: 999 general, 0 term certain, 1 single life, 2 joint life")
      ->check(CLI::IsMember({999u, 0u, 1u, 2u}));
  auto *df = app.add_flag("--day-first", dayFirst, "read dates day before month");
  auto *mf = app.add_flag("--month-first", monthFirst, "read dates month before day");
  df->excludes(mf);
  app.add_flag("--json", json, "print one JSON object (an array with --batch)");
  // Each --national takes exactly one value, so in "--national iDigits=2 birth=1/15/1959" the
  // second word still counts as a setting. TakeAll keeps the values when the option is repeated.
  app.add_option("--national", national, "money setting KEY=VALUE (sCurrency, iDigits, iLzero, iCurrency, ...)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false);
  app.add_option("--batch", batch, "CSV file: a header row of setting names, one case per row");
  app.add_flag("--settings", listing, "list every setting with the values it takes");
  app.add_flag("--dialog", dialog, "enter the settings into the commuted value dialog itself and print what it shows");
  pensiro_value::ReportOptions report;
  auto *reportOpt = app.add_option("--report", report.path, "write the case's valuation report to this PDF file");
  app.add_option("--prepared-for", report.preparedFor, "the report's \"Prepared for\" name")->needs(reportOpt);
  app.add_option("--paper", report.paper, "the report's paper: A4, Letter (default) or Legal")->needs(reportOpt);
  app.add_flag("--landscape", report.landscape, "the report on landscape paper")->needs(reportOpt);
  app.add_option("settings", settings, "SETTING=VALUE entries, applied in order");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    // CLI11 reports --help as an exception derived from ParseError, so it is caught ahead of that
    // handler, which would turn it into a usage error with status 2.
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    // The message may repeat what was typed: escaped, it cannot move the terminal.
    std::cerr << "pensiro-value: " << pensiro_value::escaped(e.what()) << "\nRun with --help for more information.\n";
    return 2;
  }
  if (listing) return pensiro_value::listSettings(json);
  if (!today.empty()) {
    if (!validIsoDate(today)) {
      std::cerr << "pensiro-value: --today: not a date YYYY-MM-DD: " << quoted(today) << "\n";
      return 2;
    }
    // The final 1 lets the option replace a PENSIRO_TODAY already in the environment.
    setenv("PENSIRO_TODAY", today.c_str(), 1);  // before anything reads the clock
  }
  if (!batch.empty() && !report.path.empty()) {
    std::cerr << "pensiro-value: --report takes one case, not --batch\n";
    return 2;
  }
  if (!batch.empty() && !settings.empty()) {
    std::cerr << "pensiro-value: --batch takes its settings from the file\n";
    return 2;
  }

  CaseOptions options;
  options.mode = mode;
  std::string userProblem;
  const auto user = pensiro_value::readUserNational(&userProblem);
  if (!user) {
    std::cerr << "pensiro-value: " << userProblem << "\n";
    return 2;
  }
  // A flag on the command line wins over the user's own date order. The two flags exclude each
  // other, so the order of these tests decides nothing.
  options.dayFirst = dayFirst ? true : monthFirst ? false : user->dayFirst;
  options.national = user->money;
  // The entries change a copy of the user's money settings, so keys not named here keep the user's
  // values.
  for (const std::string &kv : national) {
    std::string key, value;
    if (!pensiro_value::splitSetting(kv, key, value) || !orv::valuation::setNationalKey(options.national, key, value)) {
      std::cerr << "pensiro-value: --national: expected KEY=VALUE with KEY one of sCurrency, sDecimal, sThousand, "
                   "iDigits, iLzero, iCurrency, got "
                << quoted(kv) << "\n";
      return 2;
    }
  }
  // Must come after the setenv above: the clock made from the environment is how --today reaches
  // the case.
  options.today = platform::clockFromEnvironment()->today();

  if (dialog) {
    if (!batch.empty() || json) {
      std::cerr << "pensiro-value: --dialog values one case and prints lines\n";
      return 2;
    }
    return pensiro_value::runOneInDialog(dat, options, settings);
  }
  pensiro_value::DataFileRates rates(dat);
  // A data file problem does not end the run here. The reason travels in the options, and
  // ToolCase::finish() adds it when the present value is not finite.
  options.sourceProblem = rates.problem();
  if (!report.path.empty()) return pensiro_value::runReport(rates, options, settings, json, report);
  return batch.empty() ? pensiro_value::runOne(rates, options, settings, json)
                       : pensiro_value::runBatch(rates, options, batch, json);
}
