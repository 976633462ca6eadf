// Inside the session: the case while one request is served, the reading of a field's
// text by its row, and the stores of every field (commit_*.cpp, session_choices.cpp).
#pragma once
#include <cstdint>

#include "cv_fields.h"
#include "rate_source.h"
#include "reply_sink.h"
#include "valuation_case.h"

namespace orv::valuation {

inline constexpr const char *kUnreadableDate = "Unable to understand input value\nTry hitting F1 if you need help.";

struct FieldEdit {
  ValuationCase &c;
  ReplySink &out;
  RateSource &rates;
  bool (&tableReported)[2];  // a missing male / female table was told

  // The error reply: title (printf format, "%s" the text as entered), NUL, message.
  CvResult reject(ControlId id, const char *title, const char *entered, const char *message);
  // Loads the male or female table again (told again if it is missing).
  void reloadTable(bool male);
  // The change date never lies after the stop date of a temporary annuity.
  void keepAdjustWithinStop();
  void sendStop();
  void sendAdjust();
  void sendCount(long n);
};

struct FieldValue {
  const char *text = "";   // as entered
  PackedDate date = 0;     // Date
  double number = 0;       // Rate, Percentage; Money rounded
  long whole = 0;          // Count
  char standard[40] = "";  // a date's standard text, a money text
};

// A text commit by its row: the checks, the store, then the row's chain.
CvResult commitField(const CvField &f, FieldEdit &e, const char *text);
// A choice by its row: the range, the store, then the row's chain.
CvResult chooseField(const CvField &f, FieldEdit &e, std::uint16_t value);

// Years of a count of payments.
double yearsOf(const ValuationCase &c, long payments);

// The stores, by field.
CvResult storePrimaryBirth(FieldEdit &, const FieldValue &);
CvResult storeJointBirth(FieldEdit &, const FieldValue &);
CvResult storeSurvivorPct(FieldEdit &, const FieldValue &);
CvResult storeInterest(FieldEdit &, const FieldValue &);
CvResult storeAmount(FieldEdit &, const FieldValue &);
CvResult storeAdjustAmount(FieldEdit &, const FieldValue &);
CvResult storeRefundAmount(FieldEdit &, const FieldValue &);
CvResult storeBenefitAmount(FieldEdit &, const FieldValue &);
CvResult storeRefundRate(FieldEdit &, const FieldValue &);
CvResult storeBenefitRate(FieldEdit &, const FieldValue &);
CvResult storeRefundAccrual(FieldEdit &, const FieldValue &);
CvResult storeBenefitAccrual(FieldEdit &, const FieldValue &);
CvResult storeMaleYears(FieldEdit &, const FieldValue &);
CvResult storeFemaleYears(FieldEdit &, const FieldValue &);
CvResult storeMaleTable(FieldEdit &, const FieldValue &);
CvResult storeFemaleTable(FieldEdit &, const FieldValue &);
CvResult storeGuaranteePeriod(FieldEdit &, const FieldValue &);
CvResult storeAmountOther(FieldEdit &, const FieldValue &);
CvResult storeAdjustOther(FieldEdit &, const FieldValue &);
CvResult storePresentValue(FieldEdit &, const FieldValue &);
// commit_schedule.cpp
CvResult storeValuationDate(FieldEdit &, const FieldValue &);
CvResult storeCount(FieldEdit &, const FieldValue &);
CvResult storeCommence(FieldEdit &, const FieldValue &);
CvResult storeStopDate(FieldEdit &, const FieldValue &);
CvResult storeAdjustDate(FieldEdit &, const FieldValue &);

// session_choices.cpp
CvResult chooseType(FieldEdit &, std::uint16_t);
CvResult chooseJointForm(FieldEdit &, std::uint16_t);
CvResult choosePrimarySex(FieldEdit &, std::uint16_t);
CvResult chooseJointSex(FieldEdit &, std::uint16_t);
CvResult chooseDuration(FieldEdit &, std::uint16_t);
CvResult chooseAmountBasis(FieldEdit &, std::uint16_t);
CvResult chooseAdjustKind(FieldEdit &, std::uint16_t);
CvResult chooseAdjustBasis(FieldEdit &, std::uint16_t);
CvResult chooseTiming(FieldEdit &, std::uint16_t);
CvResult chooseFrequency(FieldEdit &, std::uint16_t);
CvResult chooseGuarantee(FieldEdit &, std::uint16_t);
CvResult chooseGuarLevel(FieldEdit &, std::uint16_t);
CvResult choosePreBenefit(FieldEdit &, std::uint16_t);
CvResult chooseMaleAdjust(FieldEdit &, std::uint16_t);
CvResult chooseFemaleAdjust(FieldEdit &, std::uint16_t);
CvResult chooseFracMethod(FieldEdit &, std::uint16_t);
CvResult chooseCompounding(FieldEdit &, std::uint16_t);

}  // namespace orv::valuation
