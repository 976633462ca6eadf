// Calc Manager: request numbers a commuted value dialog sends, the reply codes it gets
// back, the dialog's control ids both sides name, and the dialog record the Calc
// Manager reads when a case opens.
#pragma once
#include <cstdint>

// Requests from a commuted value dialog; mp1 is always the dialog's window.
inline constexpr std::uint32_t UM_CV_CHOICE = 0x1111;            // mp2: id low, value high
inline constexpr std::uint32_t UM_CV_PRIMARY_BIRTH = 0x1112;     // mp2: text
inline constexpr std::uint32_t UM_CV_JOINT_BIRTH = 0x1113;
inline constexpr std::uint32_t UM_CV_SURVIVOR_PCT = 0x1114;
inline constexpr std::uint32_t UM_CV_VALUATION_DATE = 0x1115;
inline constexpr std::uint32_t UM_CV_COUNT = 0x111B;
inline constexpr std::uint32_t UM_CV_INTEREST = 0x111C;
inline constexpr std::uint32_t UM_CV_COMMENCE = 0x111E;
inline constexpr std::uint32_t UM_CV_STOP_DATE = 0x111F;
inline constexpr std::uint32_t UM_CV_ADJUST_DATE = 0x1120;
inline constexpr std::uint32_t UM_CV_OPEN = 0x1121;              // mp2: CvDialogData*
inline constexpr std::uint32_t UM_CV_AMOUNT = 0x1122;
inline constexpr std::uint32_t UM_CV_MALE_TABLE = 0x112E;        // mp2: table key text
inline constexpr std::uint32_t UM_CV_FEMALE_TABLE = 0x112F;
inline constexpr std::uint32_t UM_CV_MALE_ADJ_YEARS = 0x1130;
inline constexpr std::uint32_t UM_CV_FEMALE_ADJ_YEARS = 0x1131;
inline constexpr std::uint32_t UM_CV_ADJUST_AMOUNT = 0x1132;
inline constexpr std::uint32_t UM_CV_GUAR_PERIOD = 0x1133;
inline constexpr std::uint32_t UM_CV_PRINT = 0x1134;             // mp2: 0
inline constexpr std::uint32_t UM_CV_FIXUP = 0x1135;             // reply to the dialog, no parameters
inline constexpr std::uint32_t UM_CV_REFUND_AMOUNT_INT = 0x1138;
inline constexpr std::uint32_t UM_CV_REFUND_AMOUNT = 0x1139;
inline constexpr std::uint32_t UM_CV_BENEFIT_AMOUNT_INT = 0x113A;
inline constexpr std::uint32_t UM_CV_BENEFIT_AMOUNT = 0x113B;
inline constexpr std::uint32_t UM_CV_REFUND_RATE = 0x113C;
inline constexpr std::uint32_t UM_CV_BENEFIT_RATE = 0x113D;
inline constexpr std::uint32_t UM_CV_REFUND_ACCRUAL = 0x113E;
inline constexpr std::uint32_t UM_CV_BENEFIT_ACCRUAL = 0x113F;
inline constexpr std::uint32_t UM_CV_PRESENT_VALUE = 0x114B;
inline constexpr std::uint32_t UM_CV_AMOUNT_OTHER = 0x114E;      // sent; mp2: text
inline constexpr std::uint32_t UM_CV_ADJUST_OTHER = 0x114F;      // sent; mp2: text

// Command codes carried in the low 16 bits of mp1 of the first user message.
inline constexpr std::uint16_t UC_CV_ERROR = 0x1018;   // high 16 bits: field id; mp2: title NUL message
inline constexpr std::uint16_t UC_CV_CLOSE = 0x101A;   // sent by the dialog; mp2: the dialog's window
inline constexpr std::uint16_t UC_CV_UPDATE = 0x101B;  // high 16 bits: control id; mp2 by id

// Most cases the Calc Manager holds at once.
inline constexpr int CV_MAX_CASES = 50;

// Control ids of the commuted value dialog that requests and replies name.
namespace cvid {
inline constexpr std::uint16_t ReduceFlag = 318;       // update: BOOL32* fReduce
inline constexpr std::uint16_t EffectiveRate = 342;    // update: text or null (hide)
inline constexpr std::uint16_t AmountOther = 349;      // update: double* or null
inline constexpr std::uint16_t AdjustOther = 350;      // update: double* or null
inline constexpr std::uint16_t Type = 401;
inline constexpr std::uint16_t JointForm = 402;
inline constexpr std::uint16_t SurvivorPct = 403;
inline constexpr std::uint16_t PrimarySex = 404;
inline constexpr std::uint16_t PrimaryBirth = 405;
inline constexpr std::uint16_t JointSex = 406;
inline constexpr std::uint16_t JointBirth = 407;
inline constexpr std::uint16_t Commence = 408;
inline constexpr std::uint16_t Duration = 409;
inline constexpr std::uint16_t StopDate = 410;         // update: PackedDate
inline constexpr std::uint16_t Count = 411;            // update: number
inline constexpr std::uint16_t Amount = 412;
inline constexpr std::uint16_t AmountBasis = 413;
inline constexpr std::uint16_t Timing = 414;           // update: timing value
inline constexpr std::uint16_t Frequency = 415;
inline constexpr std::uint16_t AdjustKind = 416;
inline constexpr std::uint16_t AdjustAmount = 417;
inline constexpr std::uint16_t AdjustBasis = 418;
inline constexpr std::uint16_t AdjustDate = 419;       // update: PackedDate
inline constexpr std::uint16_t Guarantee = 420;
inline constexpr std::uint16_t GuarLevel = 421;
inline constexpr std::uint16_t RefundAmount = 422;
inline constexpr std::uint16_t RefundAmountInt = 423;
inline constexpr std::uint16_t GuarPeriod = 424;       // update: number
inline constexpr std::uint16_t RefundAccrual = 425;
inline constexpr std::uint16_t RefundRate = 426;
inline constexpr std::uint16_t PreBenefit = 427;
inline constexpr std::uint16_t BenefitAmountInt = 428;
inline constexpr std::uint16_t BenefitRate = 429;
inline constexpr std::uint16_t BenefitAccrual = 430;
inline constexpr std::uint16_t BenefitAmount = 431;
inline constexpr std::uint16_t ValuationDate = 432;
inline constexpr std::uint16_t MaleTable = 433;
inline constexpr std::uint16_t MaleAdjust = 434;
inline constexpr std::uint16_t MaleAdjustYears = 435;
inline constexpr std::uint16_t FemaleTable = 436;
inline constexpr std::uint16_t FemaleAdjust = 437;
inline constexpr std::uint16_t FemaleAdjustYears = 438;
inline constexpr std::uint16_t FracMethod = 439;
inline constexpr std::uint16_t Interest = 440;
inline constexpr std::uint16_t Compounding = 441;
inline constexpr std::uint16_t PresentValue = 442;     // written directly by the engine
inline constexpr std::uint16_t FirstPayment = 443;     // update: PackedDate
inline constexpr std::uint16_t FirstValued = 444;      // update: PackedDate or 0
inline constexpr std::uint16_t PrimaryAge = 501;       // written directly by the engine
inline constexpr std::uint16_t JointAge = 502;         // written directly by the engine
}  // namespace cvid

// The commuted value dialog's own record. The Calc Manager reads it only while it
// opens the case; afterwards every value travels in a message. Handles are the
// platform's pointer-sized handles; the engine does not look at them.
struct CvDialogData {
  std::uint16_t usSize;
  std::uint16_t usKeyBlockSize;     // bytes per table key in pKeyBlock (9)
  void *pKeyBlock;
  std::uintptr_t hab;
  std::uintptr_t haccel;
  std::uintptr_t hptrIcon;
  std::uintptr_t hiniProfile;
  std::uintptr_t hswitch;
  std::uintptr_t hwndMain;
  std::uintptr_t hwndCalcManager;
  std::uintptr_t hwndPacketManager;
  std::uintptr_t hwndHelp;
  void *pPool;
  std::uintptr_t hmtxSecond;
  std::uintptr_t hmtxPool;
  std::int32_t fDayFirst;
  std::int32_t fSuppressCommit;
  std::int32_t fReduce;
  std::int32_t fSmallScreen;
  char szCurrency[10];
  char szThousand[6];
  char szDecimal[6];
  char szDigits[6];
  std::int32_t fCurrencyFirst;
  std::int32_t fCurrencySpace;
  std::int32_t fNoLeadingZero;
  std::uintptr_t ahwndControls[87];
  char szMaleTable[12];
  char szFemaleTable[12];
  char szValuationDate[20];
  char szCommenceDate[20];
  char szStopDate[20];
  char szAdjustDate[20];
  char szPrimaryBirth[20];
  char szJointBirth[20];
  char szSurvivorPct[20];
  char szMaleAdjustYears[20];
  char szFemaleAdjustYears[20];
  char szInterestRate[20];
  char szAmount[20];
  char szAdjustAmount[20];
  char szRefundAccrual[20];
  char szRefundAmount[20];
  char szRefundRate[20];
  char szGuarPeriod[20];
  char szBenefitAmount[20];
  char szBenefitAccrual[20];
  char szBenefitRate[20];
  char szPresentValue[32];
  char szCount[20];
  std::uint32_t dateToday;
  std::uint32_t dateValuation;
  std::uint32_t dateCommence;
  std::uint32_t dateFirstPayment;
  std::uint32_t dateStop;
  std::uint32_t dateAdjust;
  std::uint32_t datePrimaryBirth;
  std::uint32_t dateJointBirth;
  std::uint32_t dateRefundAccrual;
  std::uint32_t dateBenefitAccrual;
  std::uint16_t usMode;             // 999, 0, 1 or 2
  std::uint16_t usPrimarySex;
  std::uint16_t usJointSex;
  std::uint16_t usMaleTablePos;
  std::uint16_t usFemaleTablePos;
  std::uint16_t usMaleAdjust;
  std::uint16_t usFemaleAdjust;
  std::uint16_t usMaleAdjustYears;
  std::uint16_t usFemaleAdjustYears;
  std::uint16_t usFracMethod;
  std::uint16_t usUnused1;
  std::uint16_t usUnused2;
  std::uint16_t usCompounding;
  std::uint16_t usType;
  std::uint16_t usJointForm;
  std::uint16_t usTiming;
  std::uint16_t usFrequency;
  std::uint16_t usAmountBasis;
  std::uint16_t usAdjustKind;
  std::uint16_t usAdjustBasis;
  std::uint16_t usGuarantee;
  std::uint16_t usGuarLevel;
  std::uint16_t usGuarPeriod;       // payments, or years for a guarantee in years
  std::uint16_t usPreBenefit;
  std::uint16_t usDuration;
  double dInterest;
  double dSurvivorPct;
  double dAmount;
  double dAdjustAmount;
  double dRefundAmount;
  double dRefundRate;               // percent
  double dBenefitAmount;
  double dBenefitRate;              // percent
  double dPresentValue;
  std::int32_t fMinimizing;
};
