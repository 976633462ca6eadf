// The tool's three ways to run: one case from the command line, a batch file of cases,
// and the list of settings. Each returns the exit status.
#pragma once
#include <string>
#include <vector>

#include "rate_source.h"
#include "tool_case.h"

namespace pensiro_value {

// "KEY=VALUE" split at its first "="; false without one or without a key.
bool splitSetting(const std::string &arg, std::string &key, std::string &value);

int runOne(orv::valuation::RateSource &rates, const CaseOptions &options, const std::vector<std::string> &settings,
           bool json);
int runBatch(orv::valuation::RateSource &rates, const CaseOptions &options, const std::string &path, bool json);
int listSettings(bool json);

}  // namespace pensiro_value
