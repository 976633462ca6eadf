// The help manager: the help file's format and its errors, panels by number, the index,
// context help by the focused control, keys help through the active window, and the help
// file the program ships holding every panel the program names.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace platform {
namespace {

// Panel 20 stands before panel 10 although its title sorts after it, so file order and title order
// differ and the index test can tell which one is used. The ":see 10" line also comes before panel
// 10 is defined, so a link can be checked only once the whole text has been read.
constexpr char kSample[] =
    "# comment\n"
    ":panel 20 Zebra\n"
    "First line\n"
    "joined.\n"
    "\n"
    "* an item\n"
    "= Heading\n"
    "after it.\n"
    ":see 10\n"
    ":panel 10 Apple\n"
    "Text.\n";

TEST(HelpLibrary, ParsesPanelsParagraphsItemsAndLinks) {
  std::string why;
  auto lib = HelpLibrary::parse(kSample, &why);
  ASSERT_TRUE(lib) << why;
  ASSERT_EQ(lib->panels().size(), 2u);
  const HelpPanel* z = lib->panel(20);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->title, "Zebra");
  // "First line" and "joined." follow each other without a blank line and become one paragraph.
  // The "* " and "= " lines stand alone, so "after it." is not drawn into the heading above it,
  // and the comment and the blank line leave no paragraph.
  EXPECT_EQ(z->paragraphs, (std::vector<std::string>{"First line joined.", "* an item", "= Heading", "after it."}));
  EXPECT_EQ(z->seeAlso, (std::vector<std::uint16_t>{10}));
  EXPECT_EQ(lib->panel(99), nullptr);
  EXPECT_EQ(lib->indexPanel().seeAlso, (std::vector<std::uint16_t>{10, 20})) << "by title";
  // The sample defines no such panel, so the library must supply it by itself.
  ASSERT_TRUE(lib->panel(kUsingHelpPanel));
  EXPECT_EQ(lib->panel(kUsingHelpPanel)->title, "Using Help");
}

TEST(HelpLibrary, RefusesMalformedFilesWithTheLine) {
  struct Case {
    const char* text;
    const char* why;
  };
  // The reason needs to contain just the fragment given here, so its wording may change around
  // that. Panel 0 is refused like a number that cannot be read, which keeps 0 free as the answer
  // for no panel, as contextPanel gives for an empty table.
  for (const Case& c : {Case{"text first\n:panel 1 A\n", "line 1"}, Case{":panel x A\n", "bad panel line"},
                        Case{":panel 1 A\n:panel 1 B\n", "twice"}, Case{":panel 1 A\n:see 2\n", "missing panel 2"},
                        Case{":panel 0 A\n", "bad panel line"}}) {
    std::string why;
    EXPECT_FALSE(HelpLibrary::parse(c.text, &why)) << c.text;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// Stands in for a real viewer and keeps the panel numbers in the order shown, but just the latest
// title. The tests compare the whole list, so an extra panel fails them as surely as a missing
// one.
struct Recorder final : HelpViewer {
  std::vector<std::uint16_t> shown;
  std::string title;
  void show(WindowHandle, const std::string& t, const HelpPanel& p, const HelpLibrary&) override {
    shown.push_back(p.number);
    title = t;
  }
  void setCoverPage(WindowHandle, int, int, int, int) override {}
  void closed(WindowHandle) override {}
};

MResult KeysProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  // The answer to this query is a panel number, here the sample's Zebra panel, which the help
  // instance then shows.
  if (m == hm::QueryKeysHelp) return 20;
  return defaultWindowProc(w, m, mp1, mp2);
}

class HelpInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time from writing to or removing
    // each other's file.
    path_ = std::filesystem::temp_directory_path() / ("help-test-" + std::to_string(::getpid()) + ".hlp");
    // The unnamed stream is destroyed at the end of this statement, so the text is written out and
    // the file closed before a test loads it.
    std::ofstream(path_) << kSample;
    setHelpViewer(&viewer_);
  }
  void TearDown() override {
    // The viewer is a member of the fixture, so its pointer is withdrawn here before the member is
    // destroyed.
    setHelpViewer(nullptr);
    std::filesystem::remove(path_);
  }
  MessageQueue queue_{100};
  Recorder viewer_;
  std::filesystem::path path_;
};

TEST_F(HelpInstanceTest, ShowsPanelsByNumberTheIndexAndKeysHelpOfTheActiveWindow) {
  registerClass("help keys", KeysProc, 0, 1);
  WindowSpec s;
  s.className = "help keys";
  s.id = 7;
  const WindowHandle frame = createWindow(s);
  std::string why;
  const WindowHandle help = createHelpInstance(HelpInit{path_, "Sample Help", {}}, &why);
  ASSERT_NE(help, 0u) << why;
  ASSERT_TRUE(associateHelpInstance(help, frame));
  EXPECT_EQ(helpInstanceOf(frame), help);

  sendMessage(help, hm::DisplayHelp, 10);
  sendMessage(help, hm::DisplayHelp, 999);  // no such panel: nothing shows
  sendMessage(help, hm::HelpIndex);
  sendMessage(help, hm::HelpForHelp);
  sendMessage(help, hm::KeysHelp);  // no active window yet: nothing
  sendMessage(help, hm::SetActiveWindow, frame);
  sendMessage(help, hm::KeysHelp);
  // Seven messages give four panels: 999, the first KeysHelp and SetActiveWindow add nothing. The
  // final 20 is what KeysProc answered for the frame.
  EXPECT_EQ(viewer_.shown, (std::vector<std::uint16_t>{10, kHelpIndexPanel, kUsingHelpPanel, 20}));
  EXPECT_EQ(viewer_.title, "Sample Help");
  EXPECT_EQ(lastHelpPanel(help), 20);

  EXPECT_TRUE(destroyHelpInstance(help));
  // Destroying the instance also ends the association, although the frame itself still exists.
  EXPECT_EQ(helpInstanceOf(frame), 0u);
  destroyWindow(frame);
}

TEST_F(HelpInstanceTest, AMissingLibraryGivesNoInstance) {
  std::string why;
  EXPECT_EQ(createHelpInstance(HelpInit{path_.string() + ".none", "x", {}}, &why), 0u);
  EXPECT_NE(why.find("cannot read"), std::string::npos);
}

TEST_F(HelpInstanceTest, ContextHelpTakesTheFocusedControlsPanelElseTheWindowsOwn) {
  DialogTemplate t;
  t.id = 300;
  t.rect = Rect{0, 0, 100, 60};
  t.controls = {ControlTemplate{31, ControlKind::EntryField, "", ws::Visible, Rect{4, 4, 40, 10}},
                ControlTemplate{32, ControlKind::EntryField, "", ws::Visible, Rect{4, 20, 40, 10}}};
  const WindowHandle d = loadDialog(kDesktop, 0, defaultDialogProc, t);
  // For dialog 300 the table gives panel 10 as the extended panel and maps control 31 to panel 20.
  // Control 32 is left out on purpose to reach the fallback.
  const HelpTable table{HelpSubtable{300, 10, {{31, 20}}}};
  EXPECT_EQ(contextPanel(table, dialogItem(d, 31)), 20);
  EXPECT_EQ(contextPanel(table, dialogItem(d, 32)), 10) << "no item: the dialog's extended panel";
  EXPECT_EQ(contextPanel(HelpTable{}, dialogItem(d, 31)), 0);
  std::string why;
  const WindowHandle help = createHelpInstance(HelpInit{path_, "x", table}, &why);
  // The message both shows the panel and returns its number, so the answer and the viewer's record
  // must agree.
  EXPECT_EQ(sendMessage(help, hm::ContextHelp, dialogItem(d, 31)), 20u);
  EXPECT_EQ(viewer_.shown, (std::vector<std::uint16_t>{20}));
  destroyHelpInstance(help);
  destroyWindow(d);
}

TEST(ShippedHelp, HoldsEveryPanelTheProgramNames) {
  std::string why;
  auto lib = HelpLibrary::load(ORVELLO_SHIPPED_HLP, &why);
  ASSERT_TRUE(lib) << why;
  std::vector<std::uint16_t> named = {2100, 2102, 2103, 2114, 2210, 2220, 2230, 2240, 2250, 2702};
  // Both ends are included, so the loop adds 55 numbers to the ten above. A panel number newly
  // used by the program must be added here to be checked.
  for (std::uint16_t p = 2602; p <= 2656; ++p) named.push_back(p);
  for (std::uint16_t p : named) {
    const HelpPanel* panel = lib->panel(p);
    // This must be an ASSERT because the panel is dereferenced right after it.
    ASSERT_TRUE(panel) << "panel " << p;
    EXPECT_FALSE(panel->title.empty()) << p;
    EXPECT_FALSE(panel->paragraphs.empty()) << p;
  }
}

}  // namespace
}  // namespace platform
