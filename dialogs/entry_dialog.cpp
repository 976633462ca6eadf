/*
 * Runs a modal dialog of up to three text fields and hands the answers back to the caller. Text
 * goes from the caller's buffer into a slot of ENTRYDLGDATA and from there into the field; on OK,
 * entryDlgProc reads the fields into the slots and runEntryDialog copies the slots to the buffers.
 * The data block lives on the stack of runEntryDialog and is reached through window word 0, so the
 * dialog must not outlive that call.
 */
#include "dialogs/entry_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/message_box.h"
#include "platform/message_queue.h"

namespace orv::dialogs {
using namespace platform;

namespace {

// Rows start at y = 6, 32 and 58. The last field ends at 58 + 10 + 12 = 80, just above the buttons
// at 84, so a larger pitch needs the buttons and the dialog's height moved too.
constexpr int kRowPitch = 26;

DialogTemplate makeTemplate() {
  DialogTemplate t;
  t.id = kEntryTemplate;
  t.rect = Rect{0, 0, 220, 104};
  for (int i = 0; i < 3; ++i) {
    int y = 6 + i * kRowPitch;
    auto row = static_cast<std::uint16_t>(i);
    t.controls.push_back({static_cast<std::uint16_t>(kEntryLabel1 + row), ControlKind::Static, "",
                          ws::Visible, Rect{8, y, 204, 8}});
    t.controls.push_back({static_cast<std::uint16_t>(kEntryField1 + row), ControlKind::EntryField, "",
                          ws::Visible, Rect{8, y + 10, 204, 12}});
  }
  t.controls.push_back({kEntryOk, ControlKind::PushButton, "OK",
                        ws::Visible | ws::Group | cs::DefaultButton, Rect{8, 84, 56, 14}});
  t.controls.push_back({kEntryCancel, ControlKind::PushButton, "Cancel", ws::Visible, Rect{70, 84, 56, 14}});
  t.controls.push_back({kEntryHelp, ControlKind::PushButton, "Help", ws::Visible, Rect{132, 84, 56, 14}});
  return t;
}

// Rows count from 1; any number other than 1 or 2 selects the third slot.
char* slotOf(ENTRYDLGDATA& d, int row) { return row == 1 ? d.szText1 : row == 2 ? d.szText2 : d.szText3; }

}  // namespace

const DialogTemplate& entryTemplate() {
  static const DialogTemplate t = makeTemplate();
  return t;
}

MResult entryDlgProc(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    // Later messages do not carry the data block, so its pointer is kept in the window for the
    // Command branch.
    setWindowWord(dlg, 0, mp2);
    centreOnScreen(dlg);
    return defaultDialogProc(dlg, m, mp1, mp2);
  }
  if (m == msg::Command) {
    auto* d = windowPtr<ENTRYDLGDATA>(dlg, 0);
    switch (lowWord(mp1)) {
      case kEntryOk:
        if (d) {
          // Hidden rows are read as well, but runEntryDialog copies back just the rows its caller
          // passed. Storing comes before the dismissal so that the slots are filled when the
          // dialog ends.
          for (int row = 1; row <= 3; ++row) {
            std::string text = dialogItemText(dlg, static_cast<std::uint16_t>(kEntryField1 + row - 1));
            copyTextCut(slotOf(*d, row), text.c_str(), kEntrySlot - 1);
          }
        }
        dismissDialog(dlg, kEntryOk);
        return 0;
      case kEntryCancel:
        dismissDialog(dlg, kEntryCancel);
        return 0;
      case kEntryHelp:
        // The owner shows the panel; the dialog stays as it is.
        if (d && d->hwndOwner && d->hwndOwner != kDesktop)
          sendMessage(d->hwndOwner, msg::User, makeParam(kEntryHelpCode, d->usHelpId), dlg);
        return 0;
      default:
        break;
    }
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

int runEntryDialog(WindowHandle owner, const char* title, std::uint16_t helpId, const EntryRow* rows,
                   int count) {
  ENTRYDLGDATA d;
  d.hmodResources = findResourceModule();
  if (!d.hmodResources) return 0;
  d.hwndOwner = owner;
  d.usHelpId = helpId;
  // A null buffer leaves its slot empty, so the field starts blank.
  for (int i = 0; i < count; ++i) copyTextCut(slotOf(d, rows[i].row), rows[i].buffer, kEntrySlot - 1);

  WindowHandle dlg = loadDialog(kDesktop, owner, entryDlgProc, entryTemplate(), &d);
  if (!dlg) return static_cast<int>(kDidError);
  setWindowText(dlg, title ? title : "");
  bool used[3] = {false, false, false};
  // For a single row 2 this gives {false, true, false}, and rows 1 and 3 are hidden below. The row
  // number must be 1 to 3, as it indexes this array and the control ids.
  for (int i = 0; i < count; ++i) used[rows[i].row - 1] = true;
  for (int row = 1; row <= 3; ++row) {
    if (used[row - 1]) continue;
    showWindow(dialogItem(dlg, static_cast<std::uint16_t>(kEntryLabel1 + row - 1)), false);
    showWindow(dialogItem(dlg, static_cast<std::uint16_t>(kEntryField1 + row - 1)), false);
  }
  for (int i = 0; i < count; ++i) {
    auto row = static_cast<std::uint16_t>(rows[i].row - 1);
    setDialogItemText(dlg, static_cast<std::uint16_t>(kEntryLabel1 + row), rows[i].label ? rows[i].label : "");
    sendDialogItemMessage(dlg, static_cast<std::uint16_t>(kEntryField1 + row), msg::EntrySetTextLimit,
                          rows[i].limit);
    // The field gets the slot's text, not the buffer's, so the offered text is already cut to what
    // the slot can hold.
    setDialogItemText(dlg, static_cast<std::uint16_t>(kEntryField1 + row), slotOf(d, rows[i].row));
  }
  if (count > 0) {
    // As a field reached by Tab: its text selected, so typing replaces the offered text.
    WindowHandle first = dialogItem(dlg, static_cast<std::uint16_t>(kEntryField1 + rows[0].row - 1));
    setFocus(first);
    auto n = static_cast<std::uint16_t>(sendMessage(first, msg::QueryTextLength));
    sendMessage(first, msg::EntrySetSelection, makeParam(0, n));
  }

  MResult code = processDialog(dlg);
  if (code == kEntryOk) {
    for (int i = 0; i < count; ++i) {
      if (!rows[i].buffer) continue;
      // The buffer holds limit + 1 bytes and its own first text: never write past either.
      std::size_t room = std::max<std::size_t>(rows[i].limit, std::strlen(rows[i].buffer));
      copyTextCut(rows[i].buffer, slotOf(d, rows[i].row), std::min(room, kEntrySlot - 1));
    }
  }
  // Window word 0 still points at d, so the window goes before d leaves scope.
  destroyWindow(dlg);
  return static_cast<int>(code);
}

}  // namespace orv::dialogs
