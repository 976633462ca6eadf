// One commuted value case: the user's inputs, what the engine derives from them, the
// working arrays of the payment schedule, the results and the display texts. Only the
// Calc Manager writes it; the Print Manager copies it whole (arrays are copied too).
#pragma once
#include <cstdint>
#include <vector>

#include "valuation_enums.h"
#include "valuation_types.h"

namespace orv::valuation {

inline constexpr int kLivesColumnSize = 250;

struct ValuationCase {
  // Header and links
  std::uint16_t usSize = sizeof(ValuationCase);
  std::uint16_t usKind = 1;
  std::uintptr_t hwndDialog = 0;  // every reply goes to it
  std::uintptr_t hwndMain = 0;    // copied at opening, not used by the valuation
  Bool32 fDayFirst = 0;           // date order handed to decodat
  char szMaleTable[12] = "CAN82M";
  char szFemaleTable[12] = "CAN82F";

  // Display texts
  char szPrimaryBirth[40] = "";
  char szJointBirth[40] = "";
  char szValuationDate[20] = "";
  char szSurvivorPct[20] = "";     // trimmed "%-8.4f"
  char szInterestRate[20] = "";    // trimmed "%-18.4f"
  char szCommenceDate[20] = "";
  char szAmount[20] = "";          // money text
  char szAmountOther[20] = "";     // the other basis, as the dialog formatted it
  char szAdjustAmount[20] = "";
  char szAdjustOther[20] = "";
  char szEffectiveRate[40] = "";   // "%s%% effective annual rate"
  char szMaleAdjustYears[20] = "";
  char szFemaleAdjustYears[20] = "";
  char szRefundRate[20] = "";
  char szRefundAmount[20] = "";
  char szRefundAccrual[20] = "";
  char szBenefitAmount[20] = "";
  char szBenefitRate[20] = "";
  char szBenefitAccrual[20] = "";
  char szPresentValue[32] = "";    // money text; 32 like the dialog's field, so any total fits
  char szSolvedAmount[36] = "";    // "%-24.8f"

  // National settings, copied at opening
  char szCurrency[10] = "$";
  char szThousand[6] = ",";
  char szDecimal[6] = ".";
  char szDigits[6] = "2";
  Bool32 fCurrencyFirst = 1;
  Bool32 fCurrencySpace = 0;
  Bool32 fNoLeadingZero = 0;

  // Dates and interest
  PackedDate dateToday = 0;        // reference for age and accrual limits
  PackedDate dateValuation = 0;
  PackedDate dateFirstValued = 0;  // first valued payment when some fall before the valuation date
  double dInterest = 0;            // percent per annum as entered
  double dEffective = 0;           // effective annual percent
  double dV = 1;                   // 1 / (1 + dEffective/100)
  double dVMonth = 1;
  double dVPayment = 1;
  double dVFirst = 1;              // valuation date to the first payment
  Compounding usCompounding = CompAnnually;
  FracMethod usFracMethod = Udd;
  AgeAdjust usMaleAdjust = NoAgeAdjust;
  AgeAdjust usFemaleAdjust = NoAgeAdjust;
  std::uint16_t usMaleAdjustYears = 1;
  std::uint16_t usFemaleAdjustYears = 1;

  // Schedule and working arrays
  std::int32_t lPayments = 0;      // payment 0 falls in the first period
  std::int32_t lGuaranteed = 0;    // never more than lPayments
  std::vector<double> pdDiscount;      // per payment: discount to the valuation date
  std::vector<double> pdPayment;       // per payment: amount
  std::vector<double> pdDeathMonth;    // per month before commencement: chance the primary dies in it
  std::vector<double> pdVMonths;       // per month: discount of m months
  std::vector<double> pdBenefitMonth;  // per month: death benefit for a death in it
  std::vector<double> pdRefund;        // per payment: cash refund still due (lPayments + 1)
  std::int32_t lPaymentSlots = 0;
  std::int32_t lMonths = 0;
  std::int32_t lSurvivalSlots = 0;
  std::vector<double> pdSurvPrimary;   // per payment: P(primary alive | alive at valuation)
  std::vector<double> pdSurvJoint;
  double adMaleLives[kLivesColumnSize] = {};    // element i: l at age i + 1 after adjustment
  double adFemaleLives[kLivesColumnSize] = {};
  std::uint16_t usMaleEnd = 0;     // first age without survivors
  std::uint16_t usFemaleEnd = 0;
  std::uint16_t usPrimaryEnd = 0;
  std::uint16_t usJointEnd = 0;
  // Result of the last column read of each table (RateResult); 0 = loaded.
  std::int32_t lMaleTableResult = 0;
  std::int32_t lFemaleTableResult = 0;

  // Choices of the annuity (16 bits each, as the dialog's list positions)
  AnnuityType usType = SingleLife;
  AmountBasis usAmountBasis = PerPayment;
  JointForm usJointForm = ReducingOnFirstDeath;
  PreBenefit usPreBenefit = PreNone;
  Frequency usFrequency = Monthly;
  GuaranteeForm usGuarantee = NoGuarantee;
  GuaranteeLevel usGuarLevel = GuarFull;
  Sex usPrimarySex = Male;
  Sex usJointSex = Female;
  PackedDate dateCommence = 0;     // start of the first period
  PackedDate dateFirstPayment = 0; // commencement shifted by the timing
  std::int32_t lPerYear = 12;      // 0 for bi-annual
  DurationKind usDuration = ForLife;
  PackedDate dateStop = 0;         // start of the first period after the last payment
  std::int32_t lCount = 0;         // payments of a temporary annuity
  PackedDate dateAdjust = 0;
  Bool32 fReduce = 1;
  PaymentTiming usTiming = End;
  AdjustKind usAdjustKind = NoAdjust;
  AmountBasis usAdjustBasis = PerPayment;
  PackedDate datePrimaryBirth = 0;
  PackedDate dateJointBirth = 0;
  PackedDate dateBenefitAccrual = 0;

  // Ages, in years with fractions
  double dPrimaryAgeToday = 0;
  double dPrimaryAgeVal = 0;
  double dPrimaryAgeStart = 0;
  double dJointAgeToday = 0;
  double dJointAgeVal = 0;
  double dJointAgeStart = 0;
  double dPrimaryReach = 1;        // P(primary alive at commencement)
  double dJointReach = 1;
  double dSurvivorFraction = 0.75;

  // Amounts
  double dAnnualAmount = 0;
  double dAnnualAdjust = 0;
  double dAmountEntered = 0;       // rounded to the money digits
  double dAmountPerPayment = 0;
  double dBenefitAmount = 0;
  double dBenefitMonthFactor = 1;  // (1 + rate/100)^(1/12)
  double dRefundAmount = 0;
  PackedDate dateRefundAccrual = 0;
  double dRefundRate1 = 1;         // 1 + rate/100
  double dRefundGrowth = 1;        // per payment interval
  double dRefundCredit = 0;        // interest credited to a payment within its interval
  std::int32_t lPastPayments = 0;  // scheduled payments before the valuation date
  std::int32_t lAdjustIndex = 0;   // first changed payment, at most lPayments
  double dAdjustEntered = 0;
  double dAdjustPerPayment = 0;

  // Results
  double dPVAnnuity = 0;
  double dPVBenefit = 0;
  double dPVRefund = 0;
  double dPVTotal = 0;
  double dJointGuar = 0;
  double dJointPrimaryOnly = 0;
  double dJointJointOnly = 0;
  double dJointBoth = 0;
  double dJointNeither = 0;
  double dAnnuityFactor = 0;       // dPVAnnuity / dAnnualAmount, 0 for a zero amount
  char szReply[256] = "";          // title NUL message

  bool operator==(const ValuationCase &) const = default;
};

}  // namespace orv::valuation
