// Every report case the layout distinguishes, drawn on letter and landscape paper: each
// text in one of the report's faces and sizes, on the page, and never over another text on
// its baseline; an empty name leaves out the whole name line.
#include <algorithm>
#include <set>

#include "platform/print/standard_fonts.h"
#include "platform/print/winansi.h"
#include "report_fixture.h"

namespace printing::testing {
namespace {

using platform::print::findStandardFont;
using platform::print::textTwips;
using platform::print::utf8ToWinAnsi;

const char* const kCases[] = {"term certain",  "yearly amount paid monthly",    "annual annuity",
                               "change to the payment", "guarantee in years, bi-annual", "deferred joint life, benefit 1"};

class ReportCasesTest : public ReportTest {
 protected:
  void makeCase(int i) {
    switch (i) {
      case 0: open(0); break;
      case 1:
        open(1);
        choose(cvid::AmountBasis, PerYear);
        commit(UM_CV_AMOUNT, "12000");
        break;
      case 2:
        open(1);
        choose(cvid::Frequency, Annually);
        break;
      case 3:
        open(1);
        choose(cvid::AdjustKind, ToAmount);
        commit(UM_CV_ADJUST_DATE, "1/1/2002");
        commit(UM_CV_ADJUST_AMOUNT, "1000");
        break;
      case 4:
        open(1);
        choose(cvid::Frequency, BiAnnually);
        choose(cvid::Guarantee, GuarYears);
        commit(UM_CV_GUAR_PERIOD, "10");
        break;
      default:
        open(2);
        commit(UM_CV_COMMENCE, "1/1/2010");
        choose(cvid::PreBenefit, PreContinue);
        break;
    }
  }
};

int widthOf(const DrawCall& c) { return textTwips(*findStandardFont(c.face), utf8ToWinAnsi(c.text), c.size); }

void expectSoundLayout(const Report& r, PageSize page, const std::string& what) {
  const std::set<std::string> faces{"Times-Roman", "Times-Bold"};
  const std::set<int> sizes{400, 320, 240, 220, 180};  // title, name line, body, processor note, footer
  for (const DrawCall& c : r.calls) {
    EXPECT_TRUE(faces.count(c.face)) << what << ": " << c.face << " for " << c.text;
    EXPECT_TRUE(sizes.count(c.size)) << what << ": size " << c.size << " for " << c.text;
    EXPECT_GE(c.at.x, 0) << what << ": " << c.text;
    EXPECT_LE(c.at.x + widthOf(c), page.cx) << what << ": beyond the right edge: " << c.text;
    EXPECT_GT(c.at.y, 0) << what << ": " << c.text;
    EXPECT_LT(c.at.y, page.cy) << what << ": " << c.text;
  }
  for (std::size_t i = 0; i < r.calls.size(); ++i)
    for (std::size_t j = i + 1; j < r.calls.size(); ++j) {
      const DrawCall &a = r.calls[i], &b = r.calls[j];
      if (a.at.y != b.at.y || a.text.empty() || b.text.empty()) continue;
      const bool apart = a.at.x + widthOf(a) <= b.at.x || b.at.x + widthOf(b) <= a.at.x;
      EXPECT_TRUE(apart) << what << ": \"" << a.text << "\" over \"" << b.text << "\"";
    }
}

TEST_F(ReportCasesTest, EveryCaseOnLetterAndLandscapeWithAndWithoutAName) {
  for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i)
    for (PageSize page : {kLetter, kLetterLandscape})
      for (const char* name : {"", "Jane Doe"}) {
        makeCase(i);
        const std::string what = std::string(kCases[i]) + (page == kLetter ? ", letter" : ", landscape") +
                                 (*name ? ", named" : ", no name");
        const Report r = draw(vc(), name, page);
        expectSoundLayout(r, page, what);
        EXPECT_EQ(r.has("Prepared For:"), *name != '\0') << what;
        // Without a name the heading moves up to where the name line would have been.
        const DrawCall& title = r.calls.front();
        const DrawCall& heading = r.calls[*name ? 3 : 1];  // after the label and the name
        EXPECT_EQ(heading.size, 240) << what;
        EXPECT_LT(heading.at.y, title.at.y) << what;
        if (!*name) {
          EXPECT_EQ(r.calls.size() + 2, draw(vc(), "Jane Doe", page).calls.size()) << what;
        }
      }
}

}  // namespace
}  // namespace printing::testing
