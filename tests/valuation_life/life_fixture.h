// A life case built field by field on hand-made tables, valued by the Calc Manager's
// opening chain, and a sink that keeps every reply.
#pragma once
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc_session.h"
#include "case_chains.h"
#include "case_steps.h"
#include "cv_start_values.h"
#include "life_steps.h"
#include "memory_rate_source.h"
#include "schedule.h"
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

  // Values the case by the Calc Manager's opening chain. The dialog's record would give
  // the first payment's date and the counts as it shows them (years of a guarantee in years).
  void value() {
    SetFirstPayment(c);
    const int perYear = paymentsPerYear(c.usFrequency);
    OpeningCounts counts{c.lCount, c.lGuaranteed};
    if (c.usGuarantee == GuarYears) counts.guaranteePeriod = perYear == 0 ? 2L * c.lGuaranteed : c.lGuaranteed / perYear;
    RunOpeningChain(c, counts, rates, sink, sink);
  }
};

// ---------------------------------------------------------------------------------
// Through the request API.

// Synthetic Gompertz-Makeham survivors (not a published table): l(20) = 100000,
// mu(x) = a + b·c^x, ages 20 to `last` (110 unless told); none after it.
inline std::vector<double> gompertzLives(double a, double b, double c, int last = 110) {
  std::vector<double> l;
  for (int x = 20; x <= last; ++x)
    l.push_back(100000.0 * std::exp(-a * (x - 20) - b / std::log(c) * (std::pow(c, x) - std::pow(c, 20))));
  return l;
}

inline void addSyntheticTables(MemoryRateSource &rates) {
  rates.addColumn("TM", 20, kSurvivorsColumn, gompertzLives(0.0007, 0.00005, 1.1));
  rates.addColumn("TF", 20, kSurvivorsColumn, gompertzLives(0.0005, 0.00002, 1.1));
}

// A session on the synthetic tables, opened from the dialog's start values of `mode`
// (1 single life, 2 joint life) with today 15 January 2024; `edit` changes the record
// before it opens.
class Session {
 public:
  NationalSettings national;
  MemoryRateSource rates;
  RecordingSink sink;
  std::unique_ptr<CalcSession> session;

  template <class Edit>
  explicit Session(unsigned mode, Edit edit) {
    addSyntheticTables(rates);
    CvDialogData d = cvStartValues(mode, makeDate(2024, 1, 15), true, national);
    std::strcpy(d.szMaleTable, "TM");
    std::strcpy(d.szFemaleTable, "TF");
    edit(d);
    session = std::make_unique<CalcSession>(sink, rates, national);
    session->open(d, 7);
  }
  explicit Session(unsigned mode = 1) : Session(mode, [](CvDialogData &) {}) {}

  const ValuationCase &vc() const { return session->valuationCase(); }
  CvResult commit(std::uint32_t request, const char *text) { return session->commit(request, text); }
  CvResult choose(ControlId id, std::uint16_t value) { return session->choice(id, value); }
  // the last update of control id
  const Reply *lastUpdate(ControlId id) const {
    for (auto r = sink.replies.rbegin(); r != sink.replies.rend(); ++r)
      if (r->kind == Reply::Update && r->id == id) return &*r;
    return nullptr;
  }
};

}  // namespace orv::valuation::testing
