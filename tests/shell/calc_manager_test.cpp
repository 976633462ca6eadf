// The Calc Manager on its thread, driven from dialogs on this thread: cases, replies,
// control writes, slots, the print request; values against the annuity formula and the
// reply order against the engine run directly on the same data file.
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <memory>
#include <thread>

#include "cv_start_values.h"
#include "calc_session.h"
#include "datafile/data_file.h"
#include "datafile/memory_file.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/services/process_paths.h"
#include "platform/window.h"
#include "shell/testing/case_dialog.h"
#include "shell/testing/headless_program.h"
#include "shell_fixtures.h"
#include "valuation/recording_sink.h"

namespace shell {
namespace {

using namespace platform;
namespace val = orv::valuation;
using testing::CaseDialog;
using testing::HeadlessProgram;
using testing::TempDir;

constexpr val::PackedDate kToday = val::makeDate(2024, 1, 15);

CvDialogData startValues(unsigned mode) { return val::cvStartValues(mode, kToday, true, val::NationalSettings{}); }

// "$50,198.23" -> 50198.23
double money(const std::string& text) {
  std::string digits;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') digits += c;
  return digits.empty() ? NAN : std::stod(digits);
}

// 60 monthly payments of 1,000 at the end of each month, at an effective annual rate i.
double annuityCertain(double i) {
  const double j = std::pow(1 + i, 1.0 / 12) - 1;
  return 1000 * (1 - std::pow(1 + i, -5.0)) / j;
}

class CalcManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::installShippedDataFile(dir.path());
    program = std::make_unique<HeadlessProgram>(testing::setupIn(dir.path()));
    ASSERT_TRUE(program->startAndWaitRunning());
    calc = program->manager(Manager::Calc);
  }
  void TearDown() override {
    dialogs.clear();
    program->beginShutdown(0);
    const ProgramResult r = program->finish();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << r.poolAtEnd.blocks.size() << " blocks left";
  }
  CaseDialog& dialog() {
    dialogs.push_back(std::make_unique<CaseDialog>(calc));
    return *dialogs.back();
  }
  void settle() { ASSERT_TRUE(program->settle(Manager::Calc)); }

  TempDir dir;
  std::unique_ptr<HeadlessProgram> program;
  WindowHandle calc = 0;
  std::vector<std::unique_ptr<CaseDialog>> dialogs;
};

TEST_F(CalcManagerTest, ATermCertainCaseIsValuedAndRevaluedAfterAnEdit) {
  CaseDialog& d = dialog();
  d.open(startValues(val::TermCertain));
  settle();
  EXPECT_NEAR(money(d.controlText(cvid::PresentValue)), annuityCertain(0.075), 0.005) << d.controlText(cvid::PresentValue);
  d.clearReplies();
  d.commit(UM_CV_INTEREST, "5");
  settle();
  ASSERT_FALSE(d.replies().empty());
  EXPECT_EQ(d.replyTrace().front(), "U440") << "the echo of the entry comes first";
  EXPECT_NEAR(money(d.controlText(cvid::PresentValue)), annuityCertain(0.05), 0.005);
  d.close();
}

TEST_F(CalcManagerTest, TwoOpenCasesStayIndependent) {
  CaseDialog& a = dialog();
  CaseDialog& b = dialog();
  a.open(startValues(val::TermCertain));
  b.open(startValues(val::SingleLife));
  settle();
  const std::string aValue = a.controlText(cvid::PresentValue), bValue = b.controlText(cvid::PresentValue);
  ASSERT_FALSE(aValue.empty());
  ASSERT_FALSE(bValue.empty());
  EXPECT_NE(b.controlText(cvid::PrimaryAge), "");
  a.clearReplies();
  b.clearReplies();

  a.commit(UM_CV_INTEREST, "5");
  a.choice(cvid::Frequency, val::Quarterly);
  settle();
  EXPECT_FALSE(a.replies().empty());
  EXPECT_TRUE(b.replies().empty()) << "an edit of one case reached the other";
  EXPECT_EQ(b.controlText(cvid::PresentValue), bValue);
  EXPECT_NE(a.controlText(cvid::PresentValue), aValue);

  const std::string aNow = a.controlText(cvid::PresentValue);
  a.clearReplies();
  b.commit(UM_CV_INTEREST, "5");
  settle();
  EXPECT_TRUE(a.replies().empty());
  EXPECT_EQ(a.controlText(cvid::PresentValue), aNow);
  EXPECT_NE(b.controlText(cvid::PresentValue), bValue);
  a.close();
  b.close();
}

TEST_F(CalcManagerTest, AFiftyFirstOpenIsIgnoredUntilASlotIsFree) {
  std::vector<CaseDialog*> open;
  const CvDialogData data = startValues(val::TermCertain);
  for (int i = 0; i < 51; ++i) {
    open.push_back(&dialog());
    open.back()->open(data);
    if (i % 10 == 9) settle();  // the Calc Manager's queue holds 32 messages
  }
  settle();
  for (int i = 0; i < 50; ++i) ASSERT_FALSE(open[i]->controlText(cvid::PresentValue).empty()) << i;
  CaseDialog& last = *open[50];
  EXPECT_TRUE(last.controlText(cvid::PresentValue).empty());
  EXPECT_TRUE(last.replies().empty());
  last.commit(UM_CV_INTEREST, "5");
  settle();
  EXPECT_TRUE(last.replies().empty());

  open[7]->close();
  last.open(data);
  settle();
  EXPECT_FALSE(last.controlText(cvid::PresentValue).empty());
  for (int i = 0; i < 51; ++i)
    if (i != 7) open[i]->close();
}

TEST_F(CalcManagerTest, RequestsFromUnknownWindowsGetNoReply) {
  CaseDialog& stranger = dialog();
  stranger.commit(UM_CV_INTEREST, "5");
  stranger.choice(cvid::Frequency, val::Quarterly);
  stranger.print();
  EXPECT_EQ(stranger.commitSent(UM_CV_AMOUNT_OTHER, "12.00"), 0u);
  stranger.close();
  CaseDialog& former = dialog();
  former.open(startValues(val::TermCertain));
  settle();
  former.close();
  former.clearReplies();
  const std::string shown = former.controlText(cvid::PresentValue);
  former.commit(UM_CV_INTEREST, "5");
  settle();
  EXPECT_TRUE(stranger.replies().empty());
  EXPECT_TRUE(stranger.controlText(cvid::PresentValue).empty());
  EXPECT_TRUE(former.replies().empty()) << "a closed case answered";
  EXPECT_EQ(former.controlText(cvid::PresentValue), shown);
}

TEST_F(CalcManagerTest, AReplyShowsItsOwnRequestsTextWhileTheNextRequestIsServed) {
  CaseDialog& d = dialog();
  d.open(startValues(val::TermCertain));
  settle();
  std::string echo[2];
  const char* typed[2] = {"5", "6.5"};
  for (int k = 0; k < 2; ++k) {
    d.clearReplies();
    d.commit(UM_CV_INTEREST, typed[k]);
    settle();
    ASSERT_NE(d.lastUpdate(cvid::Interest), nullptr);
    echo[k] = d.lastUpdate(cvid::Interest)->text;
  }
  ASSERT_NE(echo[0], echo[1]);
  // Commits in a burst: this thread handles each reply as it comes, while the Calc Manager
  // is already serving the commits behind it.
  d.clearReplies();
  constexpr int kCommits = 60;
  for (int k = 0; k < kCommits; ++k) {
    while (!d.commit(UM_CV_INTEREST, typed[k % 2])) MessageQueue::current()->processPending();
    MessageQueue::current()->processPending();
  }
  settle();
  std::vector<std::string> seen;
  for (const auto& r : d.replies())
    if (r.code == UC_CV_UPDATE && r.id == cvid::Interest) seen.push_back(r.text);
  ASSERT_EQ(seen.size(), std::size_t(kCommits));
  for (int k = 0; k < kCommits; ++k) EXPECT_EQ(seen[k], echo[k % 2]) << "reply " << k;
  d.close();
}

// The dialog closes its case just as the Calc Manager writes the current age into it in
// the middle of an edit: the close is served while that write waits for this thread.
thread_local CaseDialog* closingDialog = nullptr;
thread_local WindowProc ageFieldProc = nullptr;
MResult ClosingAgeFieldProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::SetWindowText && closingDialog) {
    CaseDialog* dialog = closingDialog;
    closingDialog = nullptr;
    dialog->close();
  }
  return ageFieldProc(w, m, mp1, mp2);
}

TEST_F(CalcManagerTest, ACloseThatArrivesInTheMiddleOfAnEditFreesTheCaseOnlyAfterIt) {
  CaseDialog& d = dialog();
  d.open(startValues(val::SingleLife));
  settle();
  ASSERT_FALSE(d.controlText(cvid::PrimaryAge).empty());
  ageFieldProc = subclassWindow(dialogItem(d.window(), cvid::PrimaryAge), ClosingAgeFieldProc);
  closingDialog = &d;
  d.commit(UM_CV_PRIMARY_BIRTH, "1 May 1950");  // the ages first, then the whole chain
  settle();
  EXPECT_EQ(closingDialog, nullptr) << "the age was not written";
  // A stranger now: its requests get nothing.
  CaseDialog& same = d;
  const std::size_t before = same.replies().size();
  postMessage(calc, UM_CV_INTEREST, same.window(), mpFromPtr("5"));
  settle();
  EXPECT_EQ(same.replies().size(), before);
  // The slot is free again.
  CaseDialog& next = dialog();
  next.open(startValues(val::TermCertain));
  settle();
  EXPECT_FALSE(next.controlText(cvid::PresentValue).empty());
  next.close();
}

// A dialog on a thread of its own whose queue is full, and which waits in a send to the
// Calc Manager: the other-basis amount, retried until it is posted, must not stop the
// Calc Manager from serving that send, or neither thread goes on.
TEST_F(CalcManagerTest, TheOtherBasisRetryServesTheDialogsSendMeanwhile) {
  // 1 opened, 2 the send returned, 3 the amount arrived; shared with a thread that may hang
  auto stage = std::make_shared<std::atomic<int>>(0);
  std::thread owner([stage, calc = calc] {
    MessageQueue queue(4);
    CaseDialog d(calc);
    d.open(startValues(val::TermCertain));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (d.controlText(cvid::PresentValue).empty() && std::chrono::steady_clock::now() < deadline)
      queue.processPending();
    *stage = 1;
    while (postMessage(d.window(), msg::User + 0x0E01, 0, 0)) {
    }  // the queue is full now
    d.clearReplies();
    d.commit(UM_CV_AMOUNT, "2000");
    sleepMs(50);  // the Calc Manager is retrying the amount by now (too soon: the test only passes)
    d.commitSent(UM_CV_ADJUST_OTHER, "$1.00");
    *stage = 2;
    while (!d.lastUpdate(cvid::AmountOther) && std::chrono::steady_clock::now() < deadline) queue.processPending();
    if (d.lastUpdate(cvid::AmountOther)) *stage = 3;
    d.close();
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (stage->load() < 2 && std::chrono::steady_clock::now() < deadline) sleepMs(1);
  if (stage->load() < 2) {
    owner.detach();
    FAIL() << "the Calc Manager and the dialog wait for each other";
  }
  owner.join();
  EXPECT_EQ(stage->load(), 3);
}

// A stand-in Print Manager on this thread: records the print requests it is sent.
struct PrintSeen {
  WindowHandle dialog;
  std::string presentValue;
};
thread_local std::vector<PrintSeen>* printsSeen = nullptr;
MResult TestPrinterProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::User && lowWord(mp1) == PRINT_VALUATION) {
    // The Calc Manager waits while the case is read.
    const auto* c = mpToPtr<const val::ValuationCase>(mp2);
    printsSeen->push_back({c->hwndDialog, c->szPresentValue});
    return 1;
  }
  return defaultWindowProc(w, m, mp1, mp2);
}

TEST_F(CalcManagerTest, PrintsOnlyOnceThePrintManagersWindowIsKnown) {
  std::vector<PrintSeen> seen;
  printsSeen = &seen;
  registerClass("Test printer", TestPrinterProc, 0, 1);
  WindowSpec spec;
  spec.parent = kObjectRoot;
  spec.className = "Test printer";
  const WindowHandle printer = createWindow(spec);
  const WindowHandle realPrint = program->manager(Manager::Print);
  // The registry hands out the stand-in from now on, and the real one again at the end.
  postMessage(program->mainWindow(), UM_HANDLE, ID_PRINT_MANAGER, printer);
  struct Restore {
    WindowHandle main, real, printer;
    ~Restore() {
      postMessage(main, UM_HANDLE, ID_PRINT_MANAGER, real);
      destroyWindow(printer);
      printsSeen = nullptr;
    }
  } restore{program->mainWindow(), realPrint, printer};

  CaseDialog& d = dialog();
  const CvDialogData data = startValues(val::TermCertain);
  // Both queued before the Calc Manager takes the first: the open asks the main window for
  // the Print Manager, and the print request comes before the answer, so it is ignored.
  runOnWindowThread(calc, [&] {
    postMessage(calc, UM_CV_OPEN, d.window(), mpFromPtr(&data));
    postMessage(calc, UM_CV_PRINT, d.window(), 0);
    return MResult(0);
  });
  settle();
  settle();  // the answer has been taken
  EXPECT_TRUE(seen.empty());
  d.print();
  settle();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].dialog, d.window());
  EXPECT_EQ(seen[0].presentValue, d.controlText(cvid::PresentValue));
  d.close();
}

// The engine on the same data file, read directly, with every reply recorded.
class FileRates final : public val::RateSource {
 public:
  FileRates() : file_(std::make_unique<datafile::MemoryFile>(testing::readBytes(ORVELLO_SHIPPED_DAT))) {
    file_.load();
  }
  int getRates(std::string_view key, int shift, int column, double out[val::kRateColumnSize]) override {
    return file_.readRateColumn(key, shift, column, out);
  }

 private:
  datafile::DataFile file_;
};

std::vector<std::string> postedTrace(const val::testing::RecordingSink& sink) {
  using R = val::testing::Reply;
  std::vector<std::string> out;
  for (const R& r : sink.replies) {
    if (r.kind == R::Update) out.push_back(std::string(1, 'U').append(std::to_string(r.id)));
    if (r.kind == R::Error) out.push_back(std::string(1, 'E').append(std::to_string(r.id)));
    if (r.kind == R::Fixup) out.push_back("F");
  }
  return out;
}

TEST_F(CalcManagerTest, AnEditsRepliesArriveInTheEnginesOrder) {
  struct Edit {
    bool isChoice;
    std::uint32_t request;  // message, or control id for a choice
    std::string text;
    std::uint16_t value;
  };
  const std::vector<Edit> edits = {
      {false, UM_CV_INTEREST, "6.25", 0},   {true, cvid::Frequency, "", val::Quarterly},
      {false, UM_CV_SURVIVOR_PCT, "50", 0}, {false, UM_CV_INTEREST, "abc", 0},
      {false, UM_CV_SURVIVOR_PCT, "100", 0},
      {true, cvid::Type, "", val::SingleLife}, {false, UM_CV_AMOUNT, "2500", 0},
  };
  FileRates rates;
  val::testing::RecordingSink sink;
  val::CalcSession direct(sink, rates, val::NationalSettings{});
  const CvDialogData data = startValues(val::JointLife);
  direct.open(data, 1);
  std::size_t replies = 0;
  CaseDialog& d = dialog();
  d.open(data);
  settle();
  EXPECT_EQ(d.replyTrace(), postedTrace(sink)) << "opening";
  for (const Edit& e : edits) {
    sink.replies.clear();
    d.clearReplies();
    if (e.isChoice) {
      direct.choice(static_cast<val::ControlId>(e.request), e.value);
      d.choice(static_cast<std::uint16_t>(e.request), e.value);
    } else {
      direct.commit(e.request, e.text.c_str());
      d.commit(e.request, e.text);
    }
    settle();
    const auto expected = postedTrace(sink);
    replies += expected.size();
    EXPECT_EQ(d.replyTrace(), expected) << e.request << " " << e.text;
    EXPECT_EQ(d.controlText(cvid::PresentValue), direct.valuationCase().szPresentValue) << e.request;
    // Texts arrive as the case's own: compare each with the engine's.
    std::size_t k = 0;
    for (const auto& r : sink.replies) {
      if (r.kind != val::testing::Reply::Update && r.kind != val::testing::Reply::Error) continue;
      if (k >= d.replies().size()) break;
      const auto& got = d.replies()[k++];
      if (r.kind == val::testing::Reply::Update && std::holds_alternative<const char*>(r.value) &&
          std::get<const char*>(r.value) && got.mp2) {
        EXPECT_STREQ(mpToPtr<const char>(got.mp2), std::get<const char*>(r.value)) << r.id;
      }
      if (r.kind == val::testing::Reply::Error) {
        const std::string title = mpToPtr<const char>(got.mp2);
        EXPECT_EQ(title + "|" + (mpToPtr<const char>(got.mp2) + title.size() + 1), r.text);
      }
    }
  }
  EXPECT_GT(replies, 10u);
  EXPECT_EQ(d.selectedItem(cvid::JointForm), 0) << "a full survivor share selects the first joint form";
  d.close();
}

}  // namespace
}  // namespace shell
