// "Program Configuration" driven as a user does, against the Packet Manager of a running
// program: countries and provinces from the data file's packets, what OK stores and what
// Cancel leaves.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "platform/window.h"
#include "shell/config_dialog.h"
#include "shell/testing/headless_program.h"
#include "shell_fixtures.h"

namespace shell {
namespace {

using namespace platform;
namespace ui = platform::testing;
using testing::HeadlessProgram;
using testing::TempDir;

// Starting is left to each test instead of SetUp, because the data file has to be in place before
// the program runs. Profile values a test wants the dialog to show are written after start() and
// before open().
class ConfigDialogTest : public ::testing::Test {
 protected:
  void start() {
    program_ = std::make_unique<HeadlessProgram>(testing::setupIn(dir_.path()));
    ASSERT_TRUE(program_->startAndWaitRunning());
  }
  void TearDown() override {
    // OK and Cancel only dismiss the dialog, so its window may still exist here. It goes before
    // the program is shut down, since it was given a pointer to the program's context.
    if (dialog_ && isWindow(dialog_)) destroyWindow(dialog_);
    if (program_) {
      program_->beginShutdown(0);
      program_->finish();
    }
  }
  // The dialog on this thread, as the main window would open it.
  WindowHandle open() {
    dialog_ = loadDialog(kDesktop, 0, ConfigDialogProc, configurationTemplate(), &program_->context());
    showWindow(dialog_, true);
    return dialog_;
  }
  Profile& profile() { return *program_->context().profile; }
  // A missing entry comes back as an empty vector, so a test that compares bytes fails plainly
  // instead of reading nothing.
  std::vector<std::uint8_t> provState() {
    auto v = profile().queryData("ORVELL", "ProvState");
    return v ? std::vector<std::uint8_t>(v->begin(), v->end()) : std::vector<std::uint8_t>{};
  }

  TempDir dir_;
  std::unique_ptr<HeadlessProgram> program_;
  WindowHandle dialog_ = 0;
};

TEST_F(ConfigDialogTest, ShowsTheStoredCountryProvinceAndDateOrderWithTheSoundsHidden) {
  testing::installShippedDataFile(dir_.path());
  start();
  const WindowHandle d = open();
  EXPECT_EQ(ui::items(d, cfg::Country),
            (std::vector<std::string>{"Canada", "United States", "Australia", "United Kingdom"}));
  EXPECT_EQ(ui::selection(d, cfg::Country), std::vector<std::size_t>{0});
  EXPECT_EQ(ui::text(d, cfg::ProvinceLabel), "Province or Territory");
  const auto provinces = ui::items(d, cfg::Province);
  ASSERT_EQ(ui::selection(d, cfg::Province).size(), 1u);
  // The stored pair is {1, 8}, both counted from 1: country 1 is the list's index 0, and province
  // 8 is Prince Edward Island.
  EXPECT_EQ(provinces[ui::selection(d, cfg::Province)[0]], "Prince Edward Island");
  EXPECT_TRUE(ui::isChecked(d, cfg::DayFirst)) << "no national date order: D";
  for (std::uint16_t id : {cfg::SoundGroup, cfg::SoundEnabled, cfg::SoundSilent, cfg::Volume, cfg::SoundTest})
    EXPECT_FALSE(ui::isVisible(d, id)) << id;
}

TEST_F(ConfigDialogTest, AnotherCountrySelectsItsFirstProvinceAndOkStoresIt) {
  testing::installShippedDataFile(dir_.path());
  start();
  const WindowHandle d = open();
  ASSERT_TRUE(ui::chooseItem(d, cfg::Country, "United States"));
  EXPECT_EQ(ui::text(d, cfg::ProvinceLabel), "State");
  EXPECT_EQ(ui::selection(d, cfg::Province), std::vector<std::size_t>{0});
  ASSERT_TRUE(ui::chooseItem(d, cfg::Province, "Arizona"));
  ASSERT_TRUE(ui::click(d, cfg::MonthFirst));
  ASSERT_TRUE(ui::click(d, cfg::Ok));
  ui::processPending();
  EXPECT_TRUE(isDialogDismissed(d));
  // Country first, then province, each one byte and counted from 1: the United States is second in
  // its list and Arizona third.
  EXPECT_EQ(provState(), (std::vector<std::uint8_t>{2, 3}));
  EXPECT_EQ(profile().queryString("ORVELL", "DatePref"), "M");
  // OK stores the sound setting too, although its controls are hidden and the user never touched
  // them.
  auto sound = profile().queryData("ORVELL", "Sound");
  ASSERT_TRUE(sound);
  EXPECT_EQ(std::vector<std::uint8_t>(sound->begin(), sound->end()), (std::vector<std::uint8_t>{0, 131}));
}

TEST_F(ConfigDialogTest, OkWithoutChangesLeavesProvStateAndAnOddDatePreferenceBecomesM) {
  testing::installShippedDataFile(dir_.path());
  start();
  const std::uint8_t marked[3] = {1, 8, 0x55};  // a rewrite would leave two bytes
  profile().writeData("ORVELL", "ProvState", marked, 3);
  profile().writeData("ORVELL", "DatePref", "X", 1);
  const WindowHandle d = open();
  // "X" is neither of the two orders, and the dialog falls back to month first. OK then stores
  // what the button shows, so the odd value is replaced without any change by the user.
  EXPECT_TRUE(ui::isChecked(d, cfg::MonthFirst));
  ASSERT_TRUE(ui::click(d, cfg::Ok));
  ui::processPending();
  // All three bytes are still there, which shows that an unchanged country and province are not
  // written again.
  EXPECT_EQ(provState().size(), 3u);
  EXPECT_EQ(profile().queryString("ORVELL", "DatePref"), "M");
}

TEST_F(ConfigDialogTest, CancelWritesNothing) {
  testing::installShippedDataFile(dir_.path());
  start();
  const WindowHandle d = open();
  ASSERT_TRUE(ui::chooseItem(d, cfg::Country, "Australia"));
  ui::pressKey(ui::Key::Escape);
  ui::processPending();
  EXPECT_TRUE(isDialogDismissed(d));
  EXPECT_EQ(provState(), (std::vector<std::uint8_t>{1, 8}));
  // No size means the entry was never created, whereas OK would have written it.
  EXPECT_FALSE(profile().querySize("ORVELL", "Sound"));
}

TEST_F(ConfigDialogTest, ACountryWithoutProvincesHidesTheListAndKeepsTheProvinceNumber) {
  // Our own data file without the United Kingdom's list.
  const std::filesystem::path src = dir_.path() / "data";
  std::filesystem::copy(ORVELLO_DATA_SOURCES, src, std::filesystem::copy_options::recursive);
  // The number in the file name is the country's, and the United Kingdom is fourth in the list.
  std::filesystem::remove(src / "packets" / "Prov4.tsv");
  const std::string build = std::string(ORVELLO_DAT_TOOL) + " build " + src.string() + " " +
                            (dir_.path() / "PENSIRO.DAT").string() + " >/dev/null";
  // The data file must be built before start(), as the running program supplies the dialog's lists
  // from it.
  ASSERT_EQ(std::system(build.c_str()), 0);
  start();
  const WindowHandle d = open();
  ASSERT_TRUE(ui::chooseItem(d, cfg::Country, "United Kingdom"));
  EXPECT_FALSE(ui::isVisible(d, cfg::Province));
  EXPECT_FALSE(ui::isVisible(d, cfg::ProvinceLabel));
  ASSERT_TRUE(ui::click(d, cfg::Ok));
  ui::processPending();
  // The country changes to 4, but with no list to choose from the 8 is carried over from the
  // stored pair.
  EXPECT_EQ(provState(), (std::vector<std::uint8_t>{4, 8}));
}

}  // namespace
}  // namespace shell
