/*
 * Turns a valued case into a fixed, ordered list of named values, each held both as text and as
 * JSON. Small builders choose the two forms for numbers, counts, strings and dates, and
 * hiddenUnless blanks those that the case does not show. The JSON object is then built from the
 * same list, so both outputs agree on names and order.
 */
#include "case_output.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "pensirolib.h"
#include "shown_values.h"

namespace pensiro_value {

using orv::valuation::ValuationCase;
using Json = nlohmann::ordered_json;

namespace {

std::string fixed10(double v) {
  // Handled first so that a NaN with its sign bit set does not come out as "-nan".
  if (std::isnan(v)) return "nan";
  // The largest double needs 309 digits, a point, 10 decimals and perhaps a sign, 321 characters
  // in all, so it fits.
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

// JSON has no NaN or infinity, so those become null there while the text still names them.
OutputValue number(const char *name, double v) {
  return {name, fixed10(v), std::isfinite(v) ? Json(v) : Json(nullptr)};
}
OutputValue whole(const char *name, long v) { return {name, std::to_string(v), Json(v)}; }
OutputValue text(const char *name, const std::string &t) { return {name, t, Json(t)}; }
// Date 0 means no date: the text is empty but present, so its line is still printed, unlike a
// hidden value, which has no text at all.
OutputValue date(const char *name, std::uint32_t d) {
  return {name, dateText(d), d == 0 ? Json(nullptr) : Json(dateText(d))};
}
OutputValue hiddenUnless(bool shown, OutputValue v) {
  if (!shown) {
    v.text.reset();
    v.json = nullptr;
  }
  return v;
}

}  // namespace

std::vector<OutputValue> caseValues(const ValuationCase &c) {
  return {
      text("present_value", c.szPresentValue),
      number("pv_total", c.dPVTotal),
      number("pv_annuity", c.dPVAnnuity),
      number("pv_benefit", c.dPVBenefit),
      number("pv_refund", c.dPVRefund),
      number("annuity_factor", c.dAnnuityFactor),
      text("amount", c.szAmount),
      whole("payments", c.lPayments),
      whole("past_payments", c.lPastPayments),
      hiddenUnless(isShown(Shown::Guaranteed, c), whole("guaranteed", c.lGuaranteed)),
      date("first_payment", c.dateFirstPayment),
      hiddenUnless(isShown(Shown::FirstValued, c), date("first_valued", c.dateFirstValued)),
      hiddenUnless(isShown(Shown::StopDate, c), date("stop_date", c.dateStop)),
      number("effective_rate", c.dEffective),
  };
}

std::vector<OutputValue> withoutValues(std::vector<OutputValue> values) {
  // Names and order survive, so the result lines up with the list of an answered case.
  for (OutputValue &v : values) v = hiddenUnless(false, std::move(v));
  return values;
}

Json toJson(const std::vector<OutputValue> &values) {
  Json j = Json::object();
  for (const OutputValue &v : values) j[v.name] = v.json;
  return j;
}

// Without the replace handler, dump throws on invalid UTF-8.
std::string jsonText(const Json &j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

}  // namespace pensiro_value
