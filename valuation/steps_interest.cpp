// Interest assumption to discount factors.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "case_steps.h"
#include <string>
#include "life_steps.h"
#include "money_text.h"
#include "pensiro/calc_messages.h"
#include "pensirolib.h"
#include "schedule.h"

namespace orv::valuation {

// SetInterest and ConvertAmount read lPerYear, so a new frequency has to pass through here before
// they run.
void SetFrequency(ValuationCase &c, ReplySink &out) {
  c.lPerYear = paymentsPerYear(c.usFrequency);
  SetRefundFactors(c, out);
}

void SetInterest(ValuationCase &c, ReplySink &out) {
  static const int timesPerYear[] = {365, 52, 26, 24, 12, 6, 4, 2};
  // From 8 on the rate is already effective; the test also keeps the index inside the eight
  // entries of timesPerYear.
  if (c.usCompounding >= 8) {
    c.dEffective = c.dInterest;
    c.szEffectiveRate[0] = '\0';
    out.update(cvid::EffectiveRate, std::monostate{});
  } else {
    const double m = timesPerYear[c.usCompounding];
    // 6 percent compounded twice a year gives (1.03² − 1) × 100 = 6.09 percent.
    c.dEffective = (std::pow(1.0 + c.dInterest / (100.0 * m), m) - 1.0) * 100.0;
    if (c.dEffective > 0) {
      // "%-18.4f" with its blanks trimmed: to_chars prints the same digits, faster
      char rate[512];
      // to_chars writes no terminating NUL, so one byte of the buffer is held back for it.
      const auto r = std::to_chars(rate, rate + sizeof rate - 1, c.dEffective, std::chars_format::fixed, 4);
      if (r.ec == std::errc{}) *r.ptr = '\0';
      else std::snprintf(rate, sizeof rate, "%.4f", c.dEffective);
      std::string shown = std::string(rate) + "% effective annual rate";
      // Cut to leave room for the NUL, which the copy below includes.
      if (shown.size() >= sizeof c.szEffectiveRate) shown.resize(sizeof c.szEffectiveRate - 1);
      std::memcpy(c.szEffectiveRate, shown.c_str(), shown.size() + 1);
      out.update(cvid::EffectiveRate, static_cast<const char *>(c.szEffectiveRate));
    } else {
      c.szEffectiveRate[0] = '\0';
      out.update(cvid::EffectiveRate, std::monostate{});
    }
  }
  // 6.09 percent effective gives 1 / 1.0609, about 0.9426. The monthly and per payment factors are
  // powers of it.
  c.dV = 1.0 / (1.0 + c.dEffective / 100.0);
  c.dVMonth = std::pow(c.dV, 1.0 / 12.0);
  c.dVPayment = std::pow(c.dV, paymentInterval(c.lPerYear));
}

// Relies on dV and dVPayment, so it follows SetInterest. With two years to commencement and
// payment at the end, the result is dV² × dVPayment; FillDiscounts starts from it.
void SetFirstDiscount(ValuationCase &c, ReplySink &) {
  const double t = static_cast<double>(dhYears(c.dateValuation, c.dateCommence));
  c.dVFirst = std::pow(c.dV, t);
  if (c.usTiming == Middle) c.dVFirst *= std::pow(c.dVPayment, 0.5);
  else if (c.usTiming == End) c.dVFirst *= c.dVPayment;
}

}  // namespace orv::valuation
