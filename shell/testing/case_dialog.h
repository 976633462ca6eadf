// A commuted value dialog as the Calc Manager sees one, for headless runs: a real dialog
// on the calling thread with the controls the engine writes into (442, 501, 502 texts;
// 401, 402 lists), which posts requests from field slots of its own and keeps every
// reply in the order it arrived. Like a real dialog it takes the texts and numbers a reply
// points to as it handles the reply (`text`, `number`), while the Calc Manager may already
// be serving the next request.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pensiro/calc_messages.h"
#include "platform/message.h"

namespace shell::testing {

struct CaseReply {
  platform::MsgId msg = 0;  // WM_USER or UM_CV_FIXUP
  std::uint16_t code = 0;   // UC_CV_UPDATE, UC_CV_ERROR
  std::uint16_t id = 0;     // control id
  platform::MParam mp2 = 0;
  std::string text;    // what a text reply pointed to when it was handled (errors: "title|message")
  double number = 0;   // what a 349 or 350 reply pointed to (0 for null)
};

class CaseDialog {
 public:
  explicit CaseDialog(platform::WindowHandle calcManager);
  ~CaseDialog();  // destroys the dialog (close() first to free the case)
  CaseDialog(const CaseDialog&) = delete;
  CaseDialog& operator=(const CaseDialog&) = delete;

  platform::WindowHandle window() const { return dialog_; }
  // The dialog's record is kept here; it must stay put while the Calc Manager opens it.
  void open(const CvDialogData& data);
  bool choice(std::uint16_t id, std::uint16_t value);
  bool commit(platform::MsgId request, const std::string& text);  // posted
  platform::MResult commitSent(platform::MsgId request, const std::string& text);  // UM_CV_AMOUNT_OTHER ...
  bool print();
  void close();  // UC_CV_CLOSE, sent; replies that come later are ignored, as a dialog does
  bool closed() const { return closed_; }

  const std::vector<CaseReply>& replies() const { return replies_; }
  void clearReplies() { replies_.clear(); }
  // The updates and errors in arrival order as "U412", "E405", "F" (fix-up).
  std::vector<std::string> replyTrace() const;
  // The last update for a control, or null.
  const CaseReply* lastUpdate(std::uint16_t id) const;
  std::string controlText(std::uint16_t id) const;  // 442, 501, 502
  long selectedItem(std::uint16_t id) const;        // 401, 402; -1: none
  std::uint32_t commandsReceived(std::uint16_t command) const;

  // Used by the dialog's procedure.
  void received(const CaseReply& r) { replies_.push_back(r); }
  void command(std::uint16_t c) { commands_.push_back(c); }

 private:
  platform::WindowHandle calc_;
  platform::WindowHandle dialog_ = 0;
  CvDialogData data_{};
  std::deque<std::string> texts_;  // the field slots requests point into
  std::vector<CaseReply> replies_;
  std::vector<std::uint16_t> commands_;
  bool closed_ = false;
};

}  // namespace shell::testing
