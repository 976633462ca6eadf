// A life case built field by field on hand-made tables, valued by calling the steps in
// the order the Calc Manager uses, and a sink that keeps every reply.
#pragma once
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "case_steps.h"
#include "life_steps.h"
#include "memory_rate_source.h"
#include "reply_sink.h"
#include "valuation_case.h"

namespace orv::valuation::testing {

struct Reply {
  enum Kind { Error, Update, Fixup, Text, Select, Beep } kind;
  ControlId id = 0;
  std::string text;  // error: title "|" message; text: the text
  CvUpdateValue value{};
};

class RecordingSink final : public ReplySink {
 public:
  std::vector<Reply> replies;
  void error(ControlId id, const char *reply) override {
    replies.push_back({Reply::Error, id, std::string(reply) + "|" + (reply + std::strlen(reply) + 1), {}});
  }
  void update(ControlId id, CvUpdateValue value) override { replies.push_back({Reply::Update, id, "", value}); }
  void fixup() override { replies.push_back({Reply::Fixup, 0, "", {}}); }
  void setControlText(ControlId id, const char *text) override { replies.push_back({Reply::Text, id, text, {}}); }
  void selectItem(ControlId id, std::uint16_t index) override {
    replies.push_back({Reply::Select, id, "", std::uint32_t{index}});
  }
  void beep(unsigned, unsigned) override { replies.push_back({Reply::Beep, 0, "", {}}); }
  int errors() const {
    int n = 0;
    for (const Reply &r : replies) n += r.kind == Reply::Error;
    return n;
  }
};

// Survivors l(x) from x = lowest on; the tables end one age after the last value.
inline std::vector<double> smallTable() {
  // ages 60 ... 70; l(71) = 0
  return {1000, 950, 890, 820, 740, 650, 550, 440, 320, 190, 60};
}
inline std::vector<double> smallTableF() {
  // ages 60 ... 72; l(73) = 0
  return {1000, 970, 930, 880, 820, 750, 670, 580, 480, 370, 250, 130, 40};
}

inline double lifeAt(const std::vector<double> &l, int lowest, int age) {
  if (age < lowest) return l.front();
  const auto i = static_cast<std::size_t>(age - lowest);
  return i < l.size() ? l[i] : 0.0;
}

// A case of whole ages on whole dates: valuation and commencement dates, birth dates
// set so that the ages come out exactly.
class LifeCase {
 public:
  ValuationCase c;
  RecordingSink sink;
  MemoryRateSource rates;

  explicit LifeCase(std::vector<double> male = smallTable(), std::vector<double> female = smallTableF(),
                    int lowest = 60) {
    rates.addColumn("M", lowest, kSurvivorsColumn, std::move(male));
    rates.addColumn("F", lowest, kSurvivorsColumn, std::move(female));
    std::strcpy(c.szMaleTable, "M");
    std::strcpy(c.szFemaleTable, "F");
    c.usType = SingleLife;
    c.usFrequency = Annually;
    c.usTiming = Beginning;
    c.usCompounding = CompAnnually;
    c.dInterest = 5;
    c.dAmountEntered = 1;
    c.usAmountBasis = PerPayment;
    c.usDuration = ForLife;
    c.usGuarantee = NoGuarantee;
    c.dSurvivorFraction = 0.5;
    c.dateToday = c.dateValuation = c.dateCommence = makeDate(2000, 1, 1);
    c.datePrimaryBirth = makeDate(1940, 1, 1);  // 60
    c.dateJointBirth = makeDate(1938, 1, 1);    // 62
  }

  // Ages at valuation and commencement in whole years from 1 January 2000.
  void valuationYear(unsigned year) { c.dateValuation = makeDate(year, 1, 1); }
  void commenceYear(unsigned year) { c.dateCommence = makeDate(year, 1, 1); }

  // The opening chain of the Calc Manager.
  void value() {
    ReplySink &out = sink;
    SetFrequency(c, out);
    SetPrimaryAges(c, out);
    SetJointAges(c, out);
    LoadTable(c, Male, rates, out);
    LoadTable(c, Female, rates, out);
    SetFirstPayment(c);
    CountPastPayments(c, out);
    SetPaymentCount(c, out);
    SetAdjustIndex(c);
    ConvertAmount(c, out);
    ConvertAdjust(c, out);
    SetInterest(c, out);
    SetFirstDiscount(c, out);
    AllocPaymentArrays(c, out);
    FillDiscounts(c, out);
    FillPayments(c, out);
    AllocSurvival(c, out);
    FillPrimarySurvival(c, out);
    FillJointSurvival(c, out);
    AllocMonths(c, out);
    FillDeathMonths(c, out);
    SumAnnuity(c, out);
    SumDeathBenefit(c, out);
    SumRefund(c, out);
    SumTotal(c, out);
  }
};

}  // namespace orv::valuation::testing
