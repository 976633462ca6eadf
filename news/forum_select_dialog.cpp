/*
 * Lets the user pick a forum and opens its topic list, again and again until one of the two
 * dialogs ends the round. forumCommand builds the list once and lends it to the dialog, which
 * writes the chosen index back into it. That index selects the path for the topic list and marks
 * the forum read last when the dialog returns.
 */
#include "news/forum_select_dialog.h"

#include "news/dialog_controls.h"
#include "news/news_paths.h"
#include "news/topic_list_dialog.h"
#include "platform/message_queue.h"

namespace news {

using namespace platform;

namespace {

FORUMLIST* listOf(WindowHandle d) { return windowPtr<FORUMLIST>(d, 0); }

void initialise(WindowHandle d, FORUMLIST& forums) {
  setWindowPtr(d, 0, &forums);
  setDialogItemText(d, kForumText, "Select a Forum to Read");
  const WindowHandle list = dialogItem(d, kForumListBox);
  for (std::size_t i = 0; i < forums.forums.size(); ++i) {
    std::string text = forums.forums[i].display;
    // Changes the shown text alone: "* NAME" becomes "  NAME", while the entry in the list keeps
    // its star.
    if (i == forums.selection && !text.empty()) text[0] = ' ';  // read last: no longer new
    insertItem(list, text);
  }
  // The starting value 9999 lies beyond a list of ordinary length, so nothing is selected the
  // first time and OK stays disabled.
  if (forums.selection < forums.forums.size()) sendMessage(list, msg::ListSelectItem, forums.selection, 1);
  enableWindow(dialogItem(d, kDidOk), selectedItem(list) != kListNone);
}

// Reached from OK and from Enter in the list. With nothing selected the dialog stays open and the
// earlier selection is kept.
void choose(WindowHandle d) {
  const MResult i = selectedItem(dialogItem(d, kForumListBox));
  if (i == kListNone) return;
  listOf(d)->selection = static_cast<std::uint16_t>(i);
  dismissDialog(d, kDidOk);
}

}  // namespace

MResult ForumSelectProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  switch (m) {
    case msg::InitDialog:
      initialise(d, *mpToPtr<FORUMLIST>(mp2));
      return 0;
    case msg::Control:
      if (lowWord(mp1) != kForumListBox) break;
      if (highWord(mp1) == notify::Select)
        enableWindow(dialogItem(d, kDidOk), selectedItem(dialogItem(d, kForumListBox)) != kListNone);
      else if (highWord(mp1) == notify::Enter)
        choose(d);
      return 0;
    case msg::Command:
      switch (lowWord(mp1)) {
        case kDidOk: choose(d); return 0;
        case kForumHelp: return 0;
        // Cancel isn't handled here and goes on to the default procedure.
        default: break;
      }
      break;
    default:
      break;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

DialogTemplate forumDialogTemplate() {
  DialogTemplate t;
  t.id = kForumDialogId;
  t.title = "Read E-Mail Messages";
  t.rect = {0, 0, 240, 180};
  t.controls = {
      control(kForumText, ControlKind::Static, "", {8, 4, 224, 10}),
      control(kForumListBox, ControlKind::ListBox, "", {8, 18, 224, 132}, ws::Visible, "10.System Monospaced"),
      control(kDidOk, ControlKind::PushButton, "OK", {8, 158, 56, 14}, ws::Visible | cs::DefaultButton),
      control(kDidCancel, ControlKind::PushButton, "Cancel", {70, 158, 56, 14}),
      control(kForumHelp, ControlKind::PushButton, "Help", {132, 158, 56, 14}),
  };
  return t;
}

// The list lives on this stack frame, which outlasts each modal dialog that points to it.
void forumCommand(shell::AppContext& ctx, WindowHandle owner) {
  FORUMLIST forums = forumListFor(ctx);  // without a packet folder: the "E-MAIL" pairs alone
  for (;;) {
    if (dialogBox(kDesktop, owner, ForumSelectProc, forumDialogTemplate(), &forums) != kDidOk) return;
    // Guards the indexing below against a selection with no entry behind it.
    if (forums.selection >= forums.forums.size()) return;
    TopicListData data{&ctx, forums.forums[forums.selection].path};
    // kTopicForums asks for the forum list again; another result ends the command.
    if (runTopicList(owner, data) != kTopicForums) return;
  }
}

}  // namespace news
