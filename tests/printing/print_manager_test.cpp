// The Print Manager on the program's threads: a report from the commuted value dialog's
// Print through the printer dialog to the PDF queue and to a real CUPS queue; the table
// and text listings; cancelled dialogs; the pool clean at the end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../platform_print/private_cupsd.h"
#include "pensiro/print_messages.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/window_paint.h"
#include "platform/testing/user_input.h"
#include "printing/printer_setup_dialog.h"
#include "shell/main_window.h"
#include "shell/testing/case_dialog.h"
#include "shell/testing/headless_program.h"
#include "shell/shell_fixtures.h"
#include "report_fixture.h"
#include "valuation/cv_start_values.h"
#include "valuation/valuation_enums.h"

namespace printing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using shell::Manager;
using shell::testing::CaseDialog;
using shell::testing::HeadlessProgram;
using shell::testing::TempDir;
namespace val = orv::valuation;

// Runs the headless program, answers its printer dialog from the test thread and reads the result
// back with command-line PDF tools. The fixture points PDF listings at a temporary folder, start()
// launches the program and hooks the main window, and TearDown shuts it down and checks the pool.
// A test sets CUPS_SERVER before start(), opens a case, has the Print Manager show its dialog,
// clicks 1 or 2, then waits for the output and settles the manager before reading it. Command
// output comes back as plain text with the exit status dropped, so a failed tool shows up as
// missing text.
std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A folder that does not exist yet gives an empty list through the error code, so callers can poll
// before the first listing is made. Sorting gives a fixed order, since a directory is read in no
// particular one.
std::vector<fs::path> pdfsIn(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".pdf") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Renders the first page to PNG beside the test's build folder, to look at.
void keepPng(const fs::path& pdf, const std::string& name) {
  const fs::path dir = fs::path(ORVELLO_ARTEFACTS);
  fs::create_directories(dir);
  // With -singlefile the tool writes exactly name.png, without a page number added, which is the
  // name checked next.
  run("pdftoppm -png -r 80 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + (dir / name).string() + "'");
  EXPECT_TRUE(fs::exists(dir / (name + ".png"))) << "pdftoppm made no page";
  // Text was drawn: a page without fonts to render comes out white (mean 1).
  const double mean = std::atof(run("identify -format '%[fx:mean]' '" + (dir / (name + ".png")).string() + "'").c_str());
  // The mean runs from 0 (black) to 1 (white). This lower bound also catches a failed identify:
  // its empty output becomes 0 through atof.
  EXPECT_GT(mean, 0.9);
  EXPECT_LT(mean, 0.998) << name << ".png is blank";
}

// The main window's status line as the Print Manager sets it (the main window is
// subclassed for the test; its own procedure still gets every message).
std::mutex statusMutex;
// Guarded by statusMutex: the main window's thread appends while the test thread reads or clears.
// It is shared by the tests in this file, so start() empties it.
std::vector<std::string> statusTexts;
// The procedure StatusSpy replaced, stored by start(). Atomic because the test thread writes it
// and the window's thread reads it.
std::atomic<platform::WindowProc> mainProc{nullptr};
// Copies the text while the message is being handled, so the record does not depend on the
// sender's buffer afterwards. A status message with a null pointer is passed on but not recorded.
platform::MResult StatusSpy(platform::WindowHandle w, platform::MsgId m, platform::MParam a, platform::MParam b) {
  if (m == UM_STATUS_TEXT && a) {
    std::lock_guard lock(statusMutex);
    statusTexts.emplace_back(platform::mpToPtr<const char>(a));
  }
  return mainProc.load()(w, m, a, b);
}
// Returns a copy made under the lock, so a test can compare it while the window's thread goes on
// adding texts.
std::vector<std::string> statuses() {
  std::lock_guard lock(statusMutex);
  return statusTexts;
}

// Holds one program per test in its own temporary folder, with helpers to reach its windows from
// the test thread.
class PrintManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // CUPS lets these two variables override the default destination. Left set, they could change
    // which queue the dialog preselects on a developer's machine.
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    shell::testing::installShippedDataFile(dir.path());
    out = dir.path() / "listings";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before start() launches the program that works in this folder.
    std::ofstream(dir.path() / "PENSIRO.INI") << "[ORVELL]\nPrintDirectory=" << out.string() << "\n";
  }
  // desktop: the desktop program's main window (the one the view shows) in place of the
  // headless one.
  void start(bool desktop = false) {
    shell::testing::HeadlessSetup setup = shell::testing::setupIn(dir.path());
    if (desktop)
      setup.adjust = [](shell::ProgramOptions& o) {
        o.mainWindowProc = shell::MainWindowProc;
        o.startupScreenMs = 20;
      };
    program = std::make_unique<HeadlessProgram>(setup);
    ASSERT_TRUE(program->startAndWaitRunning());
    {
      // Drops texts left by an earlier test. Clearing comes before the hook goes in, so nothing
      // recorded by the spy for this program is lost.
      std::lock_guard lock(statusMutex);
      statusTexts.clear();
    }
    mainProc = platform::subclassWindow(program->mainWindow(), StatusSpy);
  }
  // Also runs after a failed assertion, and when start() was never called there is nothing to
  // stop. The pool is inspected after the program has finished, which is how each test proves that
  // report copies and text lines were freed, on the printed and the cancelled paths alike.
  void TearDown() override {
    if (!program) return;
    program->beginShutdown();
    const shell::ProgramResult r = program->finish();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << r.poolAtEnd.blocks.size() << " blocks left";
  }
  // Polls for up to 20 s, settling the Calc Manager in each round so that the program's work moves
  // on between checks. The condition is tried once more after the deadline, so a slow last round
  // does not fail a test whose result has just arrived.
  template <class Done>
  bool waitUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      program->settle(Manager::Calc, 5s);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
  // The main window's own status line 0, read on its thread.
  std::string shownStatus() {
    std::string text;
    // The lambda writes into a local by reference, which works because the call returns after the
    // lambda has run on the window's thread.
    platform::runOnWindowThread(program->mainWindow(), [&]() -> platform::MResult {
      text = shell::statusLine(program->context(), 0);
      return 0;
    });
    return text;
  }
  // Takes whichever window is system modal, and returns 0 when none appears in time, so callers
  // check for 0 before clicking.
  platform::WindowHandle waitForPrinterDialog() {
    platform::WindowHandle d = 0;
    waitUntil([&] { return (d = platform::systemModalWindow()) != 0; });
    return d;
  }
  // Each dialog sits behind its own pointer, so the returned reference stays valid when a later
  // call makes the vector grow. Settling lets the Calc Manager finish opening the case before the
  // test uses it.
  CaseDialog& openCase(unsigned mode) {
    cases.push_back(std::make_unique<CaseDialog>(program->manager(Manager::Calc)));
    cases.back()->open(val::cvStartValues(mode, val::makeDate(2024, 1, 15), true, val::NationalSettings{}));
    program->settle(Manager::Calc);
    return *cases.back();
  }

  TempDir dir;
  fs::path out;
  std::unique_ptr<HeadlessProgram> program;
  // Declared after program and dir, so it is destroyed first: the case dialogs go before the
  // program object, and the temporary folder goes last.
  std::vector<std::unique_ptr<CaseDialog>> cases;
};

TEST_F(PrintManagerTest, ReportFromTheDialogsPrintToThePdfQueue) {
  setenv("CUPS_SERVER", "127.0.0.1:9", 1);  // no server there: only the PDF queue
  start();
  CaseDialog& c = openCase(val::SingleLife);
  ASSERT_TRUE(c.print());
  const platform::WindowHandle dlg = waitForPrinterDialog();
  ASSERT_NE(dlg, 0u);
  EXPECT_EQ(platform::windowText(dlg), "Printer Setup");
  // With no CUPS server answering, the built-in PDF queue is the whole list.
  EXPECT_EQ(platform::testing::items(dlg, IDL_PRINTER_QUEUES), std::vector<std::string>{"PDF: PDF file"});
  EXPECT_TRUE(platform::testing::isEnabled(dlg, 1));
  EXPECT_TRUE(platform::testing::isVisible(dlg, IDE_PREPARED_FOR));

  // The Calc Manager was released before the dialog showed: the case changes meanwhile,
  // the report prints the copy.
  c.commit(UM_CV_AMOUNT, "2000");
  // Lets the new amount be worked into the case while the printer dialog is still open. If the
  // Calc Manager were still held by the print request, the change could not go through here.
  program->settle(Manager::Calc);
  ASSERT_NE(c.controlText(cvid::PresentValue), "");
  platform::setDialogItemText(dlg, IDE_PREPARED_FOR, "Jane Doe");
  ASSERT_TRUE(platform::testing::click(dlg, 1));
  // The count shows just that a PDF exists. Settling the Print Manager afterwards lets it finish
  // before the file and the status texts are read.
  ASSERT_TRUE(waitUntil([&] { return pdfsIn(out).size() == 1; }));
  program->settle(Manager::Print);
  const fs::path pdf = pdfsIn(out)[0];
  EXPECT_EQ(pdf.filename().string().rfind("Orvello Printer Listing ", 0), 0u) << pdf;

  // The expected amount is the one from before the change: 1,000.00 a month times 12 is the
  // 12,000.00 a year in the same sentence. Had the report read the live case, it would show
  // 2,000.00, which is ruled out below.
  const std::string text = run("pdftotext -layout '" + pdf.string() + "' -");
  for (const char* t : {"Single Life Annuity Value Calculation", "Prepared For:", "Jane Doe", "Benefit Details:",
                        "$1,000.00 per month ($12,000.00 per year), paid monthly at the end of the month",
                        "Pension Begins:", "No Guarantee Period", "Actuarial Present Value of the above benefit",
                        "Assumptions used in valuing this benefit:", "Fractional Age Interpolation:",
                        "Prepared By:", "Orvello for OS/2 Warp"})
    EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  EXPECT_EQ(text.find("$2,000.00"), std::string::npos) << "the report changed with the case";
  const std::string fonts = run("pdffonts '" + pdf.string() + "'");
  EXPECT_NE(fonts.find("Times-Roman"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Times-Bold"), std::string::npos) << fonts;
  // pdffonts answers yes or no in its embedded, subset and unicode columns. No yes anywhere means
  // the PDF names the standard Times fonts without carrying font data.
  EXPECT_EQ(fonts.find(" yes "), std::string::npos) << fonts;
  keepPng(pdf, "valuation_report");
  // Compares the whole list, so an extra, missing or reordered status text fails too.
  EXPECT_EQ(statuses(), (std::vector<std::string>{"Preparing printer listing...", "Listing saved as " + pdf.string()}));
  EXPECT_EQ(shownStatus(), "Listing saved as " + pdf.string());

  // The next report's dialog shows the name again; Cancel prints nothing and frees the copy.
  ASSERT_TRUE(c.print());
  const platform::WindowHandle again = waitForPrinterDialog();
  ASSERT_NE(again, 0u);
  EXPECT_EQ(platform::dialogItemText(again, IDE_PREPARED_FOR), "Jane Doe");
  ASSERT_TRUE(platform::testing::click(again, 2));
  program->settle(Manager::Print);
  // Still the one PDF from the first print. That the cancelled report's copy was freed is checked
  // by TearDown.
  EXPECT_EQ(pdfsIn(out).size(), 1u);
  c.close();
}

TEST_F(PrintManagerTest, TableAndTextListingsThroughTheManager) {
  setenv("CUPS_SERVER", "127.0.0.1:9", 1);
  start();
  CaseDialog& owner = openCase(val::TermCertain);  // gives this thread a window to send from
  (void)owner;
  const platform::WindowHandle pm = program->manager(Manager::Print);
  // A list of names each ended by a zero and closed by an empty name: the written \0 after NOSUCH
  // and the literal's own terminator make the two zeros at the end. NOSUCH stands for a table the
  // data file lacks. Static storage keeps the names valid after the send returns.
  static const char keys[] = "CAN82M\0NOSUCH\0";
  // The answer has to come before the dialog is closed, because this same thread does the clicking
  // below.
  EXPECT_EQ(platform::sendMessage(pm, platform::msg::User, PRINT_DECREMENT_TABLES, platform::mpFromPtr(keys)), 0);
  platform::WindowHandle dlg = waitForPrinterDialog();
  ASSERT_NE(dlg, 0u);
  EXPECT_FALSE(platform::testing::isVisible(dlg, IDE_PREPARED_FOR)) << "the other template";
  ASSERT_TRUE(platform::testing::click(dlg, 1));
  ASSERT_TRUE(waitUntil([&] { return pdfsIn(out).size() == 1; }));
  program->settle(Manager::Print);
  const fs::path tables = pdfsIn(out)[0];
  const std::string page = run("pdftotext -layout '" + tables.string() + "' -");
  EXPECT_NE(page.find("Listing of Mortality Table Rates"), std::string::npos) << page;
  EXPECT_NE(page.find("CAN82M"), std::string::npos);
  EXPECT_NE(page.find("Values shown represent the probability that an"), std::string::npos);
  EXPECT_NE(page.find("This table cannot be read from the data file."), std::string::npos);
  // The run of spaces is pdfinfo's own column padding and must match exactly.
  EXPECT_NE(run("pdfinfo '" + tables.string() + "'").find("Pages:           2"), std::string::npos);
  keepPng(tables, "table_listing");

  // The text listing owns its pool lines: they are freed whether it prints or not.
  auto lines = [&](std::initializer_list<const char*> texts) {
    auto& ctx = program->context();
    // One slot more than there are texts, for the null that ends the array: two lines take three
    // slots. The array and its strings come from the pool, and the receiver frees them.
    auto** array = static_cast<char**>(shell::poolAllocate(ctx, (texts.size() + 1) * sizeof(char*)));
    std::size_t i = 0;
    for (const char* t : texts) array[i++] = shell::poolString(ctx, t, nullptr);
    array[i] = nullptr;
    return platform::mpFromPtr(array);
  };
  // This listing is cancelled, so its lines must be freed without being printed.
  platform::postMessage(pm, platform::msg::User, PRINT_TEXT_LINES, lines({"one\ttwo", "three"}));
  dlg = waitForPrinterDialog();
  ASSERT_NE(dlg, 0u);
  ASSERT_TRUE(platform::testing::click(dlg, 2));
  program->settle(Manager::Print);
  // The same lines with 1 in the upper half of the parameter, which selects the roman face; the
  // last check finds no Courier in the PDF.
  platform::postMessage(pm, platform::msg::User, platform::makeParam(PRINT_TEXT_LINES, 1), lines({"one\ttwo", "three"}));
  dlg = waitForPrinterDialog();
  ASSERT_NE(dlg, 0u);
  ASSERT_TRUE(platform::testing::click(dlg, 1));
  // The table listing and this one make two; the cancelled listing adds no file.
  ASSERT_TRUE(waitUntil([&] { return pdfsIn(out).size() == 2; }));
  program->settle(Manager::Print);
  const std::vector<fs::path> both = pdfsIn(out);
  const fs::path text = both[0] == tables ? both[1] : both[0];  // made in the same second: "(2)"
  const std::string listing = run("pdftotext -layout '" + text.string() + "' -");
  EXPECT_NE(listing.find("one"), std::string::npos) << listing;
  EXPECT_NE(listing.find("three"), std::string::npos);
  EXPECT_EQ(run("pdffonts '" + text.string() + "'").find("Courier"), std::string::npos) << "roman chosen";
}

TEST_F(PrintManagerTest, ASentReportAnswersBeforeItsDialogAndPrintsItsCopy) {
  setenv("CUPS_SERVER", "127.0.0.1:9", 1);
  start();
  CaseDialog& owner = openCase(val::TermCertain);  // gives this thread a window to send from
  (void)owner;
  orv::valuation::MemoryRateSource rates = testing::linearTables();
  testing::QuietSink sink;
  // A calculation session of the test's own, outside the program, so the test controls when the
  // sent case changes and when it is destroyed.
  val::CalcSession session(sink, rates, val::NationalSettings{});
  session.open(val::cvStartValues(val::TermCertain, val::makeDate(2000, 1, 1), true, val::NationalSettings{}), 7);
  auto sent = std::make_unique<val::ValuationCase>(session.valuationCase());
  // Keeps the value as it was when sent, to look for in the printed text after the case has
  // changed.
  const std::string value = sent->szPresentValue;
  ASSERT_FALSE(value.empty());

  // Were the answer to wait for the dialog, the watchdog would have to cancel it.
  std::atomic<bool> answered{false}, cancelled{false};
  std::thread watchdog([&] {
    // 1000 rounds of 10 ms give the send about 10 s. After that the watchdog presses Cancel from
    // its own thread, so a blocked send ends in a failed check and not in a hung test.
    for (int i = 0; i < 1000 && !answered; ++i) std::this_thread::sleep_for(10ms);
    if (answered) return;
    cancelled = true;
    if (const platform::WindowHandle d = platform::systemModalWindow()) platform::testing::click(d, 2);
  });
  platform::sendMessage(program->manager(Manager::Print), platform::msg::User, PRINT_VALUATION,
                        platform::mpFromPtr(sent.get()));
  answered = true;
  // The watchdog uses locals by reference, so it has to end before they go. Once answered is set
  // it leaves after at most one more short sleep.
  watchdog.join();
  EXPECT_FALSE(cancelled) << "PRINT_VALUATION waited for the printer dialog";

  // The sender's case changes (and goes) once answered: the report is the copy taken.
  session.commit(UM_CV_AMOUNT, "2000");
  *sent = session.valuationCase();
  // Without a real difference between the two values, finding the old one in the report would
  // prove nothing.
  ASSERT_NE(value, sent->szPresentValue);
  // Destroys the sender's case before the dialog is answered, so the report can be drawn from
  // nothing but the manager's copy.
  sent.reset();
  const platform::WindowHandle dlg = waitForPrinterDialog();
  ASSERT_NE(dlg, 0u);
  ASSERT_TRUE(platform::testing::click(dlg, 1));
  ASSERT_TRUE(waitUntil([&] { return pdfsIn(out).size() == 1; }));
  program->settle(Manager::Print);
  // Raw mode keeps the text in the order it was drawn, so the date and its value stay together in
  // one searchable string.
  const std::string text = run("pdftotext -raw '" + pdfsIn(out)[0].string() + "' -");
  EXPECT_NE(text.find("January 1, 2000 = " + value), std::string::npos) << text;
  EXPECT_EQ(text.find("$2,000.00"), std::string::npos) << text;
}

TEST_F(PrintManagerTest, TheDesktopMainWindowShowsTheStatus) {
  setenv("CUPS_SERVER", "127.0.0.1:9", 1);
  start(true);
  CaseDialog& owner = openCase(val::TermCertain);
  (void)owner;
  static const char keys[] = "ZERTAB\0";
  platform::sendMessage(program->manager(Manager::Print), platform::msg::User, PRINT_DECREMENT_TABLES,
                        platform::mpFromPtr(keys));
  const platform::WindowHandle dlg = waitForPrinterDialog();
  ASSERT_NE(dlg, 0u);
  ASSERT_TRUE(platform::testing::click(dlg, 1));
  ASSERT_TRUE(waitUntil([&] { return pdfsIn(out).size() == 1; }));
  program->settle(Manager::Print);
  const std::string saved = "Listing saved as " + pdfsIn(out)[0].string();
  // Read from the window itself and not from the spy, so it shows that the desktop procedure kept
  // the text it was passed.
  EXPECT_EQ(shownStatus(), saved);

  // And it paints it, as the view asks it to: the text on the window's first line.
  struct Texts final : platform::PaintSurface {
    platform::Rect bounds() const override { return {0, 0, 640, 480}; }
    platform::FontMetrics font() const override { return {16, 7, 4}; }
    void fillRect(const platform::Rect&, platform::Color) override {}
    // Keeps the text drawn at the top edge, the last one if there are several, and ignores the
    // rest of the window.
    void drawText(int, int top, std::string_view s, platform::Color) override {
      if (top == 0) firstLine = std::string(s);
    }
    std::string firstLine;
  } painted;
  // A sent message is handled before the call returns, so passing a pointer to the local surface
  // is enough.
  platform::sendMessage(program->mainWindow(), platform::msg::Paint, platform::mpFromPtr(&painted), 0);
  EXPECT_EQ(painted.firstLine, saved);
}

TEST_F(PrintManagerTest, ReportReachesARealCupsQueueAsPdf) {
  ORVTEST_NEED_PRIVATE_CUPSD();
  orvtest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.ready()) << cupsd.errorLog();
  // Set before start(), since the program learns its queues at start-up.
  setenv("CUPS_SERVER", cupsd.server().c_str(), 1);
  start();
  CaseDialog& c = openCase(val::JointLife);
  ASSERT_TRUE(c.print());
  const platform::WindowHandle dlg = waitForPrinterDialog();
  ASSERT_NE(dlg, 0u);
  EXPECT_EQ(platform::testing::items(dlg, IDL_PRINTER_QUEUES),
            (std::vector<std::string>{"orvtest: Orvello Test Printer", "PDF: PDF file"}));
  EXPECT_EQ(platform::testing::selection(dlg, IDL_PRINTER_QUEUES), std::vector<std::size_t>{0}) << "the CUPS default";
  ASSERT_TRUE(platform::testing::click(dlg, 1));
  program->settle(Manager::Print);
  std::string bytes;
  // The output file may be seen half written, so its size alone is not enough: the closing %%EOF
  // marker shows that the end has arrived. The last read stays in bytes for the checks below.
  ASSERT_TRUE(waitUntil([&] {
    bytes = orvtest::PrivateCupsd::read(cupsd.output());
    return bytes.size() > 1000 && bytes.find("%%EOF") != std::string::npos;
  }));
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  const fs::path copy = dir.path() / "arrived.pdf";
  std::ofstream(copy, std::ios::binary) << bytes;
  const std::string text = run("pdftotext -layout '" + copy.string() + "' -");
  EXPECT_NE(text.find("Joint Life Annuity Value Calculation"), std::string::npos) << text;
  EXPECT_NE(text.find("Male Mortality Table:"), std::string::npos);
  EXPECT_TRUE(pdfsIn(out).empty()) << "nothing went to the PDF queue";
  // A job sent to CUPS has no file to name, so the line is blanked with a single space where the
  // PDF queue reports the saved path.
  EXPECT_EQ(statuses(), (std::vector<std::string>{"Preparing printer listing...", " "}));

  // A queue that went away after start-up: the job cannot be opened.
  ASSERT_EQ(std::system(("lpadmin -h " + cupsd.server() + " -x orvtest").c_str()), 0);
  ASSERT_TRUE(c.print());
  const platform::WindowHandle gone = waitForPrinterDialog();
  ASSERT_NE(gone, 0u);
  ASSERT_TRUE(platform::testing::click(gone, 1));
  // Waits for the error box to be recorded before its title and text are read.
  ASSERT_TRUE(program->boxes().waitForCount(1, 20s));
  program->settle(Manager::Print);
  EXPECT_EQ(program->boxes().shown()[0].title, "PRINTER THREAD");
  EXPECT_EQ(program->boxes().shown()[0].text, "Unable to open Printer Device Context");
  EXPECT_EQ(statuses().back(), "Unable to open printer...");
  c.close();
}

}  // namespace
}  // namespace printing
