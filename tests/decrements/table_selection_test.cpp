// The inspect and print selections driven as a user does against a running program.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "decrement_fixture.h"
#include "decrements/table_dialog_ids.h"
#include "decrements/table_selection.h"
#include "pensiro/packet_messages.h"

namespace decrements {
namespace {

using namespace platform;
namespace ui = platform::testing;
using testing::DecrementDialogs;
using testing::sentKeyLists;

// Runs the inspect and print selections against a started program: a choice in the list enables
// OK, which either fetches the table into the record or sends the chosen keys to the Print
// Manager. These lines are the expected list for the shipped data file, and the tests choose by
// zero-based position in it, so their order matters. In a line the key follows five blanks and is
// padded to fourteen characters before the title. Tables of our own must be added before start()
// and come after these eight. The last test leaves the recorder out and follows a choice through
// to a PDF.
const std::vector<std::string> kShippedLines = {
    "     CAN82M        US Decennial Life Table 1980 (NCHS), male",
    "     CAN82F        US Decennial Life Table 1980 (NCHS), female",
    "     UP94M         UP-94 Uninsured Pensioner Table (SOA), male",
    "     UP94F         UP-94 Uninsured Pensioner Table (SOA), female",
    "     GAM83M        1983 Group Annuity Mortality Table (SOA), male",
    "     GAM83F        1983 Group Annuity Mortality Table (SOA), female",
    "     ZERTAB        A table where all of the rates are zero",
    "     ONETAB        A table where all of the rates are ones",
};

TEST_F(DecrementDialogs, InspectListsEveryTableAndOkFetchesTheChosenOne) {
  start();
  TableDialogData& data = record();
  const WindowHandle d = open(InspectSelectionProc, inspectSelectionTemplate(), &data);
  EXPECT_EQ(windowText(d), kInspectTitle);
  EXPECT_EQ(ui::text(d, tsel::Prompt), kInspectPrompt);
  EXPECT_EQ(ui::items(d, tsel::List), kShippedLines);
  EXPECT_FALSE(ui::isEnabled(d, tsel::Ok));

  ui::pressKey(ui::Key::F3);  // nothing chosen: nothing happens
  EXPECT_FALSE(isDialogDismissed(d));
  ASSERT_TRUE(ui::chooseItem(d, tsel::List, 2));
  EXPECT_TRUE(ui::isEnabled(d, tsel::Ok));
  ui::pressKey(ui::Key::F3);
  EXPECT_TRUE(isDialogDismissed(d));
  EXPECT_EQ(data.table.header.key(), "UP94M");
  EXPECT_EQ(data.table.header.type(), 1);

  // The same rates the data file gives for column 0, shift 0.
  double rates[125];
  // The buffer carries the request to the Packet Manager and the rates back, so it must be packed
  // before it is sent.
  PackRateRequest(rates, 0, RATE_COLUMN_Q);
  ASSERT_EQ(sendMessage(program_->manager(shell::Manager::Packet), UM_GET_RATES, mpFromPtr("UP94M"), mpFromPtr(rates)), 0);
  // Compared exactly, for all 125 ages and not only those of the table: both ways must deliver the
  // same values.
  for (int i = 0; i < 125; ++i) EXPECT_EQ(data.table.adRates[i], rates[i]) << i;
  EXPECT_DOUBLE_EQ(data.table.adRates[0], 0.000637) << "age 1 of the published table";
}

TEST_F(DecrementDialogs, EightCharacterKeysKeepTheirLastCharacter) {
  // An eight-character key fills its column further than the shipped ones do, and "Q" is the other
  // extreme with seven more blanks. They become items 8 and 9.
  addTable("SALARY07", 7, "20,1.0\n21,1.04\n22,1.0816\n");
  addTable("Q", 2, "30,0.1\n");
  start();
  TableDialogData& data = record();
  const WindowHandle d = open(InspectSelectionProc, inspectSelectionTemplate(), &data);
  const auto items = ui::items(d, tsel::List);
  ASSERT_EQ(items.size(), kShippedLines.size() + 2);
  EXPECT_EQ(items[8], "     SALARY07      Our own SALARY07");
  ASSERT_TRUE(ui::chooseItem(d, tsel::List, 8));
  ui::pressKey(ui::Key::Enter);  // Enter on the list acts as OK
  ASSERT_TRUE(isDialogDismissed(d));
  EXPECT_EQ(data.table.header.key(), "SALARY07");
  // Rates are stored at age - 1, so age 21 is at index 20.
  EXPECT_DOUBLE_EQ(data.table.adRates[20], 1.04);

  freeTableDialogData(data_);
  // Without this record() would hand back the freed record instead of a new one.
  data_ = nullptr;
  TableDialogData& again = record();
  const WindowHandle d2 = open(InspectSelectionProc, inspectSelectionTemplate(), &again);
  ASSERT_TRUE(ui::chooseItem(d2, tsel::List, 9));
  ASSERT_TRUE(ui::click(d2, tsel::Ok));
  ui::processPending();
  EXPECT_EQ(again.table.header.key(), "Q") << "padding blanks only are removed";
}

TEST_F(DecrementDialogs, CancelLeavesTheRecordAndTheDataFileAlone) {
  start();
  // Read after the program has started, so that only what the dialogs do can make a difference.
  const auto before = dataFileBytes();
  TableDialogData& data = record();
  const WindowHandle d = open(InspectSelectionProc, inspectSelectionTemplate(), &data);
  ASSERT_TRUE(ui::chooseItem(d, tsel::List, 0));
  ui::pressKey(ui::Key::Escape);
  EXPECT_TRUE(isDialogDismissed(d));
  EXPECT_TRUE(data.table.header.isFree());
  // A new record has positive infinity, the mark of an undefined rate, at every age. A cancelled
  // choice must not have replaced even one of them.
  for (double r : data.table.adRates) EXPECT_TRUE(std::isinf(r) && r > 0);

  const WindowHandle p = open(PrintSelectionProc, printSelectionTemplate(), &ctx());
  ASSERT_TRUE(ui::chooseItem(p, tsel::List, 1));
  ASSERT_TRUE(ui::click(p, tsel::Cancel));
  ui::processPending();
  EXPECT_TRUE(isDialogDismissed(p));
  EXPECT_EQ(dataFileBytes(), before);
}

TEST_F(DecrementDialogs, PrintSendsTheChosenKeysInListOrder) {
  start();
  // The selection takes its Print Manager from the run's record as it starts.
  auto& slot = ctx().managers[static_cast<int>(shell::Manager::Print)];
  // The recorder stands in only while the dialog opens.
  const WindowHandle real = slot.exchange(recorder_);
  const WindowHandle d = open(PrintSelectionProc, printSelectionTemplate(), &ctx());
  // The real Print Manager goes back at once, so the rest of the program and its shutdown find it
  // in its place. The dialog keeps the recorder it has already taken.
  slot.store(real);
  EXPECT_EQ(windowText(d), kPrintTitle);
  EXPECT_EQ(ui::text(d, tsel::Prompt), kPrintPrompt);
  EXPECT_EQ(ui::items(d, tsel::List), kShippedLines);
  EXPECT_FALSE(ui::isEnabled(d, tsel::Ok));
  ui::pressKey(ui::Key::F3);
  EXPECT_FALSE(isDialogDismissed(d));
  EXPECT_TRUE(sentKeyLists().empty());

  // Toggled in the order 6, 1, 3, 3: item 3 cancels itself out, and 1 and 6 remain. They are sent
  // as CAN82F and ZERTAB, by position and not by time of choice.
  ASSERT_TRUE(ui::toggleItem(d, tsel::List, 6));
  ASSERT_TRUE(ui::toggleItem(d, tsel::List, 1));
  ASSERT_TRUE(ui::toggleItem(d, tsel::List, 3));
  ASSERT_TRUE(ui::toggleItem(d, tsel::List, 3));  // chosen and given up again
  EXPECT_TRUE(ui::isEnabled(d, tsel::Ok));
  ASSERT_TRUE(ui::click(d, tsel::Ok));
  ui::processPending();
  EXPECT_TRUE(isDialogDismissed(d));
  // All keys travel in one message, not one message for each table.
  ASSERT_EQ(sentKeyLists().size(), 1u);
  EXPECT_EQ(sentKeyLists()[0], (std::vector<std::string>{"CAN82F", "ZERTAB"}));
}

TEST_F(DecrementDialogs, GivingUpEveryChoiceDisablesOkAgain) {
  start();
  const WindowHandle d = open(PrintSelectionProc, printSelectionTemplate(), &ctx());
  ASSERT_TRUE(ui::toggleItem(d, tsel::List, 4));
  EXPECT_TRUE(ui::isEnabled(d, tsel::Ok));
  ASSERT_TRUE(ui::toggleItem(d, tsel::List, 4));
  EXPECT_FALSE(ui::isEnabled(d, tsel::Ok));
  // A disabled button does not take the click, which is reported as false.
  EXPECT_FALSE(ui::click(d, tsel::Ok));
  ui::pressKey(ui::Key::Escape);
  EXPECT_TRUE(isDialogDismissed(d));
}

}  // namespace
}  // namespace decrements

namespace decrements {
namespace {

using namespace platform;
namespace ui = platform::testing;
using namespace std::chrono_literals;

// Returns what the command writes to its standard output. If it cannot be started the text is
// empty, and as the exit status is dropped, a failure shows only when the caller does not find the
// text it looks for.
std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST_F(DecrementDialogs, TwoChosenTablesPrintThroughThePrintManager) {
  setenv("CUPS_SERVER", "127.0.0.1:9", 1);  // no server there: only the PDF queue
  unsetenv("PRINTER");
  unsetenv("LPDEST");
  const std::filesystem::path out = dir_.path() / "listings";
  // The print directory has to be in the settings file before the program starts.
  std::ofstream(dir_.path() / "PENSIRO.INI") << "[ORVELL]\nPrintDirectory=" << out.string() << "\n";
  start();
  const WindowHandle d = open(PrintSelectionProc, printSelectionTemplate(), &ctx());
  ASSERT_TRUE(ui::toggleItem(d, tsel::List, 5));  // GAM83F
  // Chosen after item 5 but listed before it, so UP94M has to be on the first page.
  ASSERT_TRUE(ui::toggleItem(d, tsel::List, 2));  // UP94M
  ASSERT_TRUE(ui::click(d, tsel::Ok));
  ui::processPending();
  ASSERT_TRUE(isDialogDismissed(d));

  // Repeats until the condition holds or 20 seconds have passed. The condition is asked once more
  // at the end, so it must bear being called again after it was true.
  auto waitUntil = [&](auto done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < end) {
      program_->settle(shell::Manager::Calc, 5s);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  };
  WindowHandle printer = 0;
  // The condition also stores the handle, which the click below needs.
  ASSERT_TRUE(waitUntil([&] { return (printer = systemModalWindow()) != 0; })) << "the printer dialog";
  ASSERT_TRUE(ui::click(printer, 1));
  auto pdfs = [&] {
    std::vector<std::filesystem::path> found;
    // With an error code a directory that does not exist yet gives an empty list instead of an
    // exception, so this can be polled before anything is printed.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(out, ec))
      if (e.path().extension() == ".pdf") found.push_back(e.path());
    return found;
  };
  ASSERT_TRUE(waitUntil([&] { return pdfs().size() == 1; }));
  // A file can be seen before it is complete, so the Print Manager is left to finish before the
  // PDF is read.
  program_->settle(shell::Manager::Print);
  const std::string pdf = pdfs()[0].string();
  // Two tables, each on a page of its own. The blanks are those pdfinfo prints, so they must match
  // exactly.
  EXPECT_NE(run("pdfinfo '" + pdf + "'").find("Pages:           2"), std::string::npos);
  const std::string first = run("pdftotext -f 1 -l 1 -layout '" + pdf + "' -");
  const std::string second = run("pdftotext -f 2 -l 2 -layout '" + pdf + "' -");
  EXPECT_NE(first.find("UP94M"), std::string::npos) << "list order, not the order chosen\n" << first;
  EXPECT_NE(second.find("GAM83F"), std::string::npos) << second;
  EXPECT_NE(first.find("Listing of Mortality Table Rates"), std::string::npos);
}

}  // namespace
}  // namespace decrements
