/*
 * Runs the dialog that spreads one table's rates over the whole screen, one entry field per age.
 * runTableDisplay hands the caller's TableDialogData to the dialog; TableDisplayProc keeps its
 * address in the window at InitDialog and fetches it from there for later messages. Field k stands
 * for age lowestAge + k - 1, and this numbering ties the controls, the layout and the rate array
 * together. OK reads the texts back through checkTable, while Cancel and the properties command
 * leave without a check.
 */
#include "decrements/table_display.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "decrements/number_filter.h"
#include "decrements/rate_text.h"
#include "decrements/table_checks.h"
#include "decrements/table_dialog_ids.h"
#include "decrements/table_layout.h"
#include "pensiro/packet_messages.h"
#include "pensiro/print_messages.h"
#include "platform/font_info.h"
#include "platform/help.h"
#include "platform/message_queue.h"
#include "platform/window_input.h"
#include "shell/packet_reading.h"

namespace decrements {

using namespace platform;

namespace {

constexpr int kButtonHeight = 14;
// Control numbers k count from 1, so field(1) is FirstField itself; label follows the same rule.
constexpr std::uint16_t field(int k) { return static_cast<std::uint16_t>(tdisp::FirstField + k - 1); }
constexpr std::uint16_t label(int k) { return static_cast<std::uint16_t>(tdisp::FirstLabel + k - 1); }

// Counts both end ages: 20 to 65 gives 46. Inverted bounds give 0, and a longer span is cut to
// MaxAges because the template holds no more controls than that.
int agesOf(const TableDialogData& d) {
  const int n = d.table.header.highestAge() - d.table.header.lowestAge() + 1;
  return n < 1 ? 0 : std::min(n, tdisp::MaxAges);
}

// The labels of 1 to 250 as the packet holds them; empty when it is missing or too large.
std::vector<char> readLabels(shell::AppContext& ctx) {
  const auto bytes = shell::readPacketBytes(ctx, kLabelsPacket, kLabelsBuffer);  // larger would not fit the buffer
  if (!bytes) return {};
  std::vector<char> labels(bytes->begin(), bytes->end());
  // With the zero padding, an age past the packet's end but inside the buffer gets an empty label
  // from labelOf, not its number.
  labels.resize(kLabelsBuffer, '\0');
  return labels;
}

// Labels lie in cells of four bytes from age 1 on, so age 25 starts at byte 96. A label that fills
// its cell has no closing zero, hence strnlen. Without a cell for the age, its number is the text.
std::string labelOf(const std::vector<char>& labels, int age) {
  const std::size_t at = std::size_t(age - 1) * 4;
  // For age 0 the unsigned offset wraps and at + 4 comes to 0, which would pass the size test, so
  // age < 1 must be tested too.
  if (age < 1 || at + 4 > labels.size()) return std::to_string(age);
  return std::string(labels.data() + at, strnlen(labels.data() + at, 4));
}

void initialise(WindowHandle d, TableDialogData& data) {
  setWindowPtr(d, 0, &data);
  setAcceleratorTable(d, tableDisplayAccelerators());
  data.fAccelSet = true;

  // The whole screen, in the dialog's units.
  FontMetrics f;
  windowFontMetrics(d, f);
  const ScreenSize screen = screenSize();
  // A dialog unit is a quarter of the average character width across and an eighth of the line
  // height down: 1024 pixels at width 8 make 512 units. The lower bound of 1 prevents a division
  // by zero.
  const int cx = screen.cx * 4 / std::max<int>(1, f.averageCharWidth);
  const int cy = screen.cy * 8 / std::max<int>(1, f.lineHeight);
  setWindowRect(d, Rect{0, 0, cx, cy});

  const int n = agesOf(data);
  // The template creates MaxAges pairs of controls whatever the table's span, so the pairs beyond
  // n are hidden here.
  for (int k = n + 1; k <= tdisp::MaxAges; ++k) {
    showWindow(dialogItem(d, field(k)), false);
    showWindow(dialogItem(d, label(k)), false);
  }
  const TableLayout layout = layoutTable(n, cx, cy, kButtonHeight);
  for (int k = 1; k <= n; ++k) {
    setWindowRect(dialogItem(d, label(k)), layout.labels[std::size_t(k - 1)]);
    setWindowRect(dialogItem(d, field(k)), layout.fields[std::size_t(k - 1)]);
  }
  const std::uint16_t buttons[4] = {tdisp::Ok, tdisp::Cancel, tdisp::Print, tdisp::Help};
  for (int b = 0; b < 4; ++b) setWindowRect(dialogItem(d, buttons[b]), layout.buttons[b]);
  setWindowRect(dialogItem(d, tdisp::Separator), layout.separator);

  const datafile::TableHeader& h = data.table.header;
  if (n > 0 && endsAtOne(h.type())) {
    // This text lasts only when the last rate is plus infinity; otherwise the loop below replaces
    // it with the stored rate.
    setDialogItemText(d, field(n), "1.000000");
    sendDialogItemMessage(d, field(n), msg::EntrySetReadOnly, 1);
  }
  setWindowText(d, tableDisplayTitle(data));

  const std::vector<char> labels = readLabels(*data.pCtx);
  for (int k = 1; k <= n; ++k) {
    const int age = h.lowestAge() + k - 1;
    const WindowHandle e = dialogItem(d, field(k));
    addNumberFilter(e);
    sendMessage(e, msg::EntrySetTextLimit, 10);
    sendMessage(e, msg::EntrySetReadOnly, 1);
    // adRates begins at age 1, so age 25 is element 24. Plus infinity stands for an undefined
    // rate, and its field is given no text.
    const double rate = data.table.adRates[age - 1];
    if (!(std::isinf(rate) && rate > 0)) setWindowText(e, rateText(rate));
    setDialogItemText(d, label(k), labelOf(labels, age));
  }
}

// Shared way out for OK, Cancel and the properties command; code becomes the dialog's result. The
// accelerator table is detached while the window still exists.
void release(TableDialogData& data, WindowHandle d, MResult code) {
  setAcceleratorTable(d, {});
  data.fAccelSet = false;
  dismissDialog(d, code);
}

// Collects the texts in age order and lets checkTable turn them into rates. A failure shows a
// message and keeps the dialog open; only a full pass reaches release.
void ok(TableDialogData& data, WindowHandle d) {
  const int n = agesOf(data);
  std::vector<std::string> texts;
  for (int k = 1; k <= n; ++k) {
    std::string t = dialogItemText(d, field(k));
    if (t.size() > 100) t.resize(100);
    texts.push_back(std::move(t));
  }
  std::vector<double> rates;
  const auto failure = checkTable(data.table.header.type(), texts, rates);
  // The rates read so far go back into the record (the command discards it afterwards).
  const std::size_t read = failure && failure->text == kUndefinedText ? failure->position : rates.size();
  for (std::size_t i = 0; i < read; ++i)
    data.table.adRates[data.table.header.lowestAge() - 1 + int(i)] = rates[i];
  if (failure) {
    tableErrorBox(*data.pCtx, data.hMain, kInvalidEntry, failure->text);
    // position counts from 0 and the fields from 1, so position 3 puts the focus on field 4.
    setFocus(dialogItem(d, field(int(failure->position) + 1)));
    return;
  }
  release(data, d, kDidOk);
}

// Sends a key list with a single entry. The block comes from the shared pool and must be freed
// with the same size it was allocated with.
void print(TableDialogData& data) {
  if (!data.hPrintManager) return;
  const std::string key(data.table.header.key());
  // A key of 3 characters needs 5 bytes: the key, its own zero, and the zero that ends the list.
  const std::size_t size = key.size() + 2;  // the key and the empty string that ends the list
  auto* block = static_cast<char*>(shell::poolAllocate(*data.pCtx, size));
  if (!block) return;
  std::memcpy(block, key.c_str(), key.size() + 1);
  block[size - 1] = '\0';
  sendMessage(data.hPrintManager, msg::User, PRINT_DECREMENT_TABLES, mpFromPtr(block));  // copied before it answers
  shell::poolFree(*data.pCtx, block, size);
}

}  // namespace

DialogTemplate tableDisplayTemplate() {
  using CK = ControlKind;
  DialogTemplate t;
  t.id = tdisp::Template;
  t.rect = Rect{0, 0, 400, 300};  // sized to the screen when it starts
  // The rectangles here are placeholders that initialise replaces. Only the first field carries
  // the group style, so the fields after it belong to one group.
  for (int k = 1; k <= tdisp::MaxAges; ++k) {
    t.controls.push_back(ControlTemplate{label(k), CK::Static, "", ws::Visible | cs::Right, Rect{0, 0, 20, 10}});
    t.controls.push_back(ControlTemplate{field(k), CK::EntryField, "", ws::Visible | (k == 1 ? ws::Group : 0u),
                                         Rect{24, 0, 44, 10}});
  }
  t.controls.push_back(ControlTemplate{tdisp::Separator, CK::GroupBox, "", ws::Visible, Rect{0, 270, 400, 1}});
  t.controls.push_back(ControlTemplate{tdisp::Ok, CK::PushButton, "OK", ws::Visible | ws::Group | cs::DefaultButton,
                                       Rect{10, 280, 60, 14}});
  t.controls.push_back(ControlTemplate{tdisp::Cancel, CK::PushButton, "Cancel", ws::Visible, Rect{80, 280, 60, 14}});
  t.controls.push_back(ControlTemplate{tdisp::Print, CK::PushButton, "Print", ws::Visible, Rect{150, 280, 60, 14}});
  t.controls.push_back(ControlTemplate{tdisp::Help, CK::PushButton, "Help", ws::Visible, Rect{220, 280, 60, 14}});
  return t;
}

// Extends the shared accelerators with two entries for the same command, since the main Enter key
// and the keypad's have different key codes.
AcceleratorTable tableDisplayAccelerators() {
  AcceleratorTable t = tableAccelerators();
  Accelerator props;
  props.key = vk::Newline;
  props.alt = true;
  props.command = tdisp::Properties;
  t.push_back(props);
  Accelerator keypad = props;
  keypad.key = vk::Enter;
  t.push_back(keypad);
  return t;
}

std::string tableDisplayTitle(const TableDialogData& data) {
  const auto& h = data.table.header;
  return std::string(data.usMode < kModeInspect ? "Adding Decrement Table  -  " : "Decrement Table  -  ") +
         std::string(h.key()) + "  -  " + std::string(h.title());
}

MResult TableDisplayProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    auto* data = mpToPtr<TableDialogData>(mp2);
    if (data && data->pCtx) initialise(d, *data);
    return 0;
  }
  // The pointer is null until InitDialog has stored it, and stays so if no usable data came, so
  // such messages get the default handling.
  auto* data = windowPtr<TableDialogData>(d, 0);
  if (!data) return defaultDialogProc(d, m, mp1, mp2);
  switch (m) {
    case msg::Command:
      switch (lowWord(mp1)) {
        case tdisp::Ok: ok(*data, d); return 0;
        case tdisp::Cancel: release(*data, d, kDidCancel); return 0;
        case tdisp::Print: print(*data); return 0;
        case tdisp::Properties: release(*data, d, tdisp::EndForProperties); return 0;
        case tdisp::Help:
          if (data->hHelp) postMessage(data->hHelp, hm::DisplayHelp, tdisp::Panel, 0);
          return 0;
        default: return 0;
      }
    case msg::Activate:
      // Tells the help instance which window is active; on deactivation it receives 0 instead of
      // this dialog.
      if (data->hHelp) postMessage(data->hHelp, hm::SetActiveWindow, mp1 ? d : 0, 0);
      return defaultDialogProc(d, m, mp1, mp2);
    default:
      return defaultDialogProc(d, m, mp1, mp2);
  }
}

// The dialog works on data itself, not on a copy, so the record must outlive the call.
MResult runTableDisplay(TableDialogData& data, WindowHandle owner) {
  return dialogBox(kDesktop, owner, TableDisplayProc, tableDisplayTemplate(), &data);
}

}  // namespace decrements
