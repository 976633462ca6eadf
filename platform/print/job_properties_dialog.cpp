/*
 * Shows a modal dialog over a driver data record and writes the edited record back into the
 * caller's buffer. postJobProperties decodes the record into an Editing on its stack and passes
 * its address to the dialog procedure, which keeps it as the window's pointer from InitDialog on.
 * OK checks the copies, gathers the controls, encodes and copies back, while Cancel and Close
 * leave the buffer untouched. All three ways out go through finish, which hands the system-modal
 * state back.
 */
#include "platform/print/job_properties_dialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/print/job_properties.h"
#include "platform/services/beep.h"

namespace platform::print {

namespace {

// Kept per thread, so a call on one thread does not change what lastDeviceError answers on
// another.
thread_local unsigned long lastError = 0;

struct Editing {
  JobProperties props;
  std::uint8_t* data = nullptr;  // written in place on OK, before the dialog lets go
  std::size_t size = 0;
  WindowHandle modalBefore = 0;  // a system-modal owner (the printer dialog) gets it back
};

// The system-modal state goes back before the dialog is dismissed, so an owner that held it can
// take input again once the dialog is gone.
void finish(WindowHandle dlg, Editing& e, MResult code) {
  setSystemModalWindow(e.modalBefore);
  dismissDialog(dlg, code);
}

DialogTemplate jobTemplate() {
  DialogTemplate t;
  t.id = kJobPropertiesDialog;
  t.title = "Job Properties";
  t.rect = {0, 0, 180, 110};
  t.controls = {
      {0, ControlKind::Static, "Paper size:", ws::Visible, {8, 10, 60, 10}},
      {kJobPaper, ControlKind::DropDownList, "", ws::Visible | ws::Group, {72, 8, 96, 12}},
      {0, ControlKind::GroupBox, "Orientation", ws::Visible, {8, 28, 160, 30}},
      {kJobPortrait, ControlKind::RadioButton, "Portrait", ws::Visible | ws::Group | cs::AutoCheck, {16, 40, 60, 10}},
      {kJobLandscape, ControlKind::RadioButton, "Landscape", ws::Visible | cs::AutoCheck, {90, 40, 70, 10}},
      {0, ControlKind::Static, "Copies:", ws::Visible, {8, 66, 60, 10}},
      {kJobCopies, ControlKind::EntryField, "", ws::Visible | ws::Group, {72, 64, 30, 12}},
      {1, ControlKind::PushButton, "OK", ws::Visible | ws::Group | cs::DefaultButton, {8, 88, 50, 14}},
      {2, ControlKind::PushButton, "Cancel", ws::Visible, {64, 88, 50, 14}},
  };
  return t;
}

MResult JobPropertiesProc(WindowHandle dlg, MsgId msg, MParam mp1, MParam mp2) {
  // Close and Command can arrive before InitDialog has stored the pointer, so both test e before
  // using it.
  auto* e = windowPtr<Editing>(dlg, 0);
  switch (msg) {
    case msg::InitDialog: {
      e = mpToPtr<Editing>(mp2);
      setWindowPtr(dlg, 0, e);
      const WindowHandle paper = dialogItem(dlg, kJobPaper);
      // The papers go in by ascending enum value, so a list index is also a Paper value. The
      // selection below and the cast on OK both depend on that order.
      for (int p = 0; p < kPaperCount; ++p) insertItem(paper, paperName(static_cast<Paper>(p)));
      sendDialogItemMessage(dlg, kJobPaper, msg::ListSelectItem, static_cast<MParam>(e->props.paper), 1);
      sendDialogItemMessage(dlg, e->props.landscape ? kJobLandscape : kJobPortrait, msg::ButtonSetCheck, 1);
      sendDialogItemMessage(dlg, kJobCopies, msg::EntrySetTextLimit, 2);
      setDialogItemText(dlg, kJobCopies, std::to_string(e->props.copies));
      // Opened from a system-modal dialog, it must hold that state itself or take no input.
      e->modalBefore = systemModalWindow();
      if (e->modalBefore) setSystemModalWindow(dlg);
      return 0;
    }
    case msg::Close:
      if (e) finish(dlg, *e, kDidCancel);
      return 0;
    case msg::Command:
      if (e && lowWord(mp1) == 1) {
        const std::string copies = dialogItemText(dlg, kJobCopies);
        char* end = nullptr;
        const long n = std::strtol(copies.c_str(), &end, 10);
        // The whole text must be a number in range: "7x" leaves end on the x and is refused, as
        // are "0" and an empty field. Nothing in props has changed yet at this point.
        if (copies.empty() || *end || n < 1 || n > kMaxCopies) {
          beep(1000, 100);  // stays open until the copies make sense
          setFocus(dialogItem(dlg, kJobCopies));
          return 0;
        }
        e->props.copies = static_cast<std::uint16_t>(n);
        const MResult sel = selectedItem(dialogItem(dlg, kJobPaper));
        // With no selection, the paper decoded from the record stays.
        if (sel != kListNone && sel < static_cast<MResult>(kPaperCount)) e->props.paper = static_cast<Paper>(sel);
        e->props.landscape = sendDialogItemMessage(dlg, kJobLandscape, msg::ButtonQueryCheck) == 1;
        const auto bytes = encodeJobProperties(e->props);
        // The buffer is the caller's and cannot grow, so the copy is made only when the encoded
        // record has exactly its length.
        if (bytes.size() == e->size) std::memcpy(e->data, bytes.data(), e->size);
        finish(dlg, *e, kDidOk);
        return 0;
      }
      if (e && lowWord(mp1) == 2) {
        finish(dlg, *e, kDidCancel);
        return 0;
      }
      break;
    default:
      break;
  }
  return defaultDialogProc(dlg, msg, mp1, mp2);
}

}  // namespace

long postJobProperties(WindowHandle owner, std::uint8_t* driverData, std::size_t size) {
  const auto props = decodeJobProperties(driverData, size);
  if (!props) {
    lastError = kErrorInvalidDriverData;
    return kDevError;
  }
  Editing e;
  e.props = *props;
  e.data = driverData;
  e.size = size;
  // The call is modal, so e can live on the stack, and driverData must stay valid until it
  // returns.
  dialogBox(kDesktop, owner, JobPropertiesProc, jobTemplate(), &e);
  lastError = 0;
  return kDevOk;
}

unsigned long lastDeviceError() { return lastError; }

}  // namespace platform::print
