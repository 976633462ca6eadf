// The field table.
#include "cv_fields.h"

#include <cstring>

#include "field_edit.h"
#include "pensiro/calc_messages.h"

namespace orv::valuation {

namespace {

using K = FieldKind;

// Belongs to the primary annuitant's row alone; the joint row spells out its own wording. The
// number in the text repeats that row's `low` of 1, so the two have to be changed together.
constexpr const char *kBirthUnder = "The annuitant has to be at least 1 year old!";
// Repeats the `high` of 120 in the birth row. The limits count years from the date to today, so an
// early birth date is the one that comes out too high.
constexpr const char *kBirthOver = "The annuitant cannot be more than 120 years old!";
// Serves as the unreadable, too low and too high message alike; a blank entry has its own. The
// interest row does not carry kHighExcluded, so 1000 itself is accepted, as "inclusive" says,
// whereas the refund and benefit rates refuse exactly 1000.
constexpr const char *kInterestRange = "The interest rate assumption must be between 0% and 1000% inclusive!";
// Shared by the male and female rows, as are the next two texts. Blank is the first check, so an
// empty field gets this message and not the one about whole numbers.
constexpr const char *kYearsBlank = "The number of years of age adjustment in the table cannot be left blank!";
// The unreadable message of a Count field: text that does not read as a whole number ends here,
// before the limits are looked at.
constexpr const char *kYearsWhole = "The number of years of age adjustment in the table must be a whole number!";
// Repeats the `high` of 99, which is itself allowed, so 100 is the first number refused. Huge
// entries get this message too: they read as the default cap plus 1, which is still above 99.
constexpr const char *kYearsOver = "The number of years of age adjustment in the table cannot be more than 99!";
// Used by both refund rows, so the user meets the same wording whichever of the two controls sent
// the amount.
constexpr const char *kRefundBlank = "The amount of the guarantee cannot be left blank";
// The refund rows set no `high`, which therefore stays at kNoLimit, an infinity. The table thus
// holds no figure for what counts as too large.
constexpr const char *kRefundLarge = "The amount of the guarantee is too large!";
// Used by both death benefit rows, which also share their store and their chain and differ in
// control, request and the kDialogOnly flag.
constexpr const char *kBenefitBlank = "The death benefit amount cannot be left blank";
// As with the refund amounts, the rows that use this text give no `high` of their own.
constexpr const char *kBenefitLarge = "The death benefit amount is too large!";
// Stands for two checks of the guarantee-period row: text that cannot be read and a number below
// the `low` of 1. Both "abc" and "0" therefore produce it.
constexpr const char *kGuarZero = "The guarantee period must be greater than 0!";

// Order matters in this and the following lists, because a choice is sent by its position and the
// first text stands for the row's `first`. storeSurvivorPct selects item 1 of this list to show
// "Single Life", so moving that entry would make the dialog show another type than the one stored.
// The row's span takes its length from the array, so an added text is offered without further
// change.
constexpr const char *kTypes[] = {"Term Certain", "Single Life", "Joint Life"};
// storeSurvivorPct selects item 0 when 100% continues to the survivor, so "Non Reducing" must stay
// in front. The second form is the one for which a share of 0% turns the case into a single life.
constexpr const char *kJointForms[] = {"Non Reducing", "Reducing on Primary's Death", "Reducing on First Death"};
// Both rows that use this list set `first` to Male, so position 0 means the value Male and not
// simply 0.
constexpr const char *kSexes[] = {"Male", "Female"};
// The choice decides which value leads when the schedule moves. For the last two the count is kept
// and the stop date is worked out from it; for "Until Stop Date" the stop date leads and the count
// follows. Only under "For # of years" does storeCount convert the entry: 10 at 12 payments a year
// are stored as 120.
constexpr const char *kDurations[] = {"For Life", "Until Stop Date", "For # of payments", "For # of years"};
// One list for the basis of the benefit and the basis of its change; the two choices are stored
// separately, and each is followed by the amounts chain.
constexpr const char *kBases[] = {"Payment", "Year"};
// Timing moves no payment date, so its row starts the recomputation at the discounts and leaves
// the payment arrays as they are.
constexpr const char *kTimings[] = {"Beginning", "Middle", "End"};
// The last entry is the case the stores recognise by a zero lPerYear: with less than one payment a
// year there is no whole number to multiply by, so years are halved instead, 6 years giving 3
// payments.
constexpr const char *kFrequencies[] = {"Daily",     "Weekly",    "Bi-Weekly",     "Semi-Monthly", "Monthly",
                                        "Bi-Monthly", "Quarterly", "Semi-Annually", "Annually",     "Bi-Annually"};
// Fragments that complete a phrase about the change in the benefit. The direction of a change is
// not among them: it lives in fReduce, which storeAdjustAmount flips for a minus sign.
constexpr const char *kAdjustKinds[] = {"No", "by an amount", "to an amount"};
// The second and third entries give the guarantee period its unit. An entry of 10 is stored as 10
// payments under the second, but as 120 under the third when there are 12 payments a year.
constexpr const char *kGuarantees[] = {"No Guarantee", "Guaranteed for a number of payments",
                                       "Guaranteed for a number of years", "Modified Cash Refund without interest",
                                       "Modified Cash Refund with interest"};
// Only the second text is a printf format: "%s" takes the percentage and "%%" prints the sign, so
// "75" gives "75% of the initial pension is guaranteed". The first must be shown as plain text,
// since printf would read its "% o" as a conversion with no argument to match.
constexpr const char *kGuarLevels[] = {"100% of the initial pension is guaranteed",
                                       "%s%% of the initial pension is guaranteed"};
// Changing this choice recomputes from the death months on, which also covers the annuity and the
// death benefit, but leaves the payments and discounts alone.
constexpr const char *kPreBenefits[] = {"No Benefits will be paid", "Guaranteed Payments, if any, will be made",
                                        "A flat, lump sum, Death Benefit will be paid",
                                        "An amount with interest will be paid"};
// Shared by the male and female rows. The first entry is also what a typed 0 for the years leads
// to, because storeYears then sets NoAgeAdjust.
constexpr const char *kAgeAdjusts[] = {"Without Adjustment", "Set Back", "Set Forward"};
// Three standard ways to estimate survival within a year of age. With a yearly death probability
// of 0.02, survival to mid-year is 1 - 0.5 * 0.02 = 0.99 for the first, the square root of 0.98,
// about 0.98995, for the second, and 0.98 / 0.99, about 0.98990, for the third.
constexpr const char *kFracMethods[] = {"Uniform Distribution of Deaths", "Constant Force of Mortality",
                                        "Balducci's Hypothethis"};
// The same names in the same order as the payment frequencies, but without "Bi-Annually": a
// pension may be paid every two years, while interest is compounded at least once a year.
constexpr const char *kCompoundings[] = {"Daily",      "Weekly",    "Bi-Weekly",     "Semi-Monthly", "Monthly",
                                         "Bi-Monthly", "Quarterly", "Semi-Annually", "Annually"};

// clang-format off
const CvField kFields[] = {
    {.name = "birth", .request = UM_CV_PRIMARY_BIRTH, .control = cvid::PrimaryBirth, .kind = K::Date,
     .flags = kBeepMonthFirst, .low = 1, .high = 120, .pivot = 1900, .title = "INVALID DATE - %s",
     .unreadable = kUnreadableDate, .tooLow = kBirthUnder, .tooHigh = kBirthOver,
     .chain = Chain::FromScheduleWithMonths, .store = storePrimaryBirth},
    {.name = "joint-birth", .request = UM_CV_JOINT_BIRTH, .control = cvid::JointBirth, .kind = K::Date, .low = 1, .high = 120, .pivot = 1900, .title = "INVALID DATE - %s",
     .unreadable = kUnreadableDate, .tooLow = "The joint annuitant has to be at least 1 year old!",
     .tooHigh = "The joint annuitant cannot be more than 120 years old!",
     .chain = Chain::FromSchedule, .store = storeJointBirth},
    {.name = "survivor-pct", .request = UM_CV_SURVIVOR_PCT, .control = cvid::SurvivorPct, .kind = K::Percentage,
     .low = 0, .high = 100, .title = "INVALID VALUE - %s", .blankTitle = "INVALID VALUE - BLANK",
     .blank = "The percentage continuing to the survivor cannot be left blank!",
     .unreadable = "The percentage continuing to the survivor must be a number!",
     .tooLow = "The percentage continuing to the survivor cannot be negative!",
     .tooHigh = "The percentage continuing to the survivor cannot be MORE THAN 100%!",
     .chain = Chain::FromSchedule, .store = storeSurvivorPct},
    {.name = "valuation-date", .request = UM_CV_VALUATION_DATE, .control = cvid::ValuationDate, .kind = K::Date,
     .flags = kWithinCalendar, .title = "INVALID DATE - %s", .unreadable = kUnreadableDate,
     .chain = Chain::FromScheduleWithMonths, .store = storeValuationDate},
    {.name = "count", .request = UM_CV_COUNT, .control = cvid::Count, .kind = K::Count, .low = 1, .cap = 1000000L, .title = "INVALID DURATION",
     .blank = "The number of payments field cannot be left blank",
     .unreadable = "The number of payments field must be a whole number!",
     .tooLow = "The number of payments field must be greater than 0!",
     .chain = Chain::FromSchedule, .store = storeCount},
    {.name = "interest", .request = UM_CV_INTEREST, .control = cvid::Interest, .kind = K::Rate,
     .low = 0, .high = 1000, .title = "INVALID INTEREST RATE",
     .blank = "The interest rate assumption cannot be left blank!", .unreadable = kInterestRange,
     .tooLow = kInterestRange, .tooHigh = kInterestRange, .unchanged = &ValuationCase::szInterestRate,
     .chain = Chain::FromInterest, .store = storeInterest},
    {.name = "commence", .request = UM_CV_COMMENCE, .control = cvid::Commence, .kind = K::Date,
     .flags = kWithinCalendar, .title = "INVALID DATE - %s", .unreadable = kUnreadableDate,
     .chain = Chain::FromScheduleWithMonths, .store = storeCommence},
    {.name = "stop-date", .request = UM_CV_STOP_DATE, .control = cvid::StopDate, .kind = K::Date,
     .flags = kWithinCalendar, .title = "INVALID DATE - %s", .unreadable = kUnreadableDate,
     .chain = Chain::FromSchedule, .store = storeStopDate},
    {.name = "change-date", .request = UM_CV_ADJUST_DATE, .control = cvid::AdjustDate, .kind = K::Date,
     .title = "INVALID DATE - %s", .unreadable = kUnreadableDate,
     .chain = Chain::FromSchedule, .store = storeAdjustDate},
    {.name = "amount", .request = UM_CV_AMOUNT, .control = cvid::Amount, .kind = K::Money,
     .flags = kEnteredRounding, .title = "INVALID AMOUNT", .blank = "The amount of the benefit cannot be left blank",
     .tooHigh = "The amount of the benefit is too large!", .chain = Chain::FromAmounts, .store = storeAmount},
    {.name = "change-amount", .request = UM_CV_ADJUST_AMOUNT, .control = cvid::AdjustAmount, .kind = K::Money,
     .title = "INVALID AMOUNT  -  %s", .blank = "The amount of the adjustment cannot be left blank",
     .tooHigh = "The amount of the adjustment is too large!", .chain = Chain::FromAmounts,
     .store = storeAdjustAmount},
    {.name = "refund-amount-int", .request = UM_CV_REFUND_AMOUNT_INT, .control = cvid::RefundAmountInt,
     .kind = K::Money, .flags = kDialogOnly, .title = "INVALID AMOUNT!!!", .blank = kRefundBlank, .tooHigh = kRefundLarge,
     .chain = Chain::FromAmounts, .store = storeRefundAmount},
    {.name = "refund-amount", .request = UM_CV_REFUND_AMOUNT, .control = cvid::RefundAmount, .kind = K::Money,
     .title = "INVALID AMOUNT!!!", .blank = kRefundBlank, .tooHigh = kRefundLarge,
     .chain = Chain::FromAmounts, .store = storeRefundAmount},
    {.name = "benefit-amount-int", .request = UM_CV_BENEFIT_AMOUNT_INT, .control = cvid::BenefitAmountInt,
     .kind = K::Money, .flags = kDialogOnly, .title = "INVALID AMOUNT!!!", .blank = kBenefitBlank, .tooHigh = kBenefitLarge,
     .chain = Chain::FromAmountsAndBenefit, .store = storeBenefitAmount},
    {.name = "benefit-amount", .request = UM_CV_BENEFIT_AMOUNT, .control = cvid::BenefitAmount, .kind = K::Money,
     .title = "INVALID AMOUNT!!!", .blank = kBenefitBlank, .tooHigh = kBenefitLarge,
     .chain = Chain::FromAmountsAndBenefit, .store = storeBenefitAmount},
    {.name = "refund-rate", .request = UM_CV_REFUND_RATE, .control = cvid::RefundRate, .kind = K::Rate,
     .flags = kHighExcluded, .low = 0, .high = 1000, .title = "INVALID VALUE - %s",
     .blankTitle = "INVALID VALUE - BLANK",
     .blank = "The interest rate for Cash Refund accrual cannot be left blank!",
     .unreadable = "The interest rate for Cash Refund accrual must be a number!",
     .tooLow = "The interest rate for Cash Refund accrual cannot be negative!",
     .tooHigh = "The interest rate for Cash Refund accrual cannot be more than 999.9999%",
     .chain = Chain::FromAnnuity, .store = storeRefundRate},
    {.name = "benefit-rate", .request = UM_CV_BENEFIT_RATE, .control = cvid::BenefitRate, .kind = K::Rate,
     .flags = kHighExcluded, .low = 0, .high = 1000, .title = "INVALID VALUE - %s",
     .blankTitle = "INVALID VALUE - BLANK", .blank = "The death benefit interest rate cannot be left blank!",
     .unreadable = "The death benefit interest rate must be a number!",
     .tooLow = "The death benefit interest rate cannot be negative!",
     .tooHigh = "The death benefit interest rate cannot be more than 999.9999%",
     .chain = Chain::FromFrequency, .store = storeBenefitRate},
    {.name = "refund-accrual", .request = UM_CV_REFUND_ACCRUAL, .control = cvid::RefundAccrual, .kind = K::Date,
     .low = -20, .high = 50, .title = "INVALID DATE - %s", .unreadable = kUnreadableDate,
     .tooLow = "The cash refund accrual date cannot be more than 20 years in the future!",
     .tooHigh = "The cash refund accrual date cannot be more than 50 years in the past!",
     .unchanged = &ValuationCase::szRefundAccrual, .chain = Chain::FromAnnuity, .store = storeRefundAccrual},
    {.name = "benefit-accrual", .request = UM_CV_BENEFIT_ACCRUAL, .control = cvid::BenefitAccrual, .kind = K::Date,
     .low = -20, .high = 50, .title = "INVALID DATE - %s", .unreadable = kUnreadableDate,
     .tooLow = "The death benefit accrual date cannot be more than 20 years in the future!",
     .tooHigh = "The death benefit accrual date cannot be more than 50 years in the past!",
     .unchanged = &ValuationCase::szBenefitAccrual, .chain = Chain::FromDeathBenefit,
     .store = storeBenefitAccrual},
    {.name = "male-years", .request = UM_CV_MALE_ADJ_YEARS, .control = cvid::MaleAdjustYears, .kind = K::Count,
     .low = 0, .high = 99, .title = "INVALID AGE ADJUSTMENT", .blank = kYearsBlank, .unreadable = kYearsWhole,
     .tooHigh = kYearsOver, .chain = Chain::FromSchedule, .store = storeMaleYears},
    {.name = "female-years", .request = UM_CV_FEMALE_ADJ_YEARS, .control = cvid::FemaleAdjustYears,
     .kind = K::Count, .low = 0, .high = 99, .title = "INVALID AGE ADJUSTMENT", .blank = kYearsBlank,
     .unreadable = kYearsWhole, .tooHigh = kYearsOver, .chain = Chain::FromSchedule, .store = storeFemaleYears},
    {.name = "male-table", .request = UM_CV_MALE_TABLE, .control = cvid::MaleTable, .kind = K::TableKey,
     .length = 11, .flags = kOwnChecks, .title = "TABLE NOT AVAILABLE - %s", .chain = Chain::FromSchedule,
     .store = storeMaleTable},
    {.name = "female-table", .request = UM_CV_FEMALE_TABLE, .control = cvid::FemaleTable, .kind = K::TableKey,
     .length = 11, .flags = kOwnChecks, .title = "TABLE NOT AVAILABLE - %s", .chain = Chain::FromSchedule,
     .store = storeFemaleTable},
    {.name = "guarantee-period", .request = UM_CV_GUAR_PERIOD, .control = cvid::GuarPeriod, .kind = K::Count,
     .low = 1, .cap = 1000000L, .title = "INVALID GUARANTEE PERIOD",
     .blank = "The guarantee period cannot be left blank", .unreadable = kGuarZero, .tooLow = kGuarZero,
     .chain = Chain::FromPayments, .store = storeGuaranteePeriod},
    {.name = "present-value", .request = UM_CV_PRESENT_VALUE, .control = cvid::PresentValue, .kind = K::Money,
     .length = 32, .flags = kOwnChecks, .store = storePresentValue},
    {.name = "amount-other", .request = UM_CV_AMOUNT_OTHER, .control = cvid::AmountOther, .kind = K::Text,
     .flags = kOwnChecks | kNoTableReport | kDialogOnly, .store = storeAmountOther},
    {.name = "change-amount-other", .request = UM_CV_ADJUST_OTHER, .control = cvid::AdjustOther, .kind = K::Text,
     .flags = kOwnChecks | kNoTableReport | kDialogOnly, .store = storeAdjustOther},

    {.name = "type", .control = cvid::Type, .kind = K::Choice, .chain = Chain::FromSchedule,
     .choose = chooseType, .items = kTypes},
    {.name = "joint-form", .control = cvid::JointForm, .kind = K::Choice, .chain = Chain::FromAnnuity,
     .choose = chooseJointForm, .items = kJointForms},
    {.name = "sex", .control = cvid::PrimarySex, .kind = K::Choice, .chain = Chain::FromSchedule,
     .choose = choosePrimarySex, .items = kSexes, .first = Male},
    {.name = "joint-sex", .control = cvid::JointSex, .kind = K::Choice, .chain = Chain::FromSchedule,
     .choose = chooseJointSex, .items = kSexes, .first = Male},
    {.name = "duration", .control = cvid::Duration, .kind = K::Choice, .chain = Chain::FromSchedule,
     .choose = chooseDuration, .items = kDurations},
    {.name = "basis", .control = cvid::AmountBasis, .kind = K::Choice, .chain = Chain::FromAmounts,
     .choose = chooseAmountBasis, .items = kBases},
    {.name = "timing", .control = cvid::Timing, .kind = K::Choice, .chain = Chain::FromDiscounts,
     .choose = chooseTiming, .items = kTimings},
    {.name = "frequency", .control = cvid::Frequency, .kind = K::Choice, .chain = Chain::FromSchedule,
     .choose = chooseFrequency, .items = kFrequencies},
    {.name = "change", .control = cvid::AdjustKind, .kind = K::Choice, .chain = Chain::FromAmounts,
     .choose = chooseAdjustKind, .items = kAdjustKinds},
    {.name = "change-basis", .control = cvid::AdjustBasis, .kind = K::Choice, .chain = Chain::FromAmounts,
     .choose = chooseAdjustBasis, .items = kBases},
    {.name = "guarantee", .control = cvid::Guarantee, .kind = K::Choice, .chain = Chain::FromPaymentsAndBenefit,
     .choose = chooseGuarantee, .items = kGuarantees},
    {.name = "guarantee-level", .control = cvid::GuarLevel, .kind = K::Choice, .chain = Chain::FromAnnuity,
     .choose = chooseGuarLevel, .items = kGuarLevels},
    {.name = "pre-benefit", .control = cvid::PreBenefit, .kind = K::Choice, .chain = Chain::FromDeathMonths,
     .choose = choosePreBenefit, .items = kPreBenefits},
    {.name = "male-adjust", .control = cvid::MaleAdjust, .kind = K::Choice, .chain = Chain::FromSchedule,
     .choose = chooseMaleAdjust, .items = kAgeAdjusts},
    {.name = "female-adjust", .control = cvid::FemaleAdjust, .kind = K::Choice, .chain = Chain::FromSchedule,
     .choose = chooseFemaleAdjust, .items = kAgeAdjusts},
    {.name = "interpolation", .control = cvid::FracMethod, .kind = K::Choice, .chain = Chain::FromDeathMonths,
     .choose = chooseFracMethod, .items = kFracMethods},
    {.name = "compounding", .control = cvid::Compounding, .kind = K::Choice, .chain = Chain::FromInterest,
     .choose = chooseCompounding, .items = kCompoundings},
};
// clang-format on

}  // namespace

// The span views the static table itself, so it and the row pointers returned by the lookups below
// stay valid while the program runs, and nobody has to free them.
std::span<const CvField> cvFields() { return kFields; }

// Choices carry request 0, so without the first test a request of 0 would return the "type" row,
// the first choice in the table. An unknown request falls through to null, which the caller has to
// check.
const CvField *fieldOfRequest(std::uint32_t request) {
  if (request == 0) return nullptr;
  for (const CvField &f : kFields)
    if (f.request == request) return &f;
  return nullptr;
}

// The kind is tested as well as the id because text rows name a control too; the id of a text
// field therefore gives null here instead of a row whose `choose` is null.
const CvField *choiceOfControl(ControlId id) {
  for (const CvField &f : kFields)
    if (f.kind == FieldKind::Choice && f.control == id) return &f;
  return nullptr;
}

// The whole name has to match, including case: "change" finds the choice even though "change-date"
// and "change-amount" come earlier. Null is caught first because strcmp must not be given it, and
// an empty name matches nothing, since every row has a name.
const CvField *fieldNamed(const char *name) {
  if (name == nullptr) return nullptr;
  for (const CvField &f : kFields)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

}  // namespace orv::valuation
