// The table display and the table properties driven as a user does: the fields and labels
// for the table in the record, the checks on OK with their boxes and focus, Print, and the
// properties asked for with Alt+Enter.
#include <cmath>
#include <limits>
#include <set>

#include "decrement_fixture.h"
#include "decrements/number_filter.h"
#include "decrements/table_checks.h"
#include "decrements/table_dialog_ids.h"
#include "decrements/table_display.h"
#include "decrements/table_layout.h"
#include "platform/font_info.h"
#include "decrements/table_properties.h"
#include "decrements/table_selection.h"
#include "platform/help.h"

namespace decrements {
namespace {

using namespace platform;
namespace ui = platform::testing;
using testing::DecrementDialogs;
using testing::sentKeyLists;

// Drives the table display and the properties with keys and clicks over a running program and
// checks the screen, the record and the message boxes. Each test calls start() first, since
// record() takes its context from the running program. A table reaches the record through the
// inspect selection or through show(); the display fills its fields from the record, and OK checks
// them and writes them back. A test that needs a second table frees the record and clears data_,
// so that record() makes a new one. The number filter is tried in a small dialog of its own, and
// the last test follows one help instance through all four dialogs.
constexpr double kUndefined = std::numeric_limits<double>::infinity();
// Fields count from 1 for the lowest age, so field(1) is FirstField itself and field k shows the
// age lowest + k - 1.
constexpr std::uint16_t field(int k) { return static_cast<std::uint16_t>(tdisp::FirstField + k - 1); }
constexpr std::uint16_t label(int k) { return static_cast<std::uint16_t>(tdisp::FirstLabel + k - 1); }

// Adds a shortcut past the inspect selection and two measures of the layout: how many fields show,
// and at how many different x positions they stand.
class TableDisplay : public DecrementDialogs {
 protected:
  // A table of our own in the record, as if the inspect selection had fetched it.
  WindowHandle show(const char* key, int type, int lowest, std::vector<double> rates) {
    TableDialogData& d = record();
    d.table.header.setKey(key);
    d.table.header.setTitle(std::string("Table ") + key);
    d.table.header.setFlags(type, datafile::Sex::General, false);
    d.table.header.setAges(lowest, lowest + int(rates.size()) - 1);
    // adRates is indexed by age - 1, whatever the table's lowest age: with lowest 20 the first
    // rate goes to adRates[19]. Entries outside the table's ages are not touched, so rates from an
    // earlier show() would stay unless the record was made anew.
    for (std::size_t i = 0; i < rates.size(); ++i) d.table.adRates[lowest - 1 + int(i)] = rates[i];
    return open(TableDisplayProc, tableDisplayTemplate(), &d);
  }
  std::size_t visibleFields(WindowHandle d) {
    std::size_t n = 0;
    // Goes through every field the dialog can have, not just the table's ages, so a field left
    // visible beyond the highest age is counted too.
    for (int k = 1; k <= tdisp::MaxAges; ++k) n += ui::isVisible(d, field(k));
    return n;
  }
  // The size of the set is the number of columns, as fields in one column share their x.
  std::set<int> columnsOf(WindowHandle d, int n) {
    std::set<int> xs;
    for (int k = 1; k <= n; ++k) xs.insert(windowRect(dialogItem(d, field(k))).x);
    return xs;
  }
};

TEST_F(TableDisplay, TheChosenPublishedTableFillsTheScreenInSixColumns) {
  start();
  TableDialogData& data = record();
  const WindowHandle sel = open(InspectSelectionProc, inspectSelectionTemplate(), &data);
  // The whole list line is needed here, with its leading blanks and the padding after the key.
  ASSERT_TRUE(ui::chooseItem(sel, tsel::List, "     UP94M         UP-94 Uninsured Pensioner Table (SOA), male"));
  ui::pressKey(ui::Key::F3);
  ASSERT_TRUE(isDialogDismissed(sel));

  const WindowHandle d = open(TableDisplayProc, tableDisplayTemplate(), &data);
  EXPECT_EQ(windowText(d), "Decrement Table  -  UP94M  -  UP-94 Uninsured Pensioner Table (SOA), male");
  const int n = data.table.header.ages();
  EXPECT_EQ(visibleFields(d), std::size_t(n));
  EXPECT_EQ(columnsOf(d, n).size(), std::size_t(columnsFor(n)));
  EXPECT_EQ(ui::text(d, field(1)), ".000637");
  EXPECT_EQ(ui::text(d, label(1)), std::to_string(data.table.header.lowestAge()));
  EXPECT_EQ(ui::text(d, label(n)), std::to_string(data.table.header.highestAge()));
  // The number of decimals tells where the text came from: the preset is "1.000000" with six,
  // while a stored rate of 1 is shown as "1.00000" with five.
  EXPECT_EQ(ui::text(d, field(n)), "1.00000") << "the stored highest rate replaces the preset";
  for (int k = 1; k <= n; ++k) ASSERT_TRUE(ui::isReadOnly(d, field(k))) << k;
  FontMetrics f;
  windowFontMetrics(d, f);
  const Rect r = windowRect(d);
  EXPECT_EQ(r.cx, screenSize().cx * 4 / f.averageCharWidth);
  EXPECT_EQ(r.cy, screenSize().cy * 8 / f.lineHeight);
  for (std::uint16_t b : {tdisp::Ok, tdisp::Cancel, tdisp::Print, tdisp::Help}) EXPECT_TRUE(ui::isVisible(d, b));
  ui::pressKey(ui::Key::F3);
  EXPECT_TRUE(isDialogDismissed(d)) << "a published mortality table passes the checks";
  // No box at all may have appeared since the program started.
  EXPECT_TRUE(program_->boxes().shown().empty());
}

TEST_F(TableDisplay, OneAgeOneColumnSevenAgesTwoColumnsOfFourAndThree) {
  start();
  const WindowHandle one = show("ONE", 2, 20, {0.25});
  EXPECT_EQ(visibleFields(one), 1u);
  EXPECT_EQ(ui::text(one, label(1)), "20");
  EXPECT_EQ(ui::text(one, field(1)), ".250000");
  EXPECT_FALSE(ui::isVisible(one, label(2)));

  freeTableDialogData(data_);
  // record() makes a new record only when this is null, and TearDown frees whatever it points to,
  // so the freed pointer must not stay here.
  data_ = nullptr;
  const WindowHandle seven = show("SEVEN", 2, 60, {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07});
  EXPECT_EQ(visibleFields(seven), 7u);
  // Seven ages split into columns of four and three, so field 5 is the top of the second column.
  const int x1 = windowRect(dialogItem(seven, field(1))).x, x2 = windowRect(dialogItem(seven, field(5))).x;
  EXPECT_LT(x1, x2);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(windowRect(dialogItem(seven, field(k))).x, x1) << k;
  for (int k = 5; k <= 7; ++k) EXPECT_EQ(windowRect(dialogItem(seven, field(k))).x, x2) << k;
  EXPECT_EQ(windowRect(dialogItem(seven, field(5))).y, windowRect(dialogItem(seven, field(1))).y);
  EXPECT_EQ(ui::text(seven, label(7)), "66");
}

TEST_F(TableDisplay, TheHighestAgeOfMortalityRetirementAndDisabledTablesIsPresetToOne) {
  start();
  // Type 2 is the counterexample: its undefined highest age stays empty, and OK then refuses the
  // table.
  for (int type : {1, 3, 5, 2}) {
    if (data_) freeTableDialogData(data_);
    data_ = nullptr;
    // The ages are 100 to 102, and the undefined last rate leaves field 3 to the preset.
    const WindowHandle d = show("PRESET", type, 100, {0.3, 0.6, kUndefined});
    EXPECT_EQ(ui::text(d, field(3)), endsAtOne(type) ? "1.000000" : "") << type;
    ui::pressKey(ui::Key::F3);
    if (endsAtOne(type)) {
      EXPECT_TRUE(isDialogDismissed(d)) << type;
      // Index 100 is age 101, which keeps its rate. Index 101 is age 102, where OK has replaced
      // the undefined rate with the 1 read from the preset field.
      EXPECT_EQ(data_->table.adRates[100], 0.6);
      EXPECT_EQ(data_->table.adRates[101], 1.0);
    } else {
      EXPECT_FALSE(isDialogDismissed(d)) << "an undefined entry";
    }
  }
}

TEST_F(TableDisplay, EachCheckShowsItsBoxFocusesTheFailingFieldAndStays) {
  start();
  // In the first case the rate falls to 0.7 after a 1, so the third field fails. In the last the
  // third rate, 2.0, is out of range as well, but the undefined second entry is the one reported.
  const struct {
    int type;
    std::vector<double> rates;
    int failing;  // 1: the lowest age
    const char* text;
  } cases[] = {
      {2, {0.5, 1.0, 0.7}, 3, kStaysOneText},
      {4, {0.1, 1.5, 0.2}, 2, kRangeText},
      {1, {-0.1, 0.5, 0.9}, 1, kRangeText},
      {2, {0.1, kUndefined, 2.0}, 2, kUndefinedText},
  };
  std::size_t boxes = 0;
  for (const auto& c : cases) {
    if (data_) freeTableDialogData(data_);
    data_ = nullptr;
    const WindowHandle d = show("CHECK", c.type, 40, c.rates);
    ui::pressKey(ui::Key::F3);
    EXPECT_FALSE(isDialogDismissed(d)) << c.text;
    const auto shown = program_->boxes().shown();
    // The program keeps every box shown so far, so the count grows by exactly one for each case. A
    // second box for the same failure would break it.
    ASSERT_EQ(shown.size(), ++boxes);
    EXPECT_EQ(shown.back().title, kInvalidEntry);
    EXPECT_EQ(shown.back().text, c.text);
    // The box belongs to the main window set as hMain in the record, not to the dialog.
    EXPECT_EQ(shown.back().owner, program_->mainWindow());
    EXPECT_EQ(ui::focusId(), field(c.failing)) << c.text;
    // Cancel does not run the checks, so the same bad rates no longer hold the dialog open.
    ASSERT_TRUE(ui::click(d, tdisp::Cancel));
    ui::processPending();
    EXPECT_TRUE(isDialogDismissed(d));
  }
}

TEST_F(TableDisplay, SalaryScalesAboveOneAndTinyRatesPass) {
  start();
  // Type 7 has no upper limit of 1, so 12.5 passes where a type 4 table is refused for 1.5.
  const WindowHandle d = show("SALARY", 7, 25, {1.0, 1.035, 12.5});
  EXPECT_EQ(ui::text(d, field(3)), "12.5000");
  ui::pressKey(ui::Key::F3);
  EXPECT_TRUE(isDialogDismissed(d));

  freeTableDialogData(data_);
  data_ = nullptr;
  // The first rate is too small for the decimals shown. OK takes its values from the fields, so
  // 0.000000001 comes back as 0 in adRates[29], which is age 30.
  const WindowHandle tiny = show("TINY", 2, 30, {0.000000001, 0.0125});
  EXPECT_EQ(ui::text(tiny, field(1)), ".000000");
  EXPECT_EQ(ui::text(tiny, field(2)), ".012500");
  ASSERT_TRUE(ui::click(tiny, tdisp::Ok));
  ui::processPending();
  EXPECT_TRUE(isDialogDismissed(tiny));
  EXPECT_EQ(data_->table.adRates[29], 0.0) << "read back from the field";
  EXPECT_TRUE(program_->boxes().shown().empty());
}

TEST_F(TableDisplay, PrintSendsTheTablesKeyAndStaysOpen) {
  start();
  // Only the key in the header matters for Print: these two rates are not those of the published
  // UP94M.
  const WindowHandle d = show("UP94M", 1, 1, {0.1, 0.2});
  ASSERT_TRUE(ui::click(d, tdisp::Print));
  ui::processPending();
  EXPECT_FALSE(isDialogDismissed(d));
  ASSERT_EQ(sentKeyLists().size(), 1u);
  // One message with one key: the recorder splits the list at its null characters and stops at the
  // empty string.
  EXPECT_EQ(sentKeyLists()[0], std::vector<std::string>{"UP94M"});
}

TEST_F(TableDisplay, AltEnterAsksForThePropertiesWhichOnlyShow) {
  start();
  TableDialogData& data = record();
  const WindowHandle sel = open(InspectSelectionProc, inspectSelectionTemplate(), &data);
  ASSERT_TRUE(ui::chooseItem(sel, tsel::List, 3));  // UP94F
  ui::pressKey(ui::Key::F3);
  const WindowHandle d = open(TableDisplayProc, tableDisplayTemplate(), &data);
  // Alt+Enter only closes the display. It opens no properties dialog by itself, so the test opens
  // one below over the same record.
  ui::pressKey(ui::Key::Enter, {.alt = true});
  EXPECT_TRUE(isDialogDismissed(d));

  // A full copy, to be compared byte for byte once the properties are closed with OK.
  const datafile::TableHeader before = data.table.header;
  const WindowHandle p = open(TablePropertiesProc, tablePropertiesTemplate(), &data);
  EXPECT_EQ(windowText(p), kPropertiesTitle);
  EXPECT_EQ(ui::text(p, tprop::Title), "UP-94 Uninsured Pensioner Table (SOA), female");
  EXPECT_EQ(ui::text(p, tprop::Key), "UP94F");
  const auto types = ui::items(p, tprop::Type);
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types[0], "Mortality Table Rates") << "type 0 is not offered";
  // Item 0 stands for type 1, because the list starts there.
  EXPECT_EQ(ui::selection(p, tprop::Type), std::vector<std::size_t>{0});
  EXPECT_EQ(sendDialogItemMessage(p, tprop::MinAge, msg::SpinQueryValue), MResult(before.lowestAge()));
  EXPECT_EQ(sendDialogItemMessage(p, tprop::MaxAge, msg::SpinQueryValue), MResult(before.highestAge()));
  EXPECT_TRUE(ui::isChecked(p, tprop::Female));
  EXPECT_TRUE(ui::isChecked(p, tprop::Protected));
  EXPECT_TRUE(ui::isChecked(p, tprop::Regular));
  EXPECT_TRUE(ui::isReadOnly(p, tprop::Title));
  EXPECT_TRUE(ui::isReadOnly(p, tprop::Key));
  for (std::uint16_t id : {tprop::Type, tprop::MinAge, tprop::Male, tprop::NormalAccess, tprop::SelectUltimate})
    EXPECT_FALSE(ui::isEnabled(p, id)) << id;
  // Typing has to be without effect, since OK follows and the header must still equal the copy.
  ui::typeText("X");
  ui::pressKey(ui::Key::F3);
  EXPECT_TRUE(isDialogDismissed(p));
  EXPECT_EQ(std::memcmp(&before, &data.table.header, sizeof before), 0) << "an existing table's properties only show";
}

TEST_F(TableDisplay, NumberFilterLetsNumbersThroughAndEnterMovesOn) {
  start();
  DialogTemplate t;
  // The dialog runs on the default procedure, so whatever is special about the keys comes from the
  // filter.
  t.rect = {0, 0, 100, 40};
  t.controls = {ControlTemplate{10, ControlKind::EntryField, "", ws::Visible | ws::Group, {4, 4, 60, 10}},
                ControlTemplate{11, ControlKind::EntryField, "", ws::Visible, {4, 20, 60, 10}}};
  const WindowHandle d = open(defaultDialogProc, t, nullptr);
  addNumberFilter(dialogItem(d, 10));
  ASSERT_TRUE(ui::focus(d, 10));
  // "1" goes in, "-" is refused as the field is no longer empty, "a" is refused, ".5" goes in, the
  // second "." is refused, "2" goes in, and the blank and "x" are refused: 1.52 is left.
  ui::typeText("1-a.5.2 x");
  EXPECT_EQ(ui::text(d, 10), "1.52");
  ui::pressKey(ui::Key::Backspace);
  // With the cursor at the start a "-" would make a valid number, yet it is refused because the
  // field holds text.
  ui::pressKey(ui::Key::Home);
  ui::typeText("-");
  EXPECT_EQ(ui::text(d, 10), "1.5") << "\"-\" only into an empty field";
  ui::pressKey(ui::Key::Enter);
  EXPECT_EQ(ui::focusId(), 11) << "Enter moves on as Tab does";
  EXPECT_FALSE(isDialogDismissed(d));
  addNumberFilter(dialogItem(d, 11));
  // Into an empty field the sign goes in, and a point may follow it without a digit between them.
  ui::typeText("-.");
  EXPECT_EQ(ui::text(d, 11), "-.");
}

}  // namespace
}  // namespace decrements

namespace decrements {
namespace {

using namespace platform;
namespace ui = platform::testing;

TEST_F(DecrementDialogs, HelpShowsEachDialogsPanel) {
  start();
  HelpInit init;
  init.library = ORVELLO_SHIPPED_HLP;
  std::string error;
  const WindowHandle help = createHelpInstance(init, &error);
  ASSERT_NE(help, 0u) << error;
  TableDialogData& data = record();
  // The dialogs opened over the record take their help instance from here, so it is set before the
  // first one opens.
  data.hHelp = help;
  const WindowHandle sel = open(InspectSelectionProc, inspectSelectionTemplate(), &data);
  ui::pressKey(ui::Key::F1);
  EXPECT_EQ(lastHelpPanel(help), tsel::InspectPanel);
  ASSERT_TRUE(ui::chooseItem(sel, tsel::List, 0));
  ui::pressKey(ui::Key::F3);
  const WindowHandle d = open(TableDisplayProc, tableDisplayTemplate(), &data);
  ASSERT_TRUE(ui::click(d, tdisp::Help));
  ui::processPending();
  EXPECT_EQ(lastHelpPanel(help), tdisp::Panel);
  const WindowHandle p = open(TablePropertiesProc, tablePropertiesTemplate(), &data);
  ui::pressKey(ui::Key::F1);
  EXPECT_EQ(lastHelpPanel(help), tprop::Panel);
  ui::pressKey(ui::Key::Escape);
  EXPECT_TRUE(isDialogDismissed(p));

  ctx().helpInstance = help;  // the print selection takes it from the run's record
  const WindowHandle ps = open(PrintSelectionProc, printSelectionTemplate(), &ctx());
  // Cleared as soon as the dialog is open. The Alt+? below still finds its panel, so the selection
  // works with the handle it took at the start.
  ctx().helpInstance = 0;
  ui::press(ui::charInput('?', {.alt = true}));  // Alt+? as well as F1
  EXPECT_EQ(lastHelpPanel(help), tsel::PrintPanel);
  ui::pressKey(ui::Key::Escape);
  EXPECT_TRUE(isDialogDismissed(ps));
  // The dialogs go before the help instance they were given. TearDown would destroy them only
  // after it.
  for (auto w : dialogs_)
    if (isWindow(w)) destroyWindow(w);
  dialogs_.clear();
  destroyHelpInstance(help);
}

}  // namespace
}  // namespace decrements
