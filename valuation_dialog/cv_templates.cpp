/*
 * Builds the dialog's templates in code from one table of rows, so that the variants share their
 * control ids. A template id is first resolved to a mode and a width; rows then yields the cells
 * for that pair, and cvTemplate places them left to right and top to bottom in dialog units.
 * Controls are all created visible, and applyVisibility later hides those that do not fit the
 * case. The id functions must agree with one another, since the mode and width are recovered from
 * the id alone.
 */
#include "valuation_dialog/cv_templates.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orv::cvdialog {

using namespace platform;

namespace {

using K = ControlKind;

constexpr std::uint16_t kValueFrame = 351;  // the frame around the value row

// One control of a row: its width in dialog units (0: from the text), its kind and text.
struct Cell {
  // The ids are the ones the view code addresses by number, so a number changed here must change
  // there as well.
  std::uint16_t id;
  K kind;
  const char* text;
  int width;
  // A negative gap moves back over the previous cell. After a field of width 84, a gap of -84
  // starts the next field at the same x, which is how two alternative fields share one place.
  int gap = 2;  // units before it
};

// Texts that the narrow (and the single/joint wide) templates shorten.
struct Words {
  const char* survivor;
  const char* born;
  const char* beforeRetirement;
  const char* valueAsAt;
  const char* years;
  const char* interpolation;
  const char* interest;
  const char* perAnnum;
};

constexpr Words kLong{"Percentage to Survivor:", "Date of Birth:",
                      "If Annuitant dies before Pension Commencement Date:", "Actuarial Value of Benefit as at:",
                      "years", "Interpolation Method for use at Fractional Ages:", "Interest Assumption:",
                      "% per annum"};
constexpr Words kShort{"to Survivor:", "Born:", "If Annuitant dies before Retirement:", "Actuarial Value as at:",
                       "yrs", "Interpolation Method at Fractional Ages:", "Interest:", "%"};

// An estimate, not a measurement: "Amount:" has 7 characters and gets 37 units. An empty text gets
// only 2, so a control whose text is set later needs an explicit width or a template text as long
// as the longest it will show.
int textWidth(const char* t) {
  const int n = static_cast<int>(std::string(t).size());
  // A proportional font's letters run wider than the average character the units count.
  return n * 5 + 2;
}

// The order in which rows are pushed matters: the hidden lists near the end name rows by position,
// counted from 0. A row inserted or removed before the end shifts those numbers.
std::vector<std::vector<Cell>> rows(std::uint16_t mode, bool wide) {
  const Words& w = wide && mode == 999 ? kLong : (wide ? kLong : kShort);
  const int date = wide ? 84 : 76, money = wide ? 72 : 60, list = wide ? 84 : 70;
  // In mode 2 list 402 comes straight after the label and 401 behind it. The view shows 401 only
  // in mode 999, so in front it would leave a hole between the label and the first visible field.
  std::vector<std::vector<Cell>> r;
  // Who is valued.
  if (mode == 2)
    r.push_back({{301, K::Static, "Reduction Type:", 0}, {402, K::DropDownList, "", wide ? 150 : 140},
                 {401, K::DropDownList, "", list},
                 {302, K::Static, w.survivor, 0, 8}, {403, K::EntryField, "", 24}, {303, K::Static, "%", 0, 1}});
  else
    r.push_back({{301, K::Static, "Pension Type:", 0}, {401, K::DropDownList, "", list},
                 {402, K::DropDownList, "", wide ? 150 : 140},
                 {302, K::Static, w.survivor, 0, 8}, {403, K::EntryField, "", 24}, {303, K::Static, "%", 0, 1}});
  r.push_back({{304, K::Static, "Annuitant's Sex:", 0}, {404, K::DropDownList, "", 56},
               {305, K::Static, w.born, 0, 8}, {405, K::EntryField, "", date},
               {306, K::Static, "Current Age:", 0, 8}, {501, K::Static, "", 70}});
  r.push_back({{307, K::Static, "Joint's Sex:", 0}, {406, K::DropDownList, "", 56},
               {308, K::Static, w.born, 0, 8}, {407, K::EntryField, "", date},
               {309, K::Static, "Current Age:", 0, 8}, {502, K::Static, "", 70}});
  // Assumptions.
  r.push_back({{334, K::Static, "Male Mortality:", 0}, {433, K::DropDownList, "", wide ? 180 : 130},
               {434, K::DropDownList, "", wide ? 104 : 70}, {435, K::EntryField, "", 14}, {335, K::Static, "years", 0, 1}});
  r.push_back({{336, K::Static, "Female Mortality:", 0}, {436, K::DropDownList, "", wide ? 180 : 130},
               {437, K::DropDownList, "", wide ? 104 : 70}, {438, K::EntryField, "", 14}, {337, K::Static, "years", 0, 1}});
  r.push_back({{338, K::Static, w.interpolation, 0}, {439, K::DropDownList, "", wide ? 150 : 130}});
  // Label 342 starts empty and gets its text later, hence the fixed width.
  r.push_back({{339, K::Static, w.interest, 0}, {440, K::EntryField, "", 30}, {340, K::Static, w.perAnnum, 0, 1},
               {341, K::Static, "compounded:", 0, 6}, {441, K::DropDownList, "", wide ? 84 : 76},
               {342, K::Static, "", wide ? 170 : 120, 6}});
  // Payments.
  r.push_back({{310, K::Static, "Pension Begins:", 0}, {408, K::EntryField, "", date},
               {311, K::Static, "and continues", 0, 6}, {409, K::DropDownList, "", wide ? 140 : 90},
               {312, K::Static, ":", 0}, {410, K::EntryField, "", date}, {411, K::EntryField, "", 30, -date},
               {333, K::Static, "Payments", 0}});
  r.push_back({{313, K::Static, "Amount:", 0}, {412, K::EntryField, "", money}, {314, K::Static, "per", 0},
               {413, K::DropDownList, "", wide ? 64 : 56}, {349, K::Static, "", wide ? 150 : 110, 6}});
  // "of every other month" is the longest of the frequency texts, so label 317 is wide enough for
  // whichever one setFrequencyText puts there.
  r.push_back({{315, K::Static, "paid:", 0}, {415, K::DropDownList, "", wide ? 84 : 76}, {316, K::Static, "at the", 0, 4},
               {414, K::DropDownList, "", 66}, {317, K::Static, "of every other month", 0}});
  r.push_back({{318, K::Static, "Payments Increase:", 0}, {416, K::DropDownList, "", wide ? 84 : 76},
               {319, K::Static, "of", 0}, {417, K::EntryField, "", money}, {320, K::Static, "per", 0},
               {418, K::DropDownList, "", wide ? 64 : 56}, {350, K::Static, "", wide ? 150 : 110, 6}});
  // The text of 345 only sets the width; the four notes that setReduceTexts chooses from are
  // equally long.
  r.push_back({{321, K::Static, "beginning:", 0}, {419, K::EntryField, "", date},
               {345, K::Static, "Note!  Increase has no effect because pension has stopped", 0, 8}});
  // Guarantee and benefits.
  r.push_back({{322, K::Static, "Guarantee Form:", 0}, {420, K::DropDownList, "", wide ? 200 : 170},
               {327, K::Static, ":", 0}, {424, K::EntryField, "", 30}, {328, K::Static, "Payments", 0}});
  // This row has no label, so the gap serves as its indent.
  r.push_back({{421, K::DropDownList, "", wide ? 210 : 200, wide ? 84 : 72}});
  // Fields 422 and 423 lie on top of each other through the gap of -money. The first is shown for
  // a refund without interest and the second for one with interest, followed by the rate and the
  // starting date.
  r.push_back({{329, K::Static, "Cash Refund Amount:", 0}, {422, K::EntryField, "", money},
               {423, K::EntryField, "", money, -money}, {347, K::Static, "with interest at", 0, 4},
               {426, K::EntryField, "", 24}, {348, K::Static, "%", 0, 1}, {346, K::Static, "accrued from:", 0, 6},
               {425, K::EntryField, "", date}});
  r.push_back({{323, K::Static, w.beforeRetirement, 0}, {427, K::DropDownList, "", wide ? 210 : 180}});
  r.push_back({{330, K::Static, "Lump Sum Death Benefit:", 0}, {431, K::EntryField, "", money},
               {428, K::EntryField, "", money, -money}, {324, K::Static, "with interest at", 0, 4},
               {429, K::EntryField, "", 24}, {325, K::Static, "%", 0, 1}, {326, K::Static, "accrued from:", 0, 6},
               {430, K::EntryField, "", date}});
  // The value.
  r.push_back({{331, K::Static, w.valueAsAt, 0}, {432, K::EntryField, "", date}, {332, K::Static, "=", 0, 4},
               {442, K::EntryField, "", wide ? 120 : 100, 4}});
  r.push_back({{343, K::Static, "Future Payments only, starting", 0}, {344, K::Static, "", wide ? 170 : 130}});
  r.push_back({{1, K::PushButton, "Exit", 44}, {736, K::PushButton, "Print", 44, 8}, {998, K::PushButton, "Help", 44, 8}});
  // Rows a fixed variant never shows go below the buttons, out of the way: a term certain
  // annuity has no lives, tables or benefits; a single life pension no type or joint rows.
  std::vector<std::size_t> hidden;
  // Row 0 is the type, 1 and 2 the two lives, 3 to 5 mortality and interpolation, 12 to 14 the
  // guarantee, and 15 and 16 the benefits before commencement.
  if (mode == 0) hidden = {0, 1, 2, 3, 4, 5, 12, 13, 14, 15, 16};
  if (mode == 1) hidden = {0, 2};
  if (!hidden.empty()) {
    std::vector<std::vector<Cell>> ordered;
    for (std::size_t i = 0; i < r.size(); ++i)
      if (std::find(hidden.begin(), hidden.end(), i) == hidden.end()) ordered.push_back(r[i]);
    // The rows are moved rather than dropped, so their controls exist in each variant and code
    // that addresses them by id needs no special case.
    for (std::size_t i : hidden) ordered.push_back(r[i]);
    return ordered;
  }
  return r;
}

}  // namespace

// A mode other than 0, 1 or 2 gets the general pair, the same fallback cvTemplateMode uses in the
// other direction.
std::uint16_t cvTemplateId(std::uint16_t mode, bool wide) {
  switch (mode) {
    case 0: return wide ? 9213 : 9214;
    case 1: return wide ? 9211 : 9212;
    case 2: return wide ? 9215 : 9216;
    default: return wide ? 9202 : 9210;
  }
}

std::uint16_t cvTemplateMode(std::uint16_t id) {
  switch (id) {
    case 9213: case 9214: return 0;
    case 9211: case 9212: return 1;
    case 9215: case 9216: return 2;
    default: return 999;
  }
}

// An id not listed here counts as narrow, so together with the default of cvTemplateMode it is
// laid out as the general narrow dialog.
bool cvTemplateWide(std::uint16_t id) { return id == 9202 || id == 9211 || id == 9213 || id == 9215; }

const char* cvTitle(std::uint16_t mode) {
  switch (mode) {
    case 0: return "Term Certain Annuity Value";
    case 1: return "Actuarial Value of Single Life Pension";
    case 2: return "Actuarial Value of Joint Life Pension";
    default: return "Actuarial Commuted Value Calculation";
  }
}

DialogTemplate cvTemplate(std::uint16_t templateId) {
  const std::uint16_t mode = cvTemplateMode(templateId);
  const bool wide = cvTemplateWide(templateId);
  DialogTemplate t;
  t.id = templateId;
  t.title = cvTitle(mode);
  t.style = 0;  // shown by the main window once it has a slot
  const int rowHeight = wide ? 12 : 11, height = wide ? 11 : 10;
  const auto all = rows(mode, wide);
  int y = 4;
  // The first label of a row takes at least a column's width, so that fields line up.
  const int labelColumn = wide ? 106 : 92;
  for (const auto& row : all) {
    int x = 4;
    // The frame is tied to the row's first id rather than to a row number, because the value row
    // moves up when other rows are hidden. It starts 3 units above the row and is 4 units taller
    // than the row step.
    if (row.front().id == 331) {
      // The value stands out in a frame of its own.
      t.controls.push_back({kValueFrame, K::GroupBox, "", ws::Visible, {2, y - 3, wide ? 400 : 340, rowHeight + 4}});
    }
    for (const Cell& c : row) {
      int width = c.width ? c.width : textWidth(c.text);
      // Only a leading label without a width of its own is stretched; a leading list or button
      // keeps its width. Wide, "Amount:" grows from 37 to 106 units and its field starts at 4 + 2
      // + 106 + 2 = 114. A longer label keeps its own width and pushes its row to the right.
      if (&c == &row.front() && c.kind == K::Static && c.width == 0) width = std::max(width, labelColumn);
      x += c.gap;
      const std::uint32_t style = ws::Visible;
      t.controls.push_back({c.id, c.kind, c.text, style, {x, y, width, height}});
      x += width;
    }
    // The dialog's rectangle is fixed and does not follow y, so added rows have to fit. The
    // twentieth row starts at 4 + 19 * 12 = 232 of 288 units when wide, and at 4 + 19 * 11 = 213
    // of 250 when narrow.
    y += rowHeight;
  }
  // Narrow: 640 by 480 pixels with the title bar, at the view's usual font.
  t.rect = wide ? Rect{0, 0, 530, 288} : Rect{0, 0, 420, 250};
  (void)y;
  return t;
}

}  // namespace orv::cvdialog
