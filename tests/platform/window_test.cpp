// Windows: creation (and its refusal), window words, subclassing, text, visibility, ids.
#include <gtest/gtest.h>

#include "platform/atom.h"
#include "platform/font_info.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window_list.h"
#include "platform/window_paint.h"

#include <thread>

using namespace platform;

namespace {

struct Created {
  void* data = nullptr;
  void* params = nullptr;
  int destroyed = 0;
};
// Shared by all windows of the "Recording" class and not reset by the fixture, so a test that
// counts destructions must clear the counter first.
Created created;

MResult refusingProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  // The creation data points to an int, and 0 there makes the answer 1, which refuses the window.
  // Any other value, or no data at all, answers 0 and lets it be created.
  if (m == msg::Create) return mpToPtr<int>(mp1) && *mpToPtr<int>(mp1) == 0 ? 1 : 0;
  return defaultWindowProc(w, m, mp1, mp2);
}

MResult recordingProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Create) {
    created.data = mpToPtr<void>(mp1);
    created.params = mpToPtr<void>(mp2);
  }
  if (m == msg::Destroy) ++created.destroyed;
  return defaultWindowProc(w, m, mp1, mp2);
}

// A subclass that upper-cases every text set on the window and passes the rest on.
MResult upperProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  // Window word 1 holds the procedure that was replaced. It must be stored before the next message
  // reaches the window, since each message is passed on through it.
  auto previous = reinterpret_cast<WindowProc>(windowWord(w, 1));
  if (m == msg::SetWindowText) {
    std::string s = mpToPtr<const char>(mp1);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The changed text is a local, so the pointer is valid only until this call returns.
    return previous(w, m, mpFromPtr(s.c_str()), mp2);
  }
  return previous(w, m, mp1, mp2);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerClass("Refusing", refusingProc, 0, 1);
    // The last argument is the number of window words. This class needs two, one for a test's own
    // pointer and one for the procedure that upperProc calls.
    registerClass("Recording", recordingProc, 0, 2);
  }
  WindowHandle make(const char* cls, WindowHandle parent = kDesktop, std::uint16_t id = 0,
                    std::uint32_t style = ws::Visible, void* data = nullptr) {
    WindowSpec s;
    s.parent = parent;
    s.className = cls;
    s.id = id;
    s.style = style;
    s.createData = data;
    return createWindow(s);
  }
  MessageQueue queue_;
};

}  // namespace

TEST_F(WindowTest, CreationCarriesDataAndParamsAndAnswerOneRefusesTheWindow) {
  int refuse = 0, accept = 1;
  EXPECT_EQ(make("Refusing", kObjectRoot, 0, 0, &refuse), 0u);
  EXPECT_NE(make("Refusing", kObjectRoot, 0, 0, &accept), 0u);
  EXPECT_EQ(make("NoSuchClass"), 0u);

  int data = 5, params = 6;
  WindowSpec s;
  s.className = "Recording";
  s.createData = &data;
  s.createParams = &params;
  ASSERT_NE(createWindow(s), 0u);
  EXPECT_EQ(created.data, &data);
  EXPECT_EQ(created.params, &params);
}

TEST_F(WindowTest, WindowWordsHoldPointersAndOutOfRangeWordsFail) {
  WindowHandle w = make("Recording");
  int record = 0;
  EXPECT_TRUE(setWindowPtr(w, 0, &record));
  EXPECT_EQ(windowPtr<int>(w, 0), &record);
  // Valid words are 0 and 1, so 2 is the first outside the range. Writing there reports failure,
  // but reading gives 0, which a valid word may hold as well.
  EXPECT_FALSE(setWindowWord(w, 2, 1));  // the class has two words
  EXPECT_EQ(windowWord(w, 2), 0u);
  EXPECT_EQ(windowWord(0x7FFFFFFF, 0), 0u);
}

TEST_F(WindowTest, SubclassReturnsThePreviousProcedureWhichGetsWhatItPassesOn) {
  WindowHandle w = make("Recording");
  WindowProc previous = subclassWindow(w, upperProc);
  EXPECT_EQ(previous, &recordingProc);
  // Subclassing does not fill the word that upperProc reads, so this has to come before the text
  // is set.
  setWindowWord(w, 1, reinterpret_cast<MParam>(previous));
  EXPECT_EQ(windowProc(w), &upperProc);
  setWindowText(w, "Term Certain");
  EXPECT_EQ(windowText(w), "TERM CERTAIN");
  // There is room for four characters and the terminator, so "TERM CERTAIN" is cut to "TERM". The
  // returned 4 leaves the terminator out.
  char small[5];
  EXPECT_EQ(queryWindowText(w, small, sizeof small), 4u);  // cut to the buffer, terminated
  EXPECT_STREQ(small, "TERM");
}

TEST_F(WindowTest, ChildrenGoWithTheirParentAndObjectWindowsAreNeverVisible) {
  created.destroyed = 0;
  WindowHandle frame = make("Recording");
  WindowHandle child = make("Recording", frame, 7);
  WindowHandle object = make("Recording", kObjectRoot, 1003);
  EXPECT_EQ(windowFromId(frame, 7), child);
  EXPECT_EQ(frameOf(child), frame);
  EXPECT_TRUE(isChild(child, frame));
  EXPECT_TRUE(isWindowVisible(child));
  // The object window was made with the visible style, the default of make, and still does not
  // count as visible because it hangs under the object root.
  EXPECT_FALSE(isWindowVisible(object));
  showWindow(frame, false);
  EXPECT_FALSE(isWindowVisible(child));  // hidden with its parent
  EXPECT_TRUE(destroyWindow(frame));
  // The frame and its child make two. The object window has another parent and is not destroyed
  // with them.
  EXPECT_EQ(created.destroyed, 2);
  EXPECT_FALSE(isWindow(child));
  EXPECT_FALSE(destroyWindow(frame));
}

TEST_F(WindowTest, SystemCommandsMinimizeRestoreAndCloseThroughTheDefaultProcedure) {
  WindowHandle frame = make("Recording");
  // Without this the paint message could still be waiting and be taken below in place of the close
  // message.
  queue_.processPending();  // its first paint
  sendMessage(frame, msg::SysCommand, sc::Minimize, cmdsrc::Menu);
  EXPECT_EQ(windowState(frame), WindowState::Minimized);
  sendMessage(frame, msg::SysCommand, sc::Restore, cmdsrc::Menu);
  EXPECT_EQ(windowState(frame), WindowState::Normal);
  // Close posts msg::Close, whose default posts the system's quit to the thread.
  sendMessage(frame, msg::SysCommand, sc::Close, cmdsrc::Menu);
  QueueMessage m;
  // The message is taken off the queue here as well as looked at; otherwise getMessage below would
  // return the same close message and succeed.
  ASSERT_TRUE(queue_.peekMessage(m));
  EXPECT_EQ(m.msg, msg::Close);
  queue_.dispatchMessage(m);
  // getMessage answers false for the quit message, which is how an ordinary loop learns that it
  // should end.
  EXPECT_FALSE(queue_.getMessage(m));  // msg::Quit
}

TEST_F(WindowTest, TaskListEntriesCanBeChangedSwitchedToAndRemoved) {
  WindowHandle frame = make("Recording");
  // Minimized first, so that the test can see switchTo restore the window as well as activate it.
  setWindowState(frame, WindowState::Minimized);
  SwitchHandle e = addSwitchEntry(frame, "Single Life\nAnnuity Value");
  ASSERT_NE(e, 0u);
  EXPECT_EQ(switchHandleOf(frame), e);
  EXPECT_TRUE(changeSwitchEntry(e, "Joint Life"));
  bool found = false;
  for (auto& s : switchEntries()) found |= s.handle == e && s.title == "Joint Life";
  EXPECT_TRUE(found);
  EXPECT_TRUE(switchTo(e));
  EXPECT_EQ(windowState(frame), WindowState::Normal);
  EXPECT_EQ(activeWindow(), frame);
  EXPECT_TRUE(removeSwitchEntry(e));
  EXPECT_FALSE(removeSwitchEntry(e));
  // An entry needs a living window, so an unknown handle gives 0 instead of an entry.
  EXPECT_EQ(addSwitchEntry(0x7FFFFFFF, "none"), 0u);
}

TEST(Atoms, SameNameSameNumberWithoutCaseAndTheLastDeleteRemovesIt) {
  MsgId a = addAtom("Orvello.Install.Done");
  ASSERT_GE(a, kFirstAtom);
  // Adding a name that differs only in case counts as a second use of the same atom, so two
  // deletes are needed below. Looking it up does not add a use.
  EXPECT_EQ(addAtom("orvello.install.DONE"), a);
  EXPECT_EQ(findAtom("ORVELLO.INSTALL.DONE"), a);
  // The spelling of the first add is kept; the later one does not replace it.
  EXPECT_EQ(atomName(a), "Orvello.Install.Done");
  EXPECT_NE(addAtom("another"), a);
  EXPECT_TRUE(deleteAtom(a));
  EXPECT_EQ(findAtom("Orvello.Install.Done"), a);  // one use left
  EXPECT_TRUE(deleteAtom(a));
  EXPECT_EQ(findAtom("Orvello.Install.Done"), 0u);
  EXPECT_FALSE(deleteAtom(a));
  EXPECT_EQ(addAtom("#300"), 300u);  // integer atoms are their number
  // 0 is the answer for failure, so it cannot be a valid integer atom.
  EXPECT_EQ(addAtom("#0"), 0u);
  EXPECT_EQ(addAtom(""), 0u);
}

TEST_F(WindowTest, FontMetricsHeadlessAreTheDefaultFontsAndDialogUnitsFollowThem) {
  WindowHandle w = make("Recording");
  FontMetrics f;
  ASSERT_TRUE(windowFontMetrics(w, f));
  EXPECT_EQ(f.lineHeight, 16);
  EXPECT_EQ(f.averageCharWidth, 7);
  EXPECT_EQ(f.maxDescender, 4);
  EXPECT_FALSE(windowFontMetrics(0x7FFFFFFF, f));
  std::int16_t height = 0, width = 0, descender = 0;
  // The results come back through pointers and the return value tells success. For a missing
  // window the height is set to 0 instead of keeping its old 16, and null pointers are accepted
  // for values the caller does not want.
  EXPECT_EQ(FontInfo(w, &height, &width, &descender), 1);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(descender, 4);
  EXPECT_EQ(FontInfo(0x7FFFFFFF, &height, nullptr, nullptr), 0);
  EXPECT_EQ(height, 0);
  // 4 units across are one average character (7 px), 8 down one line (16 px).
  EXPECT_EQ(dialogUnitsToPixels(kDefaultFontMetrics, 8, 16, 40, 12), (Rect{14, 32, 70, 24}));
}

namespace {
int paints = 0;
// Paints as the main window does: a pale grey ground and one line of status text.
MResult paintingProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::Paint) {
    ++paints;
    auto* s = mpToPtr<PaintSurface>(mp1);
    s->fillRect(s->bounds(), Color{204, 204, 204});
    s->drawText(0, s->font().lineHeight * 2, "Preparing printer listing...", Color{0, 0, 0});
    return 0;
  }
  return defaultWindowProc(w, m, mp1, mp2);
}
}  // namespace

TEST_F(WindowTest, AShownWindowPaintsOnceHoweverOftenItIsInvalidated) {
  registerClass("Painting", paintingProc);
  paints = 0;
  WindowSpec s;
  s.className = "Painting";
  s.rect = {0, 0, 300, 200};
  WindowHandle w = createWindow(s);  // hidden: no paint
  // Showing the window already makes it due for painting. The two further requests merge with that
  // one, and the paint runs when the queue is processed.
  showWindow(w, true);
  invalidateWindow(w);
  invalidateWindow(w);
  queue_.processPending();
  EXPECT_EQ(paints, 1);
  auto ops = lastPaint(w);
  // The record covers just the latest paint. Its size is asserted first because the lines below
  // index into it.
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, PaintOp::Fill);
  EXPECT_EQ(ops[0].rect, (Rect{0, 0, 300, 200}));
  EXPECT_EQ(ops[1].text, "Preparing printer listing...");
  EXPECT_EQ(ops[1].rect.y, 32);  // the third line of 16 pixels
  // The earlier paint has settled all requests so far, so a new one is needed to bring about a
  // second paint.
  invalidateWindow(w);
  queue_.processPending();
  EXPECT_EQ(paints, 2);
}

TEST_F(WindowTest, TheQueueItselfTakesPostsFromAnyThread) {
  // This post goes to the queue and not to a window, so the message arrives with window 0. The
  // posting thread has no queue of its own.
  std::thread t([this] { EXPECT_TRUE(queue_.post(msg::User + 9, 1, 2)); });
  t.join();
  QueueMessage m;
  ASSERT_TRUE(queue_.getMessage(m));
  EXPECT_EQ(m.window, 0u);
  EXPECT_EQ(m.msg, msg::User + 9);
  EXPECT_EQ(screenSize().cx, 1024);  // headless default
}
