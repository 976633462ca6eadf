// The report's layout, top to bottom; y is the baseline of the next line.
#include "printing/valuation_report.h"

#include <algorithm>
#include <cstdio>

#include "pensirolib.h"
#include "printing/page_footer.h"
#include "printing/print_fonts.h"

namespace printing {

using namespace orv::valuation;
using platform::print::PresentationSpace;

namespace {

// The buffer starts empty, so a strdath that writes nothing yields an empty string. Dates are
// packed as year, month and day in hex fields: 0x07CE0105 is January 5, 1998.
std::string date(std::uint32_t d) {
  char buf[48] = "";
  strdath(d, buf);
  return buf;
}

// Any value other than Male prints "Female"; there is no third wording.
std::string sexWord(unsigned sex) { return std::string(sex == Male ? "M" : "Fem") + "ale"; }

// The number shown comes from yearsText, while years only decides the plural: "2" with 2 gives "
// set back 2 years", and 0 or 1 leaves "year" singular. A kind that is neither NoAgeAdjust nor
// SetBack reads as set forward. The leading blank lets the result be appended directly to a table
// title.
std::string adjustWording(unsigned kind, const char* yearsText, unsigned years) {
  if (kind == NoAgeAdjust) return " without adjustment";
  std::string s = std::string(kind == SetBack ? " set back " : " set forward ") + yearsText + " year";
  if (years > 1) s += "s";
  return s;
}

std::string interestText(const ValuationCase& vc) {
  // Indexed by usCompounding, so the order of the words must follow that code's values, and the
  // bound 9 below must change with the number of entries.
  static const char* const words[] = {"daily",   "weekly",    "bi-weekly",     "semi-monthly", "monthly",
                                      "bi-monthly", "quarterly", "semi-annually", "annually"};
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s%% per annum, compounded ", vc.szInterestRate);
  // A code beyond the table adds no word, and the sentence then ends after "compounded ".
  return std::string(buf) + (vc.usCompounding < 9 ? words[vc.usCompounding] : "");
}

// An empty in.tableTitle would throw if called, so it is tested first. Having no lookup and
// finding no title both print the key with the remark.
std::string tableText(const ReportInputs& in, const char* key) {
  std::optional<std::string> t = in.tableTitle ? in.tableTitle(key) : std::nullopt;
  return t ? *t : std::string(key) + " (not in the data file)";
}

}  // namespace

// Coordinates grow upwards, so y starts near the top and is only ever reduced. Each section lowers
// y before it draws, which leaves y on the last line printed for the next section. textWidth
// measures in the font set last, so every width must be taken while the font that will draw the
// text is current.
void printValuationReport(PresentationSpace& ps, const ValuationCase& vc, const ReportInputs& in) {
  const unsigned T = vc.usType;
  const int W = ps.pageSize().cx, P = ps.pageSize().cy;
  const bool landscape = P < W;

  // 1. Title.
  const FontMetrics title = SetPrintFont(ps, 1, 400);
  const int L1 = title.lMaxBaselineExt;
  // With P = 1000 and L1 = 40 the title's baseline is 920 in portrait and 940 in landscape, where
  // the lower page needs tighter spacing.
  int y = P - 2 * L1 + (landscape ? L1 / 2 : 0);
  const std::string heading = std::string(T == TermCertain ? "Term Certain" : T == SingleLife ? "Single Life" : "Joint Life") +
                              " Annuity Value Calculation";
  ps.charStringAt({(W - ps.textWidth(heading)) / 2, y}, heading);

  // 2. Prepared for.
  if (!in.preparedFor.empty()) {
    // Two title lines down in portrait, about one and a half in landscape.
    y -= 2 * L1 - (landscape ? L1 / 2 : 0);
    const FontMetrics name = SetPrintFont(ps, 1, 320);
    // The name is measured in font 1 and the label in font 2, hence the switching back and forth
    // before each measurement and each drawing.
    const int nameWidth = ps.textWidth(in.preparedFor);
    SetPrintFont(ps, 2, 320);
    const int labelWidth = ps.textWidth("Prepared For:");
    // Label, one em of space and name are centred as one unit: with W = 800, a label of 100, an em
    // of 10 and a name of 90, the label starts at 300 and the name at 410.
    const int x = (W - labelWidth - name.lEmInc - nameWidth) / 2;
    ps.charStringAt({x, y}, "Prepared For:");
    SetPrintFont(ps, 1, 320);
    ps.charStringAt({x + labelWidth + name.lEmInc, y}, in.preparedFor);
  }

  // 3. Details heading.
  const FontMetrics body = SetPrintFont(ps, 2, 240);
  // This font stays set until the processor note, so L, em and the column widths measured from
  // here on hold for the whole body of the report.
  const int L = body.lMaxBaselineExt, em = body.lEmInc;
  const int gap = landscape ? 2 * L : 3 * L;
  const int col1 = em, col2 = 4 * em;
  const int col3 = col2 + ps.textWidth(T != TermCertain ? "Pension " : "Annuity ");
  y -= gap;
  ps.charStringAt({col1, y}, T == TermCertain ? "Annuity Details:" : "Benefit Details:");

  // 4. Description.
  y -= L * 3 / 2;
  if (T != TermCertain) {
    // Packed dates compare in calendar order, so a plain less-than is enough. Commencement on the
    // valuation date itself counts as immediate.
    const std::string first = vc.dateValuation < vc.dateCommence ? "Deferred" : "Immediate";
    if (T == SingleLife) {
      ps.charStringAt({col2, y}, first + " Single Life Annuity to a " + (vc.usPrimarySex == Male ? "M" : "Fem") +
                                     "ale Born: " + date(vc.datePrimaryBirth));
    } else {
      // A form that is neither NonReducing nor ReducingOnPrimary is worded as reducing on the
      // first death.
      std::string form = vc.usJointForm == NonReducing ? "Non-Reducing Annuity"
                         : vc.usJointForm == ReducingOnPrimary
                             ? std::string("Annuity Reducing on Primary Annuitant's Death: ") + vc.szSurvivorPct + "% to Survivor"
                             : std::string("Annuity Reducing on First Death: ") + vc.szSurvivorPct + "% to Survivor";
      ps.charStringAt({col2, y}, first + " Joint Life " + form);
      const int c3 = col2 + ps.textWidth("Pension ");
      // The longer of the two labels, with two trailing blanks as the gap, sets where the sex
      // column starts; "Female  " does the same for the birth dates.
      const int c4 = c3 + ps.textWidth("Primary Annuitant:  ");
      const int c5 = c4 + ps.textWidth("Female  ");
      y -= L;
      ps.charStringAt({c3, y}, "Primary Annuitant:");
      ps.charStringAt({c4, y}, sexWord(vc.usPrimarySex));
      ps.charStringAt({c5, y}, "Born:  " + date(vc.datePrimaryBirth));
      y -= L;
      ps.charStringAt({c3, y}, "Joint Annuitant:");
      ps.charStringAt({c4, y}, sexWord(vc.usJointSex));
      ps.charStringAt({c5, y}, "Born:  " + date(vc.dateJointBirth));
    }
    // Only the life types use up this gap. A term certain case has no description, so its amount
    // line takes the baseline already set above.
    y -= gap;
  }

  // 5, 6. Amount and change lines.
  ps.charStringAt({col2, y}, reportAmountLine(vc));
  bool increases = false;
  // An empty change line leaves increases false, and the emptiness is tested again below to drop
  // the matching payment date row.
  const std::string change = reportChangeLine(vc, &increases);
  if (!change.empty()) {
    y -= L;
    ps.charStringAt({col2, y}, change);
  }

  // 7. Begins and payment dates.
  y -= gap;
  std::string begins = std::string(T != TermCertain ? "Pension " : "Annuity ") + "Begins: " + date(vc.dateCommence);
  // A zero usDuration means there is no end date: dateStop is not printed and the rows for the
  // last payment and the number of payments are left out.
  begins += vc.usDuration ? " and continues until " + date(vc.dateStop) : std::string(" and continues for life");
  ps.charStringAt({col2, y}, begins);
  const std::string changeLabel = std::string("First Actual ") + (increases ? "Increased" : "Reduced") + " Payment:";
  int labels = ps.textWidth("First Actual Payment:  ");
  // The value column must clear the widest label, but the longer labels count only when their rows
  // will be printed. Measured widths of 200 and 260 put the values 260 past col3.
  if (!change.empty()) labels = std::max(labels, ps.textWidth(changeLabel + "  "));
  if (vc.usDuration) labels = std::max(labels, ps.textWidth("Total Number of Payments:  "));
  const int valueCol = col3 + labels;
  // Captures y by reference, so each call moves the page position down a line before drawing.
  auto row = [&](const std::string& label, const std::string& value) {
    y -= L;
    ps.charStringAt({col3, y}, label);
    ps.charStringAt({valueCol, y}, value);
  };
  row("First Actual Payment:", date(vc.dateFirstPayment));
  if (!change.empty()) row(changeLabel, date(reportPaymentDate(vc, vc.lAdjustIndex)));
  if (vc.usDuration) {
    // Payments are numbered from 0, so the last of 120 is number 119. With no payments the -1 is
    // taken as 0 by reportPaymentDate, which gives the date of the first.
    row("Last Actual Payment:", date(reportPaymentDate(vc, static_cast<long>(vc.lPayments) - 1)));
    char n[32];
    std::snprintf(n, sizeof n, "%ld", static_cast<long>(vc.lPayments));
    row("Total Number of Payments:", n);
  }

  // 8. Guarantee.
  if (T != TermCertain) {
    y -= gap;
    ps.charStringAt({col2, y}, reportGuaranteeLine(vc));
  }

  // 9. Death before commencement.
  if (T != TermCertain && vc.dateValuation < vc.dateCommence) {
    // Only a deferred benefit has a time before commencement in which the annuitant could die,
    // hence the same date test as for "Deferred".
    y -= gap;
    ps.charStringAt({col2, y}, std::string("If the ") + (T == JointLife ? "Primary " : "") +
                                   "Annuitant dies before Pension Commencement Date of:  " + date(vc.dateCommence));
    y -= L;
    char buf[256];
    std::string text;
    switch (vc.usPreBenefit) {
      case PreContinue:
        if (T == JointLife) {
          text = "Payments will be made to the Joint Annuitant as scheduled";
        } else if (vc.lGuaranteed) {
          std::snprintf(buf, sizeof buf, "%ld scheduled Guaranteed Payments will be made", static_cast<long>(vc.lGuaranteed));
          text = buf;
        } else {
          text = "No Benefits Will Be Paid";
        }
        break;
      case PreLumpSum:
        std::snprintf(buf, sizeof buf, "A Death Benefit of %s will be paid in lieu of other benefits", vc.szBenefitAmount);
        text = buf;
        break;
      case PreWithInterest:
        // The string returned by date lives until the end of this statement, so its c_str stays
        // valid during the call.
        std::snprintf(buf, sizeof buf, "A Death Benefit of %s with %s%% interest from %s", vc.szBenefitAmount,
                      vc.szBenefitRate, date(vc.dateBenefitAccrual).c_str());
        text = buf;
        break;
      default:
        text = "No Benefits Will Be Paid";
        break;
    }
    ps.charStringAt({col3, y}, text);
    // This sentence is too long for one line; its second half is printed here, a line lower.
    if (vc.usPreBenefit == PreWithInterest) {
      y -= L;
      ps.charStringAt({col3, y}, "will be paid in lieu of other benefits");
    }
  }

  // 10. Present value.
  const int bigGap = landscape ? 4 * L - L * 3 / 2 : 4 * L;
  y -= bigGap;
  ps.charStringAt({col1, y}, std::string(T != TermCertain ? "Actuarial Present Value of the above benefit as of "
                                                          : "Present Value of the above annuity as of ") +
                                 date(vc.dateValuation) + "  =  " + vc.szPresentValue);
  // Payments dated before the valuation date are not part of the value, so the reader is told
  // which payment the valuation starts with.
  if (vc.dateFirstPayment < vc.dateValuation) {
    y -= L;
    ps.charStringAt({col3, y}, "Valuing future payments only, starting with the payment on " + date(vc.dateFirstValued));
  }

  // 11. Assumptions.
  y -= bigGap;
  if (T != TermCertain) {
    ps.charStringAt({col1, y}, "Assumptions used in valuing this benefit:");
    const int values = col2 + ps.textWidth("Fractional Age Interpolation:  ");
    auto line = [&](const std::string& label, const std::string& value) {
      y -= L;
      ps.charStringAt({col2, y}, label);
      ps.charStringAt({values, y}, value);
    };
    // Both texts are built whatever the type, so the title lookup runs for both keys even when a
    // single life report prints just one of them.
    const std::string male = tableText(in, vc.szMaleTable) +
                             adjustWording(vc.usMaleAdjust, vc.szMaleAdjustYears, vc.usMaleAdjustYears);
    const std::string female = tableText(in, vc.szFemaleTable) +
                               adjustWording(vc.usFemaleAdjust, vc.szFemaleAdjustYears, vc.usFemaleAdjustYears);
    if (T == JointLife) {
      line("Male Mortality Table:", male);
      line("Female Mortality Table:", female);
    } else {
      line("Mortality Table:", vc.usPrimarySex == Male ? male : female);
    }
    // Any method other than ConstantForce and Balducci is printed as the uniform distribution.
    line("Fractional Age Interpolation:", vc.usFracMethod == ConstantForce ? "Constant Force of Mortality"
                                          : vc.usFracMethod == Balducci  ? "Balducci's Hypothethis"
                                                                         : "Uniform Distribution of Deaths");
    line("Interest Assumption:", interestText(vc));
    y -= L;
    // The effective rate continues the interest assumption, so it goes in the value column without
    // a label.
    ps.charStringAt({values, y}, vc.szEffectiveRate);
  } else {
    ps.charStringAt({col1, y}, "Interest Assumption used to value the above annuity:");
    y -= L;
    ps.charStringAt({col2, y}, interestText(vc));
    y -= L;
    ps.charStringAt({col2, y}, vc.szEffectiveRate);
  }

  // 12. Processor note.
  if (in.suspectProcessor) {
    const FontMetrics note = SetPrintFont(ps, 2, 220);
    const std::string text = "(This calculation has been performed on a computer with a suspect Pentium processor!)";
    // Placed four note lines above the bottom edge, independent of y, and centred by its width in
    // the note's own font.
    ps.charStringAt({(W - ps.textWidth(text)) / 2, 4 * note.lMaxBaselineExt}, text);
  }

  // 13. Footer.
  PrintPageFooter(ps, in.now);
}

}  // namespace printing
