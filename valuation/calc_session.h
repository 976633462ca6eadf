// One open commuted value case and the requests a dialog makes on it. Each request
// checks its text, updates the case, runs the dependent steps in their fixed order and
// hands every reply to the sink. No threads: the Calc Manager thread owns one session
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
  CvResult birth(const char *text, bool primary);
  CvResult primaryBirth(const char *text);
  CvResult jointBirth(const char *text);
  CvResult survivorPct(const char *text);
  CvResult valuationDate(const char *text);
  CvResult count(const char *text);
  CvResult interest(const char *text);
  CvResult commence(const char *text);
  CvResult stopDate(const char *text);
  CvResult adjustDate(const char *text);
  CvResult amount(const char *text);
  CvResult adjustAmount(const char *text);
  struct MoneyField {
    double ValuationCase::*value;
    char (ValuationCase::*text)[20];
    ControlId echoId;
    bool benefit;  // which amount steps follow
    const char *blank;
    const char *tooLarge;
  };
  CvResult lumpSum(const char *text, ControlId id, const MoneyField &field);
  CvResult refundAmount(const char *text, ControlId id);
  CvResult benefitAmount(const char *text, ControlId id);
  CvResult refundRate(const char *text);
  CvResult benefitRate(const char *text);
  CvResult accrual(const char *text, bool refund);
  CvResult refundAccrual(const char *text);
  CvResult benefitAccrual(const char *text);
  CvResult adjustYears(const char *text, bool male);
  CvResult table(const char *key, bool male);
  CvResult guaranteePeriod(const char *text);
  CvResult presentValue(const char *text);

  void changeFrequency(std::uint16_t value);
  void changeDuration(std::uint16_t value);
  void changeGuaranteeForm(std::uint16_t value);
  void reloadTable(bool male);
  void keepAdjustWithinStop();
  void fullChain(bool withMonths);
  void amountSteps(bool benefit);
  void reportTables();
  void tail();
  CvResult reject(ControlId id, const char *title, const char *message);
  CvResult rejectWithText(ControlId id, const char *titleFormat, const char *text, const char *message);

  ReplySink &sink_;
  RateSource &rates_;
  NationalSettings national_;
  std::unique_ptr<ValuationCase> case_;
  bool open_ = false;
  bool tableReported_[2] = {false, false};  // a missing male / female table was told
};

}  // namespace orv::valuation
