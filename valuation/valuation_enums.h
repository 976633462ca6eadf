// The choices of a valuation case. Each value is the position of the choice in the
// commuted value dialog's full list.
#pragma once
#include <cstdint>

namespace orv::valuation {

enum AnnuityType : std::uint16_t { TermCertain = 0, SingleLife = 1, JointLife = 2 };

enum JointForm : std::uint16_t {
  NonReducing = 0,          // full payment to the last survivor
  ReducingOnPrimary = 1,    // the survivor's share after the primary's death
  ReducingOnFirstDeath = 2, // the survivor's share after either death
};

enum Sex : std::uint16_t { Male = 1, Female = 2 };  // list position + 1; anything but Male uses the female table

enum Frequency : std::uint16_t {
  Daily = 0,        // 365 payments per year
  Weekly = 1,       // 52
  BiWeekly = 2,     // 26
  SemiMonthly = 3,  // 24
  Monthly = 4,      // 12
  BiMonthly = 5,    // 6
  Quarterly = 6,    // 4
  SemiAnnually = 7, // 2
  Annually = 8,     // 1
  BiAnnually = 9,   // one payment every two years: lPerYear 0
};
inline constexpr int kFrequencyCount = 10;

// Interest compounding: m times a year, or 8 for a rate that is already effective.
enum Compounding : std::uint16_t {
  CompDaily = 0, CompWeekly = 1, CompBiWeekly = 2, CompSemiMonthly = 3, CompMonthly = 4,
  CompBiMonthly = 5, CompQuarterly = 6, CompSemiAnnually = 7, CompAnnually = 8,
};

enum PaymentTiming : std::uint16_t {
  Beginning = 0,  // "Beginning" / "Advance": tau = 0
  Middle = 1,     // tau = 1/2
  End = 2,        // "End" / "Arrears": tau = 1
};

enum DurationKind : std::uint16_t {
  ForLife = 0, UntilStopDate = 1, ForPayments = 2, ForYears = 3,
};

enum AmountBasis : std::uint16_t { PerPayment = 0, PerYear = 1 };

enum AdjustKind : std::uint16_t {
  NoAdjust = 0,
  ByAmount = 1,   // each payment from dateAdjust on changes by the amount
  ToAmount = 2,   // each payment from dateAdjust on becomes the amount
};

enum GuaranteeForm : std::uint16_t {
  NoGuarantee = 0, GuarPayments = 1, GuarYears = 2, CashRefund = 3, CashRefundInterest = 4,
};

enum GuaranteeLevel : std::uint16_t { GuarFull = 0, GuarSurvivorShare = 1 };

enum PreBenefit : std::uint16_t {
  PreNone = 0, PreContinue = 1, PreLumpSum = 2, PreWithInterest = 3,
};

enum AgeAdjust : std::uint16_t { NoAgeAdjust = 0, SetBack = 1, SetForward = 2 };

enum FracMethod : std::uint16_t {
  Udd = 0,            // l(x+f) = (1-f)·A + f·B
  ConstantForce = 1,  // l(x+f) = A·(B/A)^f
  Balducci = 2,       // l(x+f) = A·B / (f·A + (1-f)·B)
};

}  // namespace orv::valuation
