// What the dialog sends, seen by a Calc Manager that only records: the opening record, the
// choice values (list positions converted), the commits with their own texts, Print, and
// the close before the record goes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pensiro/calc_messages.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/message_queue.h"
#include "platform/services/shared_pool.h"
#include "platform/testing/user_input.h"
#include "platform/window.h"
#include "valuation_dialog/cv_dialog.h"
#include "valuation_dialog/cv_templates.h"

namespace {

using namespace platform;
namespace ut = platform::testing;

// One message as the recorder received it. What may change or vanish later, the text and the
// record's presence, is captured on arrival; the raw parameters are kept for checks on the
// pointers themselves.
struct Sent {
  MsgId msg;
  MParam mp1, mp2;
  std::string text;       // a commit's text as it was when it arrived
  bool recordAlive = true;  // at UC_CV_CLOSE: the dialog's record still there
};

// Globals, because a window procedure is a plain function with no way to reach the fixture. A null
// g_sent switches the recording off.
std::vector<Sent>* g_sent = nullptr;
WindowHandle g_dialog = 0;

MResult RecordingCalcProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Create || m == msg::Destroy || !g_sent) return defaultWindowProc(w, m, mp1, mp2);
  Sent s{m, mp1, mp2, {}, true};
  // Opening, printing and choices fall inside the same message range but carry no text: mp2 is a
  // record for the first and two packed words for a choice. Reading those as a string would follow
  // a wrong pointer.
  if (m >= UM_CV_PRIMARY_BIRTH && m <= UM_CV_ADJUST_OTHER && m != UM_CV_OPEN && m != UM_CV_PRINT && m != UM_CV_CHOICE &&
      mp2)
    s.text = mpToPtr<const char>(mp2);
  // Has to be looked up while the message is being handled. By the time the key press returns to
  // the test, the record is already gone.
  if (m == msg::User) s.recordAlive = orv::cvdialog::cvDialogData(g_dialog) != nullptr;
  g_sent->push_back(s);
  return 0;
}

class DialogProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code ec;
    pool = SharedPool::create(ec);
    ASSERT_TRUE(pool);
    registerClass("recording calc", RecordingCalcProc, 0, 1);
    WindowSpec spec;
    spec.parent = kObjectRoot;
    spec.className = "recording calc";
    calc = createWindow(spec);
    // Set last, so the messages of the recorder's own creation are not in the list.
    g_sent = &sent;
  }
  void TearDown() override {
    // Cleared first, so destroying the recorder adds nothing more.
    g_sent = nullptr;
    destroyWindow(calc);
  }
  WindowHandle open(std::uint16_t mode, WindowHandle help = 0) {
    orv::cvdialog::CvDialogContext c;
    c.pool = pool.get();
    c.hwndCalcManager = calc;
    c.hwndHelp = help;
    c.today = (2024u << 16) | (1u << 8) | 15u;
    const WindowHandle d = orv::cvdialog::loadCvDialog(c, orv::cvdialog::cvTemplateId(mode, true));
    // Known only once loading returns, which is early enough: the opening message does not use it,
    // only the later close does.
    g_dialog = d;
    showWindow(d, true);
    ut::processPending();
    return d;
  }
  std::vector<std::pair<std::uint16_t, std::uint16_t>> choices() const {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
    // A choice packs the control in the low word of mp2 and the value in the high word, giving
    // pairs such as {414, 2}.
    for (const Sent& s : sent)
      if (s.msg == UM_CV_CHOICE) out.emplace_back(lowWord(s.mp2), highWord(s.mp2));
    return out;
  }

  MessageQueue queue{256};
  std::unique_ptr<SharedPool> pool;
  WindowHandle calc = 0;
  std::vector<Sent> sent;
};

TEST_F(DialogProtocol, OpensWithItsRecordAndClosesBeforeFreeingIt) {
  const WindowHandle d = open(1);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front().msg, UM_CV_OPEN);
  EXPECT_EQ(sent.front().mp1, d);
  const auto* data = mpToPtr<const CvDialogData>(sent.front().mp2);
  // The manager gets the dialog's own record, not a copy. That is why the close must reach it
  // before the record is freed.
  EXPECT_EQ(data, orv::cvdialog::cvDialogData(d));
  EXPECT_EQ(data->usType, 1);
  EXPECT_STREQ(data->szInterestRate, "7.5");
  ut::click(d, 736);
  EXPECT_EQ(sent.back().msg, UM_CV_PRINT);
  ut::pressKey(ut::Key::F3);
  ASSERT_EQ(sent.back().msg, msg::User);
  EXPECT_EQ(lowWord(sent.back().mp1), UC_CV_CLOSE);
  EXPECT_EQ(sent.back().mp2, d);
  EXPECT_TRUE(sent.back().recordAlive) << "the case goes before the record";
  EXPECT_EQ(orv::cvdialog::cvDialogData(d), nullptr);
  // Checked before destroyWindow(), so it is the close, not the window's destruction, that must
  // empty the pool.
  EXPECT_TRUE(pool->report().blocks.empty());
  destroyWindow(d);
}

TEST_F(DialogProtocol, ListPositionsBecomeTheCasesValues) {
  const WindowHandle d = open(0);
  sent.clear();
  ASSERT_TRUE(ut::chooseItem(d, cvid::Timing, 0));     // "Advance "
  ASSERT_TRUE(ut::chooseItem(d, cvid::Timing, 1));     // "Arrears " is 2
  ASSERT_TRUE(ut::chooseItem(d, cvid::Duration, 0));   // "Until Stop Date " is 1 without "For Life "
  ASSERT_TRUE(ut::chooseItem(d, cvid::Duration, 0));   // unchanged: nothing sent
  ASSERT_TRUE(ut::chooseItem(d, cvid::Frequency, 6));  // quarterly
  using P = std::pair<std::uint16_t, std::uint16_t>;
  // Five picks give four messages. Timing positions 0 and 1 become 0 and 2, since this list has no
  // middle; Duration position 0 becomes 1; picking the same Duration again sends nothing.
  EXPECT_EQ(choices(), (std::vector<P>{{414, 0}, {414, 2}, {409, 1}, {415, 6}}));
  sendMessage(d, msg::Command, 1, 0);
  destroyWindow(d);
  // A single life dialog does list "For Life ", so Duration needs no shift here. The sexes count
  // from 1, so position 1 is sent as 2.
  const WindowHandle l = open(1);
  sent.clear();
  ASSERT_TRUE(ut::chooseItem(l, cvid::PrimarySex, 1));  // "Female " is 2
  ASSERT_TRUE(ut::chooseItem(l, cvid::Duration, 1));    // with "For Life ": the position
  EXPECT_EQ(choices(), (std::vector<P>{{404, 2}, {409, 1}}));
  sendMessage(l, msg::Command, 1, 0);
  destroyWindow(l);
}

TEST_F(DialogProtocol, EachCommitKeepsTheTextItWasMadeWith) {
  const WindowHandle d = open(0);
  sent.clear();
  for (const char* rate : {"4", "5"}) {
    ut::focus(d, cvid::Interest);
    ut::pressKey(ut::Key::End);
    // Five presses are enough for both the starting "7.5" and the "4" typed in the first round.
    for (int i = 0; i < 5; ++i) ut::pressKey(ut::Key::Backspace);
    ut::typeText(rate);
    ut::pressKey(ut::Key::Tab);
  }
  // These are the pointers as sent, not the texts copied on arrival. If both commits shared one
  // buffer, the first would now read "5". They are read before the dialog closes.
  std::vector<const char*> pointers;
  for (const Sent& s : sent)
    if (s.msg == UM_CV_INTEREST) pointers.push_back(mpToPtr<const char>(s.mp2));
  ASSERT_EQ(pointers.size(), 2u);
  // Read after both: each request still points to its own text.
  EXPECT_STREQ(pointers[0], "4");
  EXPECT_STREQ(pointers[1], "5");
  // The record itself holds just the latest text.
  EXPECT_STREQ(orv::cvdialog::cvDialogData(d)->szInterestRate, "5");
  sendMessage(d, msg::Command, 1, 0);
  destroyWindow(d);
}

TEST_F(DialogProtocol, HelpShowsTheFocusedFieldsPanelAndFollowsActivation) {
  // With one window in both roles, help messages land in the same list as the requests.
  const WindowHandle d = open(0, calc);  // the recorder stands for the help instance too
  ASSERT_TRUE(ut::focus(d, cvid::Interest));
  sent.clear();
  ut::pressKey(ut::Key::F1);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().msg, hm::DisplayHelp);
  EXPECT_EQ(sent.back().mp1, 2609u) << "the interest of a term certain annuity";
  // Activation names the dialog to the help instance, and deactivation sends 0 in its place.
  sendMessage(d, msg::Activate, 1, 0);
  ut::processPending();
  EXPECT_EQ(sent.back().msg, hm::SetActiveWindow);
  EXPECT_EQ(sent.back().mp1, d);
  sendMessage(d, msg::Activate, 0, 0);
  ut::processPending();
  EXPECT_EQ(sent.back().mp1, 0u);
  sendMessage(d, msg::Command, 1, 0);
  destroyWindow(d);
}

}  // namespace
