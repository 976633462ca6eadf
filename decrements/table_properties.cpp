/*
 * Shows a table's header in a dialog of entry fields, spin buttons and radio buttons.
 * runTableProperties passes the caller's TableDialogData by address; TablePropertiesProc stores it
 * in the window at InitDialog, and initialise fills the controls from the header. usMode decides
 * between the stored ages and the defaults, and whether the controls are locked. Data flows one
 * way, from the record to the controls: OK and Cancel differ only in the code they return.
 */
#include "decrements/table_properties.h"

#include <cstring>
#include <optional>
#include <vector>

#include "datafile/named_packets.h"
#include "decrements/table_dialog_ids.h"
#include "pensiro/packet_messages.h"
#include "platform/help.h"
#include "platform/message_queue.h"
#include "shell/packet_reading.h"

namespace decrements {

using namespace platform;

namespace {

// A missing packet and one that cannot be decoded both give an empty list, which leaves the type
// list without items but lets the dialog open.
std::vector<std::string> typeNames(shell::AppContext& ctx) {
  const auto bytes = shell::readPacketBytes(ctx, kTypesPacket, 65536);
  if (!bytes) return {};
  return datafile::decodeStringList(*bytes).value_or(std::vector<std::string>{});
}

// Sets or clears one button without touching its neighbours, so initialise states the value of
// each button in a set.
void check(WindowHandle d, std::uint16_t id, bool on) { sendDialogItemMessage(d, id, msg::ButtonSetCheck, on ? 1 : 0); }

void initialise(WindowHandle d, TableDialogData& data) {
  setWindowPtr(d, 0, &data);
  setAcceleratorTable(d, tableAccelerators());
  data.fAccelSet = true;
  setWindowText(d, kPropertiesTitle);
  const datafile::TableHeader& h = data.table.header;
  // The limits match the columns of the selection lists, which leave 8 characters for the key.
  sendDialogItemMessage(d, tprop::Title, msg::EntrySetTextLimit, 50);
  sendDialogItemMessage(d, tprop::Key, msg::EntrySetTextLimit, 8);
  setDialogItemText(d, tprop::Title, h.title());
  setDialogItemText(d, tprop::Key, h.key());

  const std::vector<std::string> names = typeNames(*data.pCtx);
  const WindowHandle types = dialogItem(d, tprop::Type);
  for (std::size_t i = 1; i < names.size(); ++i) insertItem(types, names[i]);  // type 0 is never offered
  // The list starts with type 1 at item 0, so type 3 selects item 2. Type 0 has no item, and the
  // test keeps the subtraction from going below zero.
  if (h.type() >= 1) sendMessage(types, msg::ListSelectItem, MParam(h.type() - 1), 1);

  // The upper limit is passed first, then the lower: ages run from 1 to 120.
  for (std::uint16_t id : {tprop::MinAge, tprop::MaxAge}) sendDialogItemMessage(d, id, msg::SpinSetLimits, 120, 1);
  // A mode below kModeInspect means a table being added, which starts with the full range of 1 to
  // 120 instead of the header's ages.
  const bool existing = data.usMode >= kModeInspect;
  sendDialogItemMessage(d, tprop::MinAge, msg::SpinSetValue, existing ? MParam(h.lowestAge()) : 1);
  sendDialogItemMessage(d, tprop::MaxAge, msg::SpinSetValue, existing ? MParam(h.highestAge()) : 120);
  // Regular is checked for every table and the other format is disabled; the header is not
  // consulted for it.
  check(d, tprop::Regular, true);
  enableWindow(dialogItem(d, tprop::SelectUltimate), false);
  check(d, tprop::NormalAccess, !h.isProtected());
  check(d, tprop::Protected, h.isProtected());
  // The three sex buttons test one value, so at most one is checked; a value outside 0 to 2 leaves
  // them all clear.
  check(d, tprop::General, h.sex() == 0);
  check(d, tprop::Male, h.sex() == 1);
  check(d, tprop::Female, h.sex() == 2);
  if (existing) {
    // The two text fields become read-only, which keeps their text readable and selectable, while
    // the remaining inputs are disabled. OK, Cancel and Help stay usable.
    sendDialogItemMessage(d, tprop::Title, msg::EntrySetReadOnly, 1);
    sendDialogItemMessage(d, tprop::Key, msg::EntrySetReadOnly, 1);
    for (std::uint16_t id : {tprop::Type, tprop::MinAge, tprop::MaxAge, tprop::Regular, tprop::NormalAccess,
                             tprop::Protected, tprop::General, tprop::Male, tprop::Female})
      enableWindow(dialogItem(d, id), false);
  }
}

// Detaches the accelerators and clears the matching flag before the window goes; code is what
// runTableProperties returns.
void close(TableDialogData& data, WindowHandle d, MResult code) {
  setAcceleratorTable(d, {});
  data.fAccelSet = false;
  dismissDialog(d, code);
}

}  // namespace

DialogTemplate tablePropertiesTemplate() {
  using CK = ControlKind;
  DialogTemplate t;
  t.id = tprop::Template;
  t.title = kPropertiesTitle;
  t.rect = Rect{0, 0, 300, 214};
  // Shortens the list below; a control without an explicit style is merely visible.
  auto c = [](std::uint16_t id, CK kind, const char* text, Rect r, std::uint32_t style = ws::Visible) {
    return ControlTemplate{id, kind, text, style, r};
  };
  // The group style on the first radio button of each set separates format, protection and sex, so
  // that a choice in one set does not clear another. The order of the controls therefore matters:
  // a button moved past the next group start changes sets.
  const std::uint32_t group = ws::Visible | ws::Group;
  t.controls = {
      c(tprop::TitleLabel, CK::Static, "Title for Table Being Added", {8, 6, 140, 10}),
      c(tprop::Title, CK::EntryField, "", {8, 16, 284, 12}, group),
      c(tprop::KeyLabel, CK::Static, "Key for Referencing Table", {8, 32, 120, 10}),
      c(tprop::Key, CK::EntryField, "", {8, 42, 60, 12}, group),
      c(tprop::TypeLabel, CK::Static, "Type of Decrement Table", {140, 32, 150, 10}),
      c(tprop::Type, CK::DropDownList, "", {140, 42, 152, 14}, group),
      c(tprop::MinAgeLabel, CK::Static, "Minimum Age in Table", {8, 60, 100, 10}),
      c(tprop::MinAge, CK::SpinButton, "", {8, 70, 50, 12}, group),
      c(tprop::MaxAgeLabel, CK::Static, "Maximum Age In Table", {140, 60, 100, 10}),
      c(tprop::MaxAge, CK::SpinButton, "", {140, 70, 50, 12}, group),
      c(tprop::FormatGroup, CK::GroupBox, "Table Format", {8, 88, 136, 40}),
      c(tprop::Regular, CK::RadioButton, "Regular", {14, 100, 124, 10}, group),
      c(tprop::SelectUltimate, CK::RadioButton, "Select & Ultimate Table", {14, 112, 124, 10}),
      c(tprop::ProtectionGroup, CK::GroupBox, "Protection", {152, 88, 140, 40}),
      c(tprop::NormalAccess, CK::RadioButton, "Normal Access", {158, 100, 128, 10}, group),
      c(tprop::Protected, CK::RadioButton, "Protected", {158, 112, 128, 10}),
      c(tprop::SexGroup, CK::GroupBox, "Sex Table Designed For", {8, 132, 284, 52}),
      c(tprop::General, CK::RadioButton, "General Table for Males or Females", {14, 144, 270, 10}, group),
      c(tprop::Male, CK::RadioButton, "Male Table", {14, 156, 270, 10}),
      c(tprop::Female, CK::RadioButton, "Female Table", {14, 168, 270, 10}),
      c(tprop::Ok, CK::PushButton, "OK", {8, 192, 56, 16}, group | cs::DefaultButton),
      c(tprop::Cancel, CK::PushButton, "Cancel", {70, 192, 56, 16}),
      c(tprop::Help, CK::PushButton, "Help", {132, 192, 56, 16}),
  };
  return t;
}

MResult TablePropertiesProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    auto* data = mpToPtr<TableDialogData>(mp2);
    if (data && data->pCtx) initialise(d, *data);
    return 0;
  }
  // Messages that arrive before InitDialog has stored the record find a null pointer and get the
  // default handling.
  auto* data = windowPtr<TableDialogData>(d, 0);
  if (!data) return defaultDialogProc(d, m, mp1, mp2);
  switch (m) {
    case msg::Command:
      switch (lowWord(mp1)) {
        // No control is read back here, so the record leaves as it came.
        case tprop::Ok: close(*data, d, kDidOk); return 0;
        case tprop::Cancel: close(*data, d, kDidCancel); return 0;
        case tprop::Help:
          if (data->hHelp) postMessage(data->hHelp, hm::DisplayHelp, tprop::Panel, 0);
          return 0;
        default: return 0;
      }
    case msg::Control:
      return 0;  // an existing table's properties only show
    case msg::Activate:
      // The help instance is told of each activation change and gets 0 when this dialog loses it.
      if (data->hHelp) postMessage(data->hHelp, hm::SetActiveWindow, mp1 ? d : 0, 0);
      return defaultDialogProc(d, m, mp1, mp2);
    default:
      return defaultDialogProc(d, m, mp1, mp2);
  }
}

// The dialog keeps the address of data while it runs, so the record must live until this returns.
MResult runTableProperties(TableDialogData& data, WindowHandle owner) {
  return dialogBox(kDesktop, owner, TablePropertiesProc, tablePropertiesTemplate(), &data);
}

}  // namespace decrements
