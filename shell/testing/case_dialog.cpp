/*
 * Requests go to the Calc Manager as messages that carry the dialog's handle and, where needed, a
 * pointer into storage owned by the CaseDialog. Replies come back through CaseDialogProc, which
 * has take() copy what they point to and appends the result to replies_. The query methods read
 * that list or the real controls. Posted replies arrive only while the thread that made the dialog
 * serves its messages.
 */
#include "shell/testing/case_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace shell::testing {

using namespace platform;

namespace {

// Ids whose update carries a zero-terminated string in mp2. An id missing here keeps the raw mp2
// and an empty text, so a new text field must be added to the list.
bool isTextUpdate(std::uint16_t id) {
  switch (id) {
    case cvid::EffectiveRate: case 403: case 405: case 407: case 408: case 412: case 417: case 423: case 425:
    case 426: case 428: case 429: case 430: case 432: case 435: case 438: case cvid::Interest:
      return true;
    default:
      return false;
  }
}

// What a dialog reads from a reply when it handles it.
CaseReply take(MsgId m, MParam mp1, MParam mp2) {
  CaseReply r{m, lowWord(mp1), highWord(mp1), mp2, {}, 0};
  // A null pointer is a valid reply: text stays empty and number stays 0.
  if (!mp2) return r;
  if (r.code == UC_CV_ERROR) {
    const char* title = mpToPtr<const char>(mp2);
    // An error points to two strings laid end to end. strlen + 1 steps over the first terminator,
    // so "Title", zero, "Message" becomes "Title|Message".
    r.text = std::string(title) + "|" + (title + std::strlen(title) + 1);
  } else if (r.code == UC_CV_UPDATE && isTextUpdate(r.id)) {
    r.text = mpToPtr<const char>(mp2);
  } else if (r.code == UC_CV_UPDATE && (r.id == 349 || r.id == 350)) {
    r.number = *mpToPtr<const double>(mp2);
  }
  return r;
}

MResult CaseDialogProc(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    // The object arrives as the creation parameter and is kept in the window's slot. Messages
    // handled before this find no object there, which is why the branches below test self.
    setWindowPtr(dlg, 0, mpToPtr<CaseDialog>(mp2));
    return 0;
  }
  auto* self = windowPtr<CaseDialog>(dlg, 0);
  if (self && self->closed() && (m == msg::User || m == UM_CV_FIXUP)) return 0;  // its case is gone
  if (self && m == msg::User) {
    self->received(take(m, mp1, mp2));
    return 0;
  }
  if (self && m == UM_CV_FIXUP) {
    self->received({m, 0, 0, 0, {}, 0});
    return 0;
  }
  if (self && m == msg::Command) {
    self->command(lowWord(mp1));
    return 0;  // stays open: the test decides
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

DialogTemplate caseTemplate() {
  DialogTemplate t;
  t.title = "Commuted Value (test)";
  t.style = 0;
  t.rect = {0, 0, 300, 200};
  auto add = [&](std::uint16_t id, ControlKind k, int y) {
    t.controls.push_back({id, k, "", ws::Visible, {4, y, 120, 10}});
  };
  add(cvid::Type, ControlKind::ListBox, 4);
  add(cvid::JointForm, ControlKind::ListBox, 20);
  add(cvid::PresentValue, ControlKind::Static, 36);
  add(cvid::PrimaryAge, ControlKind::Static, 48);
  add(cvid::JointAge, ControlKind::Static, 60);
  return t;
}

}  // namespace

CaseDialog::CaseDialog(WindowHandle calcManager) : calc_(calcManager) {
  dialog_ = loadDialog(kDesktop, 0, CaseDialogProc, caseTemplate(), this);
  for (const char* item : {"Term Certain", "Single Life", "Joint Life"})
    insertItem(dialogItem(dialog_, cvid::Type), item);
  for (int i = 0; i < 8; ++i) insertItem(dialogItem(dialog_, cvid::JointForm), "Form " + std::to_string(i));
}

CaseDialog::~CaseDialog() {
  if (dialog_) destroyWindow(dialog_);
}

void CaseDialog::open(const CvDialogData& data) {
  // The message is posted, so the manager reads the record after this call has returned. Copying
  // it into the member first lets the caller's own record go away.
  data_ = data;
  postMessage(calc_, UM_CV_OPEN, dialog_, mpFromPtr(&data_));
}

bool CaseDialog::choice(std::uint16_t id, std::uint16_t value) {
  return postMessage(calc_, UM_CV_CHOICE, dialog_, makeParam(id, value));
}

bool CaseDialog::commit(MsgId request, const std::string& text) {
  // A deque does not move its elements when it grows at the end, so pointers posted earlier stay
  // good. In a vector, growth would move the strings and could leave a waiting request with a dead
  // pointer. Nothing is removed before the dialog object ends.
  texts_.push_back(text);
  return postMessage(calc_, request, dialog_, mpFromPtr(texts_.back().c_str()));
}

MResult CaseDialog::commitSent(MsgId request, const std::string& text) {
  texts_.push_back(text);
  return sendMessage(calc_, request, dialog_, mpFromPtr(texts_.back().c_str()));
}

bool CaseDialog::print() { return postMessage(calc_, UM_CV_PRINT, dialog_, 0); }

void CaseDialog::close() {
  // Set before the send, so that replies dispatched while the manager handles the close are
  // already dropped by the dialog procedure.
  closed_ = true;
  sendMessage(calc_, msg::User, UC_CV_CLOSE, dialog_);
}

std::vector<std::string> CaseDialog::replyTrace() const {
  std::vector<std::string> out;
  for (const CaseReply& r : replies_) {
    if (r.msg == UM_CV_FIXUP)
      out.push_back("F");
    else if (r.code == UC_CV_UPDATE)
      out.push_back(std::string(1, 'U').append(std::to_string(r.id)));
    else if (r.code == UC_CV_ERROR)
      out.push_back(std::string(1, 'E').append(std::to_string(r.id)));
    else
      out.push_back(std::string(1, '?').append(std::to_string(r.code)));
  }
  return out;
}

const CaseReply* CaseDialog::lastUpdate(std::uint16_t id) const {
  // Searched from the back, so the newest match wins. The pointer refers into replies_ and is good
  // until the next reply is added or the list is cleared.
  for (auto it = replies_.rbegin(); it != replies_.rend(); ++it)
    if (it->msg == msg::User && it->code == UC_CV_UPDATE && it->id == id) return &*it;
  return nullptr;
}

std::string CaseDialog::controlText(std::uint16_t id) const { return dialogItemText(dialog_, id); }

long CaseDialog::selectedItem(std::uint16_t id) const {
  // The qualifier is needed: inside the class the plain name would find this method instead of the
  // platform function.
  const MResult r = platform::selectedItem(dialogItem(dialog_, id));
  return r == kListNone ? -1 : static_cast<long>(r);
}

std::uint32_t CaseDialog::commandsReceived(std::uint16_t c) const {
  return static_cast<std::uint32_t>(std::count(commands_.begin(), commands_.end(), c));
}

}  // namespace shell::testing
