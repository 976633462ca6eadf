// The fields of a commuted value case, one row each: what the dialog sends for it, how
// its text is read and checked (limits, error titles and messages, in the order they are
// tried), which list texts a choice offers, and which recomputation follows. The session
// serves every request from this table; tools list it to describe their settings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "calc_result.h"
#include "valuation_case.h"
#include "valuation_types.h"

namespace orv::valuation {

enum class FieldKind : std::uint8_t {
  Date,        // a date text, read with decodat
  Rate,        // a percentage per annum
  Percentage,  // a share in percent
  Money,       // an amount, shown as a money text
  Count,       // a whole number
  TableKey,    // a mortality table's key
  Choice,      // a list choice, sent by its position
  Text,        // kept as the dialog formatted it
};

// The recomputation that follows a stored field, by name (case_chains.h). Each one ends
// with the sums.
enum class Chain : std::uint8_t {
  None,
  Sums,                    // refund, total
  FromAnnuity,             // the annuity's sum, then the sums
  FromDeathBenefit,        // death months, the death benefit, the sums
  FromDeathMonths,         // death months, annuity, death benefit, the sums
  FromDiscounts,           // discounts, then from the death months
  FromInterest,            // interest and first discount, then from the discounts
  FromAmounts,             // amounts per payment and per year, payments, from the annuity
  FromAmountsAndBenefit,   // the same with the death months and the death benefit
  FromPayments,            // payment arrays, discounts, payments, from the annuity
  FromPaymentsAndBenefit,  // the same with the death benefit
  FromSchedule,            // every array and sum
  FromScheduleWithMonths,  // the same, the monthly arrays re-made
  FromFrequency,           // frequency, count, interest and amounts, then from the schedule
};

struct FieldEdit;     // the case being edited (field_edit.h)
struct FieldValue;    // a text as read by the field's kind (field_edit.h)
using FieldStore = CvResult (*)(FieldEdit &, const FieldValue &);
using ChoiceStore = CvResult (*)(FieldEdit &, std::uint16_t value);

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

enum FieldFlags : std::uint8_t {
  kOwnChecks = 1,         // the store reads the raw text itself
  kBeepMonthFirst = 2,    // a short beep before reading, for month-first users
  kEnteredRounding = 4,   // money rounded as the benefit amount (else as printed)
  kWithinCalendar = 8,    // refused when the schedule would leave the calendar
  kHighExcluded = 16,     // `high` itself is refused
  kNoTableReport = 32,    // not a change of the valuation: missing tables are not told again
  kDialogOnly = 64,       // sent by the dialog on its own (the other basis, the amount field
                          // shown for the form), not a setting a user types
};

struct CvField {
  const char *name = "";       // setting name ("commence")
  std::uint32_t request = 0;   // UM_CV_... of a text field; 0 for a list choice
  ControlId control = 0;       // the control errors name (and a choice's id)
  FieldKind kind = FieldKind::Text;
  std::uint16_t length = 20;   // characters the dialog's field holds
  std::uint8_t flags = 0;
  // Checks in order: blank, unreadable, below `low`, above `high`. For a date the limits
  // are years from the date to today (an age; negative in the future).
  double low = -kNoLimit;
  double high = kNoLimit;
  unsigned pivot = 2000;       // dates: the century of two-digit years
  long cap = 100000000L;       // counts: larger numbers read as cap + 1
  const char *title = "";      // printf format; "%s" takes the text as entered
  const char *blankTitle = nullptr;  // null: `title`
  const char *blank = "";
  const char *unreadable = "";
  const char *tooLow = "";
  const char *tooHigh = "";
  // interest and accrual dates: a text equal to the stored one is no edit
  char (ValuationCase::*unchanged)[20] = nullptr;
  Chain chain = Chain::None;
  FieldStore store = nullptr;
  ChoiceStore choose = nullptr;
  // a choice: its list texts, the first standing for `first`
  std::span<const char *const> items = {};
  std::uint16_t first = 0;
};

// Every field, text fields first, then the choices.
std::span<const CvField> cvFields();
// The text field of a request, or null.
const CvField *fieldOfRequest(std::uint32_t request);
// The choice of a control id, or null.
const CvField *choiceOfControl(ControlId id);
// A field by its setting name, or null.
const CvField *fieldNamed(const char *name);

}  // namespace orv::valuation
