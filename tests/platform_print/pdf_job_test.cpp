// PDFs from the writer: the same bytes for the same input, standard fonts only, the text
// readable by a PDF reader; job properties; the PDF file queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/print/job_properties.h"
#include "platform/print/pdf_writer.h"
#include "platform/print/presentation_space.h"
#include "platform/print/print_job.h"
#include "platform/print/print_queues.h"

namespace platform::print {
namespace {

namespace fs = std::filesystem;

// Draws a fixed two-page A4 document and returns its bytes once endDocument has completed them.
// The default text holds a two-byte and a three-byte UTF-8 character; its last literal is split so
// that the "5" is not read as part of the hex escape.
std::string makePdf(DateTime when, const char* text = "Caf\xC3\xA9 costs \xE2\x82\xAC" "5") {
  PdfWriter pdf("Orvello Printer Listing", when);
  PresentationSpace ps(pdf, {11906, 16838});
  FontAttrs a;
  std::snprintf(a.szFacename, sizeof a.szFacename, "Times-Roman");
  ps.createLogFont(1, a);
  ps.setCharSet(1);
  ps.setCharBox(240);
  ps.charStringAt({1440, 14400}, text);
  ps.move({1440, 14000});
  ps.line({8000, 14000});
  ps.newFrame();
  // Font set 0 is the default, which the reader test expects to come out as Courier, so the second
  // page brings in a second font without a createLogFont call.
  ps.setCharSet(0);
  ps.charStringAt({1440, 14400}, "Page two in Courier");
  std::string error;
  EXPECT_TRUE(ps.endDocument(&error)) << error;
  return pdf.bytes();
}

// Runs a shell command and returns its standard output. If the command cannot be run the result is
// empty, which the searches for expected text then report as a failure.
std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// mkdtemp writes the chosen name over the X's, so the template has to be a writable array and not
// a string literal. The caller removes the folder.
fs::path tempDir() {
  char tmpl[] = "/tmp/orv-print.XXXXXX";
  return mkdtemp(tmpl);
}

// The single-digit month, day, minutes and seconds and the zero hour show whether file names are
// padded: this moment becomes "2026-03-04 00.05.09".
const DateTime kWhen{2026, 3, 4, 0, 5, 9, 0, 3};

TEST(PdfWriter, SameInputSameBytesAndTheDateCounts) {
  const std::string a = makePdf(kWhen), b = makePdf(kWhen);
  ASSERT_GT(a.size(), 500u);
  EXPECT_EQ(a.substr(0, 5), "%PDF-");
  EXPECT_EQ(a, b);
  DateTime later = kWhen;
  // One minute is the whole difference between the inputs, so the document date must reach the
  // bytes for the results to differ.
  later.minutes = 6;
  EXPECT_NE(makePdf(later), a);
}

TEST(PdfWriter, ReadersSeeStandardFontsAndEveryText) {
  const fs::path dir = tempDir();
  const fs::path file = dir / "t.pdf";
  std::ofstream(file, std::ios::binary) << makePdf(kWhen);
  const std::string fonts = run("pdffonts " + file.string());
  EXPECT_NE(fonts.find("Times-Roman"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Courier"), std::string::npos) << fonts;
  // pdffonts prints yes or no in its embedded, subset and unicode columns, so the absence of any
  // yes covers embedding.
  EXPECT_EQ(fonts.find(" yes "), std::string::npos) << "nothing embedded:\n" << fonts;
  const std::string text = run("pdftotext -layout " + file.string() + " -");
  EXPECT_NE(text.find("Caf\xC3\xA9 costs \xE2\x82\xAC" "5"), std::string::npos) << text;
  EXPECT_NE(text.find("Page two in Courier"), std::string::npos);
  const std::string info = run("pdfinfo " + file.string());
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  // The page size in twips divided by 20 gives points: 11906 / 20 = 595.3 and 16838 / 20 = 841.9.
  EXPECT_NE(info.find("595.3 x 841.9 pts (A4)"), std::string::npos) << info;
  fs::remove_all(dir);
}

TEST(JobProperties, RoundTripAndRefusals) {
  JobProperties p;
  p.kind = QueueKind::PdfFile;
  p.paper = Paper::Legal;
  p.landscape = true;
  p.copies = 3;
  p.options = "sides=two-sided-long-edge\n";
  const auto bytes = encodeJobProperties(p);
  // A fixed part of 20 bytes is followed by the option text, here 26 bytes, which makes 46 in all.
  ASSERT_EQ(bytes.size(), 20u + p.options.size());
  // Comparing one byte with the whole size works because 46 fits in the lowest byte, which is
  // stored first.
  EXPECT_EQ(bytes[0], bytes.size());  // the first word is the size
  EXPECT_EQ(decodeJobProperties(bytes.data(), bytes.size()), p);
  // Legal is 8.5 by 14 inches, or 12240 by 20160 twips at 1440 to the inch; landscape swaps the
  // two.
  EXPECT_EQ(pageSizeOf(p), (PageSize{20160, 12240}));
  auto bad = bytes;
  bad[14] = 0;  // no copies
  EXPECT_FALSE(decodeJobProperties(bad.data(), bad.size()));
  // Dropping the last byte makes the length disagree with the size stored in the data, and the
  // decoder refuses it rather than return shortened options.
  EXPECT_FALSE(decodeJobProperties(bytes.data(), bytes.size() - 1));
  EXPECT_FALSE(decodeJobProperties(nullptr, 0));
  EXPECT_EQ(paperFromMedia("iso_a4_210x297mm"), Paper::A4);
  EXPECT_EQ(paperFromMedia("Letter"), Paper::Letter);
  EXPECT_FALSE(paperFromMedia("A3"));
}

TEST(PdfQueue, JobsBecomeNewFilesNamedForTheDocumentAndTime) {
  const fs::path dir = tempDir();
  JobProperties p;
  p.kind = QueueKind::PdfFile;
  const auto data = encodeJobProperties(p);
  JobSettings s;
  s.pdfDirectory = dir / "listings";  // made when missing
  s.now = kWhen;
  s.documentDate = kWhen;
  std::string first;
  // Both rounds use the same title and time, so the second meets the first one's file name and has
  // to take the "(2)" name.
  for (int i = 0; i < 2; ++i) {
    std::string error;
    auto job = PrintJob::open("PDF", data.data(), data.size(), "Orvello Printer Listing", s, &error);
    ASSERT_TRUE(job) << error;
    // The page drawn on is the A4 paper less a quarter inch on every edge.
    EXPECT_EQ(job->ps().pageSize(), (PageSize{11906 - 2 * kDefaultMargin, 16838 - 2 * kDefaultMargin}));
    job->ps().charStringAt({720, 720}, "hello");
    const JobResult r = job->finish();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.where, (dir / "listings" /
                        (i == 0 ? "Orvello Printer Listing 2026-03-04 00.05.09.pdf"
                                : "Orvello Printer Listing 2026-03-04 00.05.09 (2).pdf"))
                           .string());
    std::ifstream in(r.where, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (i == 0) first = bytes;
    else EXPECT_EQ(bytes, first) << "the second file is a copy, not an overwrite";
  }
  std::string error;
  // Damaged properties are refused when the job is opened, before there is anything to draw on.
  EXPECT_FALSE(PrintJob::open("PDF", data.data(), data.size() - 1, "x", s, &error));
  EXPECT_NE(error.find("not readable"), std::string::npos);
  // A folder that cannot be made is an error, not a lost listing reported as printed.
  std::ofstream(dir / "file") << "x";
  // The parent is an ordinary file, so creating the folder fails even for root, which a folder
  // with its write permission removed would not ensure.
  s.pdfDirectory = dir / "file" / "sub";
  auto job = PrintJob::open("PDF", data.data(), data.size(), "x", s, &error);
  // Opening succeeds although the folder cannot be made; the failure comes out of finish. A caller
  // therefore has to check the result of finish before reporting a listing as printed.
  ASSERT_TRUE(job);
  EXPECT_FALSE(job->finish().ok);
  fs::remove_all(dir);
}

TEST(PdfQueue, DocumentsFolderFollowsUserDirs) {
  const fs::path dir = tempDir();
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
  // No user-dirs.dirs exists yet, so the answer is the Documents folder under HOME, whether or not
  // that folder exists.
  EXPECT_EQ(defaultDocumentsDirectory(), dir / "Documents");
  fs::create_directories(dir / "cfg");
  std::ofstream(dir / "cfg/user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  // The second call sees the file written since the first, so the answer must not be cached. $HOME
  // inside the quotes is replaced by the variable's value.
  EXPECT_EQ(defaultDocumentsDirectory(), dir / "Dokumente");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform::print
