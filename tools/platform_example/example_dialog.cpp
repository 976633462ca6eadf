/*
 * Runs a small dialog that splits a number of payments into whole years and a remainder. The
 * caller's data record arrives with the init message, is kept in the dialog's window word and is
 * updated as fields lose focus or a list entry is selected. Changes of count or frequency
 * recompute the result line. The count field is subclassed, so its keys pass a digit filter before
 * the original window procedure sees them.
 */
#include "tools/platform_example/example_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/control.h"
#include "platform/message_queue.h"
#include "platform/window_input.h"

namespace example {
using namespace platform;

const char* const kFrequencies[] = {"Annually", "Semi-Annually", "Quarterly", "Bi-Monthly",
                                    "Monthly", "Semi-Monthly", "Bi-Weekly", "Weekly"};
// Runs parallel to the names above: one list index picks both, so the two arrays and
// kFrequencyCount must change together.
const int kPaymentsPerYear[] = {1, 2, 4, 6, 12, 24, 26, 52};
constexpr int kFrequencyCount = 8;

const DialogTemplate& exampleTemplate() {
  static const DialogTemplate t{
      kDialogId,
      "Payment Count",
      ws::Visible,
      {0, 0, 250, 92},
      {
          {kCountLabel, ControlKind::Static, "Number of payments:", ws::Visible, {6, 8, 96, 10}},
          {kCountField, ControlKind::EntryField, "", ws::Visible | ws::Group, {106, 6, 50, 12}},
          {kFrequencyLabel, ControlKind::Static, "Paid:", ws::Visible, {6, 26, 96, 10}},
          {kFrequencyList, ControlKind::DropDownList, "", ws::Visible, {106, 24, 100, 12}},
          {kNoteLabel, ControlKind::Static, "Note:", ws::Visible, {6, 44, 96, 10}},
          {kNoteField, ControlKind::EntryField, "", ws::Visible, {106, 42, 136, 12}},
          {kResultText, ControlKind::Static, "", ws::Visible, {6, 58, 238, 10}},
          {kDidOk, ControlKind::PushButton, "OK", ws::Visible | ws::Group | cs::DefaultButton, {60, 74, 50, 14}},
          {kDidCancel, ControlKind::PushButton, "Cancel", ws::Visible, {140, 74, 50, 14}},
      }};
  return t;
}

// Whole years are the quotient and leftover payments the remainder: a count of "30" at index 4,
// monthly, gives 30 / 12 = 2 years and 30 % 12 = 6 payments. An empty count is read by strtol as
// 0. An index outside the table yields empty text before the array is touched.
std::string resultText(const std::string& count, int frequency) {
  if (frequency < 0 || frequency >= kFrequencyCount) return "";
  long n = std::strtol(count.c_str(), nullptr, 10);
  char buf[96];
  int per = kPaymentsPerYear[frequency];
  std::snprintf(buf, sizeof buf, "%ld payments of %d a year: %ld years and %ld payments", n, per,
                n / per, n % per);
  return buf;
}

// Stands in front of the field's own procedure, which it finds in window word 0. Messages other
// than key presses go straight through; returning 1 without calling on drops the key.
MResult digitsFilter(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  auto previous = reinterpret_cast<WindowProc>(windowWord(w, 0));
  if (m == msg::Char) {
    KeyInput k = keyFromParams(mp1, mp2);
    if (!(k.flags & key::KeyUp)) {
      if (k.flags & key::VirtualKey) {
        switch (k.vk) {
          case vk::Tab: case vk::Backtab: case vk::PageUp: case vk::PageDown: case vk::End:
          case vk::Home: case vk::Left: case vk::Up: case vk::Right: case vk::Down:
          case vk::Insert: case vk::Delete: case vk::SysRq:
            return previous(w, m, mp1, mp2);
          case vk::Newline: case vk::Enter:  // moves on like Tab
            // Enter is passed on with its key code replaced by Tab, so the field never sees it as
            // Enter.
            return previous(w, m, mp1, makeParam(k.ch, vk::Tab));
          default:
            break;
        }
      }
      bool digit = k.ch >= '0' && k.ch <= '9';
      // Characters 8 and 9, backspace and tab, pass along with the digits. A virtual key not
      // listed above arrives here too and is dropped unless it carries an accepted character.
      if (!(k.flags & key::Char) || !(digit || k.ch == 8 || k.ch == 9)) return 1;  // swallowed
    }
  }
  return previous(w, m, mp1, mp2);
}

namespace {

void showResult(WindowHandle dlg, const ExampleData& d) {
  setDialogItemText(dlg, kResultText, resultText(d.count, d.frequency));
}

}  // namespace

MResult exampleDialogProc(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  auto* d = windowPtr<ExampleData>(dlg, 0);
  switch (m) {
    case msg::InitDialog: {
      d = mpToPtr<ExampleData>(mp2);
      // Stored before the controls are filled, so notifications they send meanwhile find the
      // record. The dialog keeps only the pointer, so the caller's record must outlive it.
      setWindowPtr(dlg, 0, d);
      WindowHandle field = dialogItem(dlg, kCountField);
      sendMessage(field, msg::EntrySetTextLimit, 5);
      setWindowText(field, d->count);
      WindowProc previous = subclassWindow(field, digitsFilter);
      // digitsFilter calls whatever this word holds, so it must be set before the field receives
      // its next message.
      setWindowWord(field, 0, reinterpret_cast<MParam>(previous));
      WindowHandle list = dialogItem(dlg, kFrequencyList);
      // Inserting in array order makes the list index equal to the index that resultText()
      // expects.
      for (const char* f : kFrequencies) insertItem(list, f);
      sendMessage(list, msg::ListSelectItem, static_cast<MParam>(d->frequency), 1);
      setDialogItemText(dlg, kNoteField, d->note);
      showResult(dlg, *d);
      return 0;  // the focus goes to the first field
    }
    case msg::Control:
      // Control messages that arrive before the init message find no record and get the default
      // handling.
      if (!d) break;
      if (lowWord(mp1) == kCountField && highWord(mp1) == notify::KillFocus) {
        d->count = dialogItemText(dlg, kCountField);
        d->commits.push_back(kCountField);
        showResult(dlg, *d);
        return 0;
      }
      if (lowWord(mp1) == kNoteField && highWord(mp1) == notify::KillFocus) {
        d->note = dialogItemText(dlg, kNoteField);
        d->commits.push_back(kNoteField);
        return 0;
      }
      if (lowWord(mp1) == kFrequencyList && highWord(mp1) == notify::Select) {
        MResult i = selectedItem(mp2);
        // With nothing selected the earlier frequency stays, so the index remains usable.
        if (i != kListNone) d->frequency = static_cast<int>(i);
        showResult(dlg, *d);
        return 0;
      }
      return 0;
    case msg::Command:
      // OK can arrive while a field still has the focus, before its text was stored, so both are
      // read again. Cancel skips this, but text stored when a field lost focus stays in the
      // record.
      if (d && lowWord(mp1) == kDidOk) {
        d->count = dialogItemText(dlg, kCountField);
        d->note = dialogItemText(dlg, kNoteField);
      }
      dismissDialog(dlg, lowWord(mp1));
      return 0;
    default:
      break;
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

}  // namespace example
