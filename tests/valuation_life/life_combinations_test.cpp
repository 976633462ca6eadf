// Every annuity type, joint form, guarantee form, pre-commencement benefit, change kind,
// frequency, timing and fractional-age method opens and recomputes through the request
// API with finite values and probabilities in [0, 1]. The full product is 40000-odd
// cases, too many for a sanitizer build; instead each combination of the first five
// choices runs with every frequency (daily with half of them), and the timing and the
// method rotate over them so that every frequency meets every pair of timing and method
// within every type. Each case opens deferred or in pay and then takes edits that rerun
// every step, the valuation date crossing commencement.
#include <gtest/gtest.h>

#include <sstream>

#include "life_fixture.h"
#include "pensiro/calc_messages.h"
#include "schedule.h"

namespace orv::valuation::testing {
namespace {

class CountingSink final : public ReplySink {
 public:
  int errors = 0;
  void error(ControlId, const char *) override { ++errors; }
  void update(ControlId, CvUpdateValue) override {}
  void fixup() override {}
  void setControlText(ControlId, const char *) override {}
  void selectItem(ControlId, std::uint16_t) override {}
  void beep(unsigned, unsigned) override {}
};

struct Choices {
  unsigned type, form, guarantee, pre, change, frequency, timing, method;
  bool deferred;
  std::string text() const {
    std::ostringstream o;
    o << "type " << type << " form " << form << " guarantee " << guarantee << " pre " << pre << " change "
      << change << " frequency " << frequency << " timing " << timing << " method " << method
      << (deferred ? " deferred" : " in pay");
    return o.str();
  }
};

// What must hold after every request.
::testing::AssertionResult sound(const ValuationCase &c) {
  const double values[] = {c.dPVAnnuity, c.dPVBenefit, c.dPVRefund, c.dPVTotal, c.dAnnuityFactor,
                           c.dPrimaryReach, c.dJointReach};
  for (double v : values)
    if (!std::isfinite(v)) return ::testing::AssertionFailure() << "a value is not finite";
  if (c.dPVAnnuity < -1e-9 || c.dPVBenefit < -1e-9 || c.dPVRefund < -1e-9)
    return ::testing::AssertionFailure() << "a negative value " << c.dPVAnnuity << " " << c.dPVBenefit << " "
                                         << c.dPVRefund;
  if (c.szPresentValue[0] == '\0') return ::testing::AssertionFailure() << "no present value text";
  if (c.lPayments < 1 || c.lGuaranteed > c.lPayments || c.lAdjustIndex > c.lPayments)
    return ::testing::AssertionFailure() << "counts out of order";
  for (const auto *arr : {&c.pdSurvPrimary, &c.pdSurvJoint})
    for (double p : *arr)
      if (!(p >= 0 && p <= 1)) return ::testing::AssertionFailure() << "a survival weight " << p;
  for (double d : c.pdDeathMonth)
    if (!(d >= 0 && d <= 1)) return ::testing::AssertionFailure() << "a death probability " << d;
  for (double b : c.pdRefund)
    if (!std::isfinite(b) || b < 0) return ::testing::AssertionFailure() << "a refund balance " << b;
  return ::testing::AssertionSuccess();
}

void runCase(const Choices &ch, MemoryRateSource &rates) {
  SCOPED_TRACE(ch.text());
  NationalSettings national;
  CountingSink sink;
  CvDialogData d = cvStartValues(ch.type, makeDate(2024, 1, 15), true, national);
  std::strcpy(d.szMaleTable, "TM");
  std::strcpy(d.szFemaleTable, "TF");
  d.usType = static_cast<std::uint16_t>(ch.type);
  d.usDuration = ch.type == TermCertain ? ForPayments : ForLife;
  d.usJointForm = static_cast<std::uint16_t>(ch.form);
  d.usGuarantee = static_cast<std::uint16_t>(ch.guarantee);
  d.usGuarPeriod = 10;
  d.usGuarLevel = static_cast<std::uint16_t>((ch.frequency + ch.pre) % 2);
  d.usPreBenefit = static_cast<std::uint16_t>(ch.pre);
  d.usAdjustKind = static_cast<std::uint16_t>(ch.change);
  d.dAdjustAmount = 300;
  d.fReduce = (ch.frequency % 2) == 0;
  d.usFrequency = static_cast<std::uint16_t>(ch.frequency);
  d.usTiming = static_cast<std::uint16_t>(ch.timing);
  d.usFracMethod = static_cast<std::uint16_t>(ch.method);
  d.dRefundAmount = 60000;
  d.dBenefitAmount = 25000;
  d.usAmountBasis = static_cast<std::uint16_t>(ch.method % 2);
  if (ch.deferred) {
    d.datePrimaryBirth = makeDate(1966, 3, 31);  // 57 now, 63 at commencement
    d.dateJointBirth = makeDate(1969, 8, 2);
    d.dateCommence = makeDate(2030, 1, 31);
  } else {
    d.dateValuation = makeDate(2024, 1, 15);
    d.dateCommence = makeDate(2019, 7, 1);  // in pay for four and a half years
  }
  d.dateAdjust = AddPeriods(d.dateCommence, Annually, 3);
  d.dateStop = AddPeriods(d.dateCommence, Annually, 12);
  d.dateFirstPayment = PaymentDate(d.dateCommence, Frequency{d.usFrequency}, PaymentTiming{d.usTiming});

  CalcSession s(sink, rates, national);
  s.open(d, 1);
  const ValuationCase &c = s.valuationCase();
  ASSERT_TRUE(sound(c)) << "opened";
  ASSERT_EQ(sink.errors, 0);
  const auto edit = [&](const char *what, CvResult r) {
    EXPECT_NE(r, CvResult::Rejected) << what;
    EXPECT_TRUE(sound(c)) << what;
  };
  edit("interest", s.commit(UM_CV_INTEREST, "4.25"));
  edit("method", s.choice(cvid::FracMethod, static_cast<std::uint16_t>((ch.method + 1) % 3)));
  // daily schedules are long: they take only the edits that rerun every step
  if (ch.frequency != Daily) {
    edit("survivor", s.commit(UM_CV_SURVIVOR_PCT, "60"));
    edit("guarantee level", s.choice(cvid::GuarLevel, static_cast<std::uint16_t>(1 - c.usGuarLevel)));
    edit("refund rate", s.commit(UM_CV_REFUND_RATE, "3"));
  }
  // the valuation date crosses commencement one way or the other
  edit("valuation date", s.commit(UM_CV_VALUATION_DATE, ch.deferred ? "1 March 2031" : "1 March 2018"));
  if (ch.frequency != Daily) edit("joint birth", s.commit(UM_CV_JOINT_BIRTH, "2 August 1960"));
  EXPECT_EQ(sink.errors, 0);
}

TEST(LifeCombinations, EveryChoiceOpensAndRecomputesSoundly) {
  MemoryRateSource rates;
  addSyntheticTables(rates);
  long cases = 0;
  for (unsigned type = 0; type < 3; ++type)
    for (unsigned form = 0; form < 3; ++form)
      for (unsigned guarantee = 0; guarantee < 5; ++guarantee)
        for (unsigned pre = 0; pre < 4; ++pre)
          for (unsigned change = 0; change < 3; ++change)
            for (unsigned frequency = 0; frequency < kFrequencyCount; ++frequency) {
              const long i = ((((type * 3 + form) * 5 + guarantee) * 4 + pre) * 3 + change);
              // daily schedules are long: half the combinations, chosen so that every
              // pair of the first five choices still meets daily payments
              if (frequency == Daily && (type + form + guarantee + pre + change) % 2 != 0) continue;
              // term certain and daily payments are offered only advance and arrears
              const bool twoTimings = type == TermCertain || frequency == Daily;
              unsigned timing = static_cast<unsigned>((i + frequency) % 3);
              if (twoTimings && timing == Middle) timing = (i % 2) ? Beginning : End;
              const unsigned method = static_cast<unsigned>((i / 3 + frequency) % 3);
              runCase({type, form, guarantee, pre, change, frequency, timing, method, (i + frequency) % 2 == 0},
                      rates);
              ++cases;
              if (::testing::Test::HasFatalFailure()) return;
            }
  EXPECT_EQ(cases, 3 * 3 * 5 * 4 * 3 * 9 + 270);
}

}  // namespace
}  // namespace orv::valuation::testing
