// One open commuted value case and the requests a dialog makes on it. Each request is
// served by its row of the field table (cv_fields.h): the text is checked, the case
// updated, the row's recomputation chain run, and every reply handed to the sink. No threads: the Calc Manager thread owns one session
// per open dialog and calls it as its messages arrive.
#pragma once
#include <cstdint>
#include <memory>

#include "calc_result.h"
#include "national_settings.h"
#include "pensiro/calc_messages.h"
#include "rate_source.h"
#include "reply_sink.h"
#include "valuation_case.h"

namespace orv::valuation {

class CalcSession {
 public:
  // `sink` and `rates` must outlive the session.
  CalcSession(ReplySink &sink, RateSource &rates, const NationalSettings &national);

  // UM_CV_OPEN: fills the case from the dialog's record and values it. Replies made
  // while opening reach the dialog only as direct writes and errors.
  void open(const CvDialogData &dialog, std::uintptr_t hwndDialog = 0);
  bool isOpen() const { return open_; }

  // UM_CV_CHOICE: a list choice by control id; ids without a row are ignored.
  CvResult choice(ControlId id, std::uint16_t value);

  // A field commit by its request number (UM_CV_PRIMARY_BIRTH ... UM_CV_PRESENT_VALUE,
  // UM_CV_MALE_TABLE, UM_CV_FEMALE_TABLE, UM_CV_AMOUNT_OTHER, UM_CV_ADJUST_OTHER).
  CvResult commit(std::uint32_t request, const char *text);

  // UC_CV_CLOSE: frees the case; later requests are ignored.
  void close();

  const ValuationCase &valuationCase() const { return *case_; }

 private:
  // Tells the dialog once about a table a life case needs and cannot read.
  void reportTables();

  ReplySink &sink_;
  RateSource &rates_;
  NationalSettings national_;
  std::unique_ptr<ValuationCase> case_;
  bool open_ = false;
  bool tableReported_[2] = {false, false};  // a missing male / female table was told
};

}  // namespace orv::valuation
