// Reports as PDF: every text drawn is found by a PDF reader, only standard fonts are used,
// and the pages render (kept as PNGs in the build tree to look at).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/print/pdf_writer.h"
#include "report_fixture.h"

namespace printing::testing {
namespace {

namespace fs = std::filesystem;

// Returns whatever the command writes to standard output, gathered in blocks of up to 4096 bytes
// until fread gives 0. If popen fails the result is an empty string, so callers judge a tool by
// its output or by the file it leaves.
std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Blanks collapsed, since a reader spaces words by their positions.
std::string squeeze(const std::string& s) {
  std::string out;
  for (char c : s) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
    // A blank at the start or after a kept space is dropped, so "a \n b" becomes "a b", while a
    // single trailing space stays.
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// The same case is drawn twice: writePdf puts it into a file, then expectEveryTextFound draws it
// through the fixture and looks for each recorded text in that file. Both calls therefore need the
// same case, page and name.
class ReportPdfTest : public ReportTest {
 protected:
  fs::path writePdf(const ValuationCase& c, const std::string& name, PageSize page, const std::string& preparedFor) {
    platform::print::PdfWriter pdf("Orvello Printer Listing", platform::DateTime{2026, 12, 19, 0, 5, 0, 0, 6});
    {
      // The inner scope ends the presentation space before pdf.bytes() is read below.
      platform::print::PresentationSpace ps(pdf, page);
      const auto fonts = ps.queryFonts();
      const FontChoice choice = ChoosePrintFonts(fonts.data(), fonts.size());
      bindPrintFonts(ps, fonts, {{1, choice.romanBold, true}, {2, choice.romanNormal, false}});
      ReportInputs in;
      in.preparedFor = preparedFor;
      in.now = platform::DateTime{2026, 12, 19, 0, 5, 0, 0, 6};
      in.tableTitle = [](const char* key) -> std::optional<std::string> {
        return std::string(key) == "CAN82M" ? "Canadian 1982 Male Mortality" : "Canadian 1982 Female Mortality";
      };
      printValuationReport(ps, c, in);
      std::string error;
      EXPECT_TRUE(ps.endDocument(&error)) << error;
    }
    const fs::path dir = ORVELLO_ARTEFACTS;
    fs::create_directories(dir);
    const fs::path file = dir / (name + ".pdf");
    std::ofstream(file, std::ios::binary) << pdf.bytes();
    // With -singlefile pdftoppm adds no page number, so the picture is exactly name.png, and only
    // the first page is rendered.
    run("pdftoppm -png -r 80 -singlefile '" + file.string() + "' '" + (dir / name).string() + "'");
    EXPECT_TRUE(fs::exists(dir / (name + ".png")));
    // The mean runs from 0 for black to 1 for white; drawn text pulls it below that of an empty
    // page.
    const double mean = std::atof(run("identify -format '%[fx:mean]' '" + (dir / (name + ".png")).string() + "'").c_str());
    EXPECT_LT(mean, 0.998) << name << ".png is blank: no fonts to render the text?";
    return file;
  }

  void expectEveryTextFound(const ValuationCase& c, const fs::path& pdf, PageSize page, const std::string& name) {
    const std::string text = squeeze(run("pdftotext -raw '" + pdf.string() + "' -"));
    for (const DrawCall& call : draw(c, name, page).calls)
      EXPECT_NE(text.find(squeeze(call.text)), std::string::npos) << call.text;
    const std::string fonts = run("pdffonts '" + pdf.string() + "'");
    for (const char* f : {"Times-Roman", "Times-Bold"}) EXPECT_NE(fonts.find(f), std::string::npos) << fonts;
    // pdffonts answers yes or no in its embedded, subset and Unicode columns, so a yes in one of
    // them fails this check.
    EXPECT_EQ(fonts.find(" yes "), std::string::npos) << "embedded fonts:\n" << fonts;
  }
};

TEST_F(ReportPdfTest, DeferredJointLifeOnLetter) {
  open(2);
  commit(UM_CV_COMMENCE, "1/1/2010");
  choose(cvid::PreBenefit, PreContinue);
  choose(cvid::Guarantee, GuarPayments);
  commit(UM_CV_GUAR_PERIOD, "120");
  const fs::path pdf = writePdf(vc(), "report_joint_letter", kLetter, "Jane Doe");
  expectEveryTextFound(vc(), pdf, kLetter, "Jane Doe");
}

TEST_F(ReportPdfTest, TermCertainOnLandscapeLetter) {
  open(0);
  choose(cvid::AdjustKind, ByAmount);
  commit(UM_CV_ADJUST_DATE, "1/1/2002");
  commit(UM_CV_ADJUST_AMOUNT, "100");
  const fs::path pdf = writePdf(vc(), "report_term_landscape", kLetterLandscape, "");
  expectEveryTextFound(vc(), pdf, kLetterLandscape, "");
  // Eleven by 8.5 inches at 72 points to the inch is 792 x 612.
  EXPECT_NE(run("pdfinfo '" + pdf.string() + "'").find("792 x 612 pts"), std::string::npos);
}

}  // namespace
}  // namespace printing::testing
