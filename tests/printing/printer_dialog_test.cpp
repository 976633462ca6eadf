// The "Printer Setup" dialog as a user drives it: the preselected default queue, keys,
// the name field, no queue at all, and "Setup..." editing the queue's job properties.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/print/job_properties.h"
#include "platform/print/job_properties_dialog.h"
#include "platform/services/beep.h"
#include "platform/testing/user_input.h"
#include "printing/printer_setup_dialog.h"

namespace printing {
namespace {

using namespace platform;
using namespace platform::testing;
namespace pp = platform::print;

// Two queues whose table order differs from the list's sorted order; the second is the default.
struct Queues {
  // The entries point into this object's own arrays and vector, so it must not be copied, nor data
  // resized, while the block is in use. Just zeta has job properties and a printer list; alpha has
  // null for both.
  Queues() {
    pp::JobProperties p;
    data = pp::encodeJobProperties(p);
    entries[0] = {zeta, driverA, printers, static_cast<std::uint32_t>(data.size()), data.data(), 0, 0, 0};
    entries[1] = {alpha, driverB, nullptr, 0, nullptr, 0, 0, 0};
    b.pQueueTable = entries;
    b.cQueues = 2;
    // An index into the queue table, not a position in the list: entry 1 is alpha, which sorting
    // puts at list position 0.
    b.iQueueChoice = 1;
  }
  char zeta[8] = "zeta", alpha[8] = "alpha", driverA[16] = "Driver A", driverB[16] = "Driver B";
  // Two names, so that the Setup test can see the list cut down to its first one.
  char printers[16] = "p1,p2";
  // Setup edits these bytes in place, and the test decodes them afterwards.
  std::vector<std::uint8_t> data;
  QueueEntry entries[2];
  PrintManagerBlock b;
};

// Runs the dialog on the test's own thread, so typed keys take effect when pending messages are
// processed. The same block serves both rounds, which is how the kept name and queue carry over.
TEST(PrinterDialog, DefaultPreselectedKeysAndTheName) {
  MessageQueue q;
  Queues t;
  t.b.usPrintDialogMode = 1;
  const WindowHandle dlg = loadDialog(kDesktop, 0, PrinterDlgProc, printerDialogTemplate(true), &t.b);
  ASSERT_NE(dlg, 0u);
  EXPECT_EQ(windowText(dlg), "Printer Setup");
  EXPECT_EQ(items(dlg, IDL_PRINTER_QUEUES), (std::vector<std::string>{"alpha: Driver B", "zeta: Driver A"}));
  EXPECT_EQ(selection(dlg, IDL_PRINTER_QUEUES), std::vector<std::size_t>{0});
  EXPECT_TRUE(isEnabled(dlg, 1));
  EXPECT_TRUE(isEnabled(dlg, IDB_PRINTER_SETUP));
  EXPECT_EQ(systemModalWindow(), dlg);

  ASSERT_TRUE(chooseItem(dlg, IDL_PRINTER_QUEUES, std::size_t{1}));
  pressKey(Key::Enter);  // in the list: moves on, does not press OK
  EXPECT_FALSE(isDialogDismissed(dlg));
  ASSERT_TRUE(focus(dlg, IDE_PREPARED_FOR));
  typeText("Ann Lee");
  pressKey(Key::Enter);
  EXPECT_FALSE(isDialogDismissed(dlg));
  // Enter moved the focus on from the name field, just as it did in the list.
  EXPECT_NE(focusId(), IDE_PREPARED_FOR);
  pressKey(Key::F3);  // as OK
  processPending();
  EXPECT_TRUE(isDialogDismissed(dlg));
  EXPECT_EQ(t.b.iQueueChoice, 0) << "zeta is table entry 0";
  EXPECT_STREQ(t.b.szPreparedFor, "Ann Lee");
  EXPECT_EQ(systemModalWindow(), 0u);
  destroyWindow(dlg);

  // The next time: the name is shown again and the last queue chosen is preselected.
  const WindowHandle again = loadDialog(kDesktop, 0, PrinterDlgProc, printerDialogTemplate(true), &t.b);
  // List position 1 is zeta, table entry 0, the queue accepted with F3 in the first round.
  EXPECT_EQ(text(again, IDE_PREPARED_FOR), "Ann Lee");
  EXPECT_EQ(selection(again, IDL_PRINTER_QUEUES), std::vector<std::size_t>{1});
  ASSERT_TRUE(chooseItem(again, IDL_PRINTER_QUEUES, std::size_t{0}));
  ASSERT_TRUE(focus(again, IDE_PREPARED_FOR));
  typeText(" Jr");
  pressKey(Key::Escape);  // as Cancel: nothing kept
  processPending();
  EXPECT_TRUE(isDialogDismissed(again));
  // Position 0 was alpha, table entry 1. Had Escape stored it, this would be 1 and the name would
  // end in Jr.
  EXPECT_EQ(t.b.iQueueChoice, 0);
  EXPECT_STREQ(t.b.szPreparedFor, "Ann Lee");
  EXPECT_EQ(systemModalWindow(), 0u);
  destroyWindow(again);
}

// A default block has no queue table. The key is tried as well as the button, because F3 reaches
// OK without going through the disabled control.
TEST(PrinterDialog, NoQueueLeavesOnlyCancel) {
  MessageQueue q;
  PrintManagerBlock b;
  const WindowHandle dlg = loadDialog(kDesktop, 0, PrinterDlgProc, printerDialogTemplate(false), &b);
  EXPECT_TRUE(items(dlg, IDL_PRINTER_QUEUES).empty());
  EXPECT_FALSE(isEnabled(dlg, 1));
  EXPECT_FALSE(isEnabled(dlg, IDB_PRINTER_SETUP));
  EXPECT_FALSE(isVisible(dlg, IDE_PREPARED_FOR)) << "the listings' template has no name field";
  EXPECT_FALSE(click(dlg, 1));
  pressKey(Key::F3);
  processPending();
  EXPECT_FALSE(isDialogDismissed(dlg)) << "F3 with nothing chosen";
  EXPECT_TRUE(click(dlg, 2));
  EXPECT_TRUE(isDialogDismissed(dlg));
  destroyWindow(dlg);
}

// The dialog call blocks until the dialog is dismissed, so it runs on a second thread with its own
// message queue while this thread plays the user.
TEST(PrinterDialog, SetupEditsTheQueuesJobProperties) {
  Queues t;
  std::atomic<MResult> result{0};
  std::atomic<bool> done{false};
  std::thread owner([&] {  // the Print Manager's thread
    MessageQueue q;
    result = dialogBox(kDesktop, 0, PrinterDlgProc, printerDialogTemplate(false), &t.b);
    done = true;
  });
  // Polls about 5 s for a modal window other than the one given, so a dialog still on screen is
  // not mistaken for the next one. Returns 0 when time runs out.
  auto waitModal = [&](WindowHandle not_) {
    for (int i = 0; i < 5000; ++i) {
      const WindowHandle m = systemModalWindow();
      if (m && m != not_) return m;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WindowHandle{0};
  };
  const WindowHandle dlg = waitModal(0);
  ASSERT_NE(dlg, 0u);
  sendDialogItemMessage(dlg, IDL_PRINTER_QUEUES, msg::ListSelectItem, 1, 1);  // zeta
  ASSERT_TRUE(click(dlg, IDB_PRINTER_SETUP));
  const WindowHandle job = waitModal(dlg);
  ASSERT_NE(job, 0u) << "the job properties dialog takes the input while it is open";
  EXPECT_EQ(items(job, pp::kJobPaper), (std::vector<std::string>{"A4", "Letter", "Legal"}));
  EXPECT_EQ(text(job, pp::kJobCopies), "1");
  // Item 1 of A4, Letter and Legal is Letter, which the decoded properties must show at the end.
  sendDialogItemMessage(job, pp::kJobPaper, msg::ListSelectItem, 1, 1);
  ASSERT_TRUE(click(job, pp::kJobLandscape));
  setDialogItemText(job, pp::kJobCopies, "0");
  // Cleared just before the click, so the one beep counted below belongs to the refused copy
  // count.
  processBeeper().clearHistory();
  ASSERT_TRUE(click(job, 1));  // refused with a beep: copies 1 to 99
  // The beep comes from the other thread and may follow the click's return, hence the wait of up
  // to about 5 s.
  for (int i = 0; i < 5000 && processBeeper().history().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(processBeeper().history().size(), 1u);
  EXPECT_FALSE(isDialogDismissed(job));
  setDialogItemText(job, pp::kJobCopies, "3");
  ASSERT_TRUE(click(job, 1));
  ASSERT_EQ(waitModal(job), dlg) << "the printer dialog is modal again";
  EXPECT_FALSE(isDialogDismissed(dlg)) << "the dialog stays open after Setup";
  ASSERT_TRUE(click(dlg, 2));
  // Joining comes before the shared data is read: until then the dialog's thread may still be
  // writing the properties, the printer list and the choice.
  owner.join();
  // Read once the Print Manager's thread is done with them.
  const auto p = pp::decodeJobProperties(t.data.data(), t.data.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->paper, pp::Paper::Letter);
  EXPECT_TRUE(p->landscape);
  EXPECT_EQ(p->copies, 3);
  EXPECT_STREQ(t.printers, "p1") << "the queue's first printer";
  // The choice went from 1 to 0 although the dialog ended with Cancel, so Setup itself stores the
  // queue it edits. Choosing an item and cancelling does not, as the first test shows.
  EXPECT_EQ(t.b.iQueueChoice, 0);
  // The dialog's result is the id of the button that ended it, here Cancel.
  EXPECT_EQ(result.load(), 2);
}

TEST(JobPropertiesDialog, DataThatIsNotJobPropertiesIsAnError) {
  MessageQueue q;
  std::uint8_t junk[8] = {8, 0, 0, 0, 1, 2, 3, 4};
  // Two signs of failure are checked: the returned error value and the reason kept for
  // lastDeviceError.
  EXPECT_EQ(pp::postJobProperties(0, junk, sizeof junk), pp::kDevError);
  EXPECT_EQ(pp::lastDeviceError(), pp::kErrorInvalidDriverData);
}

}  // namespace
}  // namespace printing
