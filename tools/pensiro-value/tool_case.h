// One case valued headless: opened with the dialog's start values, then each setting
// applied as the commuted value dialog would report it to the engine.
#pragma once
#include <string>
#include <vector>

#include "calc_session.h"
#include "pensiro/calc_messages.h"
#include "setting_table.h"

namespace pensiro_value {

struct CaseOptions {
  unsigned mode = 999;
  bool dayFirst = false;
  orv::valuation::NationalSettings national;
  orv::valuation::PackedDate today = 0;
  std::string sourceProblem;  // why no table can be read, if so
  // The dialog's record as the mode opens, made once for many cases (a batch); null: each
  // case makes its own from the fields above.
  const CvDialogData *start = nullptr;
};

struct EntryError {
  std::string setting, title, message;
};

class ToolCase final : private orv::valuation::ReplySink {
 public:
  ToolCase(orv::valuation::RateSource &rates, const CaseOptions &options);

  // Applies SETTING=VALUE. False for a usage error (unknown setting or list text, text
  // too long for its field); usageError() says which, user text quoted.
  bool apply(const std::string &setting, const std::string &value);
  // After the last setting: explains a present value that could not be computed.
  void finish();

  const orv::valuation::ValuationCase &valuationCase() const { return session_.valuationCase(); }
  const std::vector<EntryError> &errors() const { return errors_; }
  const std::string &usageError() const { return usage_; }
  // Some setting was refused, by the engine or as a usage error: the values are not the
  // case the settings describe.
  bool anyRefused() const { return refused_; }

  // A usage error for an unknown setting name, with the nearest known names.
  static std::string unknownSetting(const std::string &name);

 private:
  void error(orv::valuation::ControlId id, const char *reply) override;
  void update(orv::valuation::ControlId, orv::valuation::CvUpdateValue) override {}
  void fixup() override {}
  void setControlText(orv::valuation::ControlId, const char *) override {}
  void selectItem(orv::valuation::ControlId id, std::uint16_t index) override;
  void beep(unsigned, unsigned) override {}

  bool usage(std::string message);
  bool applyChoice(const Setting &setting, const std::string &value);
  void choose(orv::valuation::ControlId id, std::uint16_t value, bool onlyWhenChanged);
  void commit(std::uint32_t request, const std::string &text);
  void followSelections();

  CaseOptions options_;
  orv::valuation::CalcSession session_;
  std::string current_ = "open";
  std::string currentValue_;
  std::vector<EntryError> errors_;
  std::vector<EntryError> openErrors_;  // told at opening; they matter only if the value is missing
  std::vector<std::pair<orv::valuation::ControlId, std::uint16_t>> selections_;
  std::string usage_;
  bool opening_ = true;
  bool refused_ = false;
};

}  // namespace pensiro_value
