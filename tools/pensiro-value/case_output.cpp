#include "case_output.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "pensirolib.h"

namespace pensiro_value {

using orv::valuation::ValuationCase;

namespace {

std::string fixed10(double v) {
  if (std::isnan(v)) return "nan";
  char buf[512];  // to_chars prints what "%.10f" prints, without printf's cost
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 10);
  if (r.ec == std::errc{}) return std::string(buf, r.ptr);
  std::snprintf(buf, sizeof buf, "%.10f", v);
  return buf;
}

std::string dateText(std::uint32_t d) {
  if (d == 0) return "";
  char buf[64];
  return strdath(d, buf);
}

// Only a guarantee by payments or by years guarantees payments; the count stays in the
// case for when the form changes back.
long guaranteedPayments(const ValuationCase &c) {
  return (c.usGuarantee == orv::valuation::GuarPayments || c.usGuarantee == orv::valuation::GuarYears) ? c.lGuaranteed : 0;
}

nlohmann::ordered_json number(double v) { return std::isfinite(v) ? nlohmann::ordered_json(v) : nullptr; }

}  // namespace

std::vector<std::pair<std::string, std::string>> caseOutput(const ValuationCase &c) {
  return {
      {"present_value", c.szPresentValue},
      {"pv_total", fixed10(c.dPVTotal)},
      {"pv_annuity", fixed10(c.dPVAnnuity)},
      {"pv_benefit", fixed10(c.dPVBenefit)},
      {"pv_refund", fixed10(c.dPVRefund)},
      {"annuity_factor", fixed10(c.dAnnuityFactor)},
      {"amount", c.szAmount},
      {"payments", std::to_string(c.lPayments)},
      {"past_payments", std::to_string(c.lPastPayments)},
      {"guaranteed", std::to_string(guaranteedPayments(c))},
      {"first_payment", dateText(c.dateFirstPayment)},
      {"first_valued", dateText(c.dateFirstValued)},
      {"stop_date", dateText(c.dateStop)},
      {"effective_rate", fixed10(c.dEffective)},
  };
}

nlohmann::ordered_json caseJson(const ValuationCase &c) {
  nlohmann::ordered_json j;
  j["present_value"] = c.szPresentValue;
  j["pv_total"] = number(c.dPVTotal);
  j["pv_annuity"] = number(c.dPVAnnuity);
  j["pv_benefit"] = number(c.dPVBenefit);
  j["pv_refund"] = number(c.dPVRefund);
  j["annuity_factor"] = number(c.dAnnuityFactor);
  j["amount"] = c.szAmount;
  j["payments"] = c.lPayments;
  j["past_payments"] = c.lPastPayments;
  j["guaranteed"] = guaranteedPayments(c);
  j["first_payment"] = dateText(c.dateFirstPayment);
  j["first_valued"] = c.dateFirstValued == 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(dateText(c.dateFirstValued));
  j["stop_date"] = dateText(c.dateStop);
  j["effective_rate"] = number(c.dEffective);
  return j;
}

}  // namespace pensiro_value
