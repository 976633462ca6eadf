// The dialogs' templates: the file tools dialog and its confirmation.
#include <algorithm>

#include "housekeeping/dialog/file_tool_steps.h"
#include "platform/control.h"

namespace housekeeping {

using namespace platform;
using CK = ControlKind;

// Builds the dialog with the wording for temporary files. Both lists are Extended so that several
// items can be selected, which is why moveItems loops over the selection.
DialogTemplate fileToolTemplate() {
  DialogTemplate t;
  t.id = ftd::Template;
  t.title = "Possible Temporary Files";
  t.rect = Rect{0, 0, 420, 250};
  // Rows run downwards: the upper list ends at 16 + 86 = 102, just above the move buttons at 106,
  // and the lower list ends at 222, above the bottom row at 230. Sort ends at 322 + 90 = 412, in
  // line with the lists' right edge at 8 + 404.
  t.controls = {
      ControlTemplate{ftd::UpperLabel, CK::Static, "Possible Unneeded Temporary Files", ws::Visible, Rect{8, 4, 404, 10}},
      ControlTemplate{ftd::UpperList, CK::ListBox, "", ws::Visible | ws::Group | cs::Extended, Rect{8, 16, 404, 86}},
      ControlTemplate{ftd::Add, CK::PushButton, "Add \xE2\x86\x93\xE2\x86\x93\xE2\x86\x93", ws::Visible, Rect{140, 106, 60, 14}},
      ControlTemplate{ftd::Remove, CK::PushButton, "Remove \xE2\x86\x91\xE2\x86\x91\xE2\x86\x91", ws::Visible, Rect{220, 106, 60, 14}},
      ControlTemplate{ftd::LowerLabel, CK::Static, "Files to Delete", ws::Visible, Rect{8, 124, 404, 10}},
      ControlTemplate{ftd::LowerList, CK::ListBox, "", ws::Visible | ws::Group | cs::Extended, Rect{8, 136, 404, 86}},
      ControlTemplate{ftd::Act, CK::PushButton, "Delete", ws::Visible | ws::Group, Rect{8, 230, 60, 14}},
      ControlTemplate{ftd::Cancel, CK::PushButton, "Cancel", ws::Visible, Rect{74, 230, 60, 14}},
      ControlTemplate{ftd::Print, CK::PushButton, "Print", ws::Visible, Rect{140, 230, 60, 14}},
      ControlTemplate{ftd::Help, CK::PushButton, "Help", ws::Visible, Rect{206, 230, 60, 14}},
      ControlTemplate{ftd::Sort, CK::PushButton, "Sort By Extension", ws::Visible, Rect{322, 230, 90, 14}},
  };
  return t;
}

// The wording is for deletion, and ConfirmProc replaces it for backup marking. The note starts
// empty and is filled only when last copies are reported. The buttons are centred: 110 units are
// free on the left, and 360 - 250 = 110 on the right.
DialogTemplate confirmTemplate() {
  DialogTemplate t;
  t.id = ftd::ConfirmTemplate;
  t.title = "Confirm File Deletion";
  t.rect = Rect{0, 0, 360, 170};
  t.controls = {
      ControlTemplate{ftd::ConfirmText, CK::Static, "Are you sure you want to delete the following files:",
                      ws::Visible | cs::WordBreak | cs::Top, Rect{8, 4, 344, 18}},
      ControlTemplate{ftd::ConfirmList, CK::ListBox, "", ws::Visible | ws::Group, Rect{8, 24, 344, 90}},
      ControlTemplate{ftd::ConfirmNote, CK::Static, "", ws::Visible | cs::WordBreak | cs::Top, Rect{8, 118, 344, 28}},
      ControlTemplate{ftd::Yes, CK::PushButton, "Yes", ws::Visible | ws::Group | cs::DefaultButton, Rect{110, 150, 60, 14}},
      ControlTemplate{ftd::No, CK::PushButton, "No", ws::Visible, Rect{190, 150, 60, 14}},
  };
  return t;
}

namespace {

// Lives on runConfirmation's stack, and last points to the caller's vector; both must stay valid
// until dialogBox returns.
struct ConfirmData {
  SearchKind kind;
  std::vector<std::string> paths;
  const std::vector<std::string>* last;
};

MResult ConfirmProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    // The pointer given to dialogBox arrives in mp2 with this message and is used only here, so
    // nothing has to be stored with the window.
    auto* c = mpToPtr<ConfirmData>(mp2);
    if (c->kind == SEARCH_BACKUP) {
      setWindowText(d, "Confirm Marking of File Attributes");
      setDialogItemText(d, ftd::ConfirmText, "Are you sure you want to mark the following files as being backed up?");
    }
    const WindowHandle list = dialogItem(d, ftd::ConfirmList);
    for (const std::string& p : c->paths) insertItem(list, p);
    // Only the first path is named, to keep the note short: three files give "3 of these files
    // have ..." with that path and a trailing " ...", one file gives "1 of these files has ..."
    // without the dots.
    if (c->last && !c->last->empty())
      setDialogItemText(d, ftd::ConfirmNote,
                        std::to_string(c->last->size()) + (c->last->size() == 1 ? " of these files has" : " of these files have") +
                            " no identical copy left after the deletion: " + c->last->front() +
                            (c->last->size() > 1 ? " ..." : ""));
    // Centres the window on the screen: 400 wide on a screen of 1000 puts its left edge at 300.
    const ScreenSize screen = screenSize();
    Rect rc = windowRect(d);
    rc.x = (screen.cx - rc.cx) / 2;
    rc.y = (screen.cy - rc.cy) / 2;
    setWindowRect(d, rc);
    return 0;
  }
  if (m == msg::Command) {
    // Any command other than Yes counts as No, so deletion or marking needs the explicit answer.
    dismissDialog(d, lowWord(mp1) == ftd::Yes ? ftd::Yes : ftd::No);
    return 0;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

}  // namespace

MResult runConfirmation(WindowHandle owner, SearchKind kind, std::vector<std::string> paths,
                        const std::vector<std::string>& lastCopies) {
  // paths is this function's own copy, so sorting it leaves the caller's order alone;
  // actOnLowerList depends on that, as it pairs paths[i] with records[i] after the answer.
  if (kind == SEARCH_DUPLICATES) std::sort(paths.begin(), paths.end());
  ConfirmData c{kind, std::move(paths), &lastCopies};
  return dialogBox(kDesktop, owner, ConfirmProc, confirmTemplate(), &c);
}

}  // namespace housekeeping
