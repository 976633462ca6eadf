/*
 * Runs the full-screen header review: a list of groups and their articles from which the user
 * searches, deletes and requests. InitDialog builds a ReviewRecord from readHeaderFiles, fills the
 * list and raises the highest numbers in the newsrc. The commands then work on the list's current
 * selection and reach the record through the item handle stored with a line. Deleting and
 * requesting take lines out of the list only, while the record stays whole until Destroy frees it.
 */
#include "news/header_review_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "news/dialog_controls.h"
#include "news/header_files.h"
#include "news/news_paths.h"
#include "news/newsrc.h"
#include "pensirolib.h"
#include "platform/font_info.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/window_input.h"
#include "shell/message_boxes.h"

namespace news {

using namespace platform;

namespace {

// The data behind one list line. The line's item handle is the position in ReviewRecord::items
// plus one, which leaves 0 to mean no handle.
struct HEADERITEM {
  std::uint16_t group = 0;
  std::uint32_t number = 0;  // 0: the group's own line
  std::string text;
};

// The dialog's state, allocated in initialise and owned through window pointer 0. Both vectors are
// filled once and not shortened afterwards, so a handle still finds its item after other lines
// have left the list.
struct ReviewRecord {
  shell::AppContext* ctx = nullptr;
  std::vector<std::string> groups;
  std::vector<HEADERITEM> items;
};

ReviewRecord* recordOf(WindowHandle d) { return windowPtr<ReviewRecord>(d, 0); }

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Collects the selected indices by asking for the next selection after the last one found, until
// kListNone. The result is a copy, so the caller can change the list while going through it.
std::vector<MResult> selected(WindowHandle list) {
  std::vector<MResult> out;
  for (MResult i = sendMessage(list, msg::ListQuerySelection, kListFirst); i != kListNone;
       i = sendMessage(list, msg::ListQuerySelection, static_cast<MParam>(i)))
    out.push_back(i);
  return out;
}

// Deletes from the highest index down, because a deletion moves the later lines up: with 2 and 5
// selected, removing 2 first would turn 5 into 4.
void removeLines(WindowHandle list, std::vector<MResult> lines) {
  std::sort(lines.rbegin(), lines.rend());
  for (MResult i : lines) sendMessage(list, msg::ListDeleteItem, static_cast<MParam>(i));
}

// Table 8: Help, Search, Delete, OK and Cancel from the keyboard.
AcceleratorTable reviewAccelerators() {
  AcceleratorTable keys;
  auto add = [&](std::uint16_t key, bool virtualKey, bool ctrl, bool alt, std::uint16_t command) {
    Accelerator a;
    a.key = key;
    a.virtualKey = virtualKey;
    a.ctrl = ctrl;
    a.alt = alt;
    a.command = command;
    keys.push_back(a);
  };
  for (char c : {'?', '/'}) {
    add(static_cast<std::uint16_t>(c), false, false, true, kReviewHelp);
    add(static_cast<std::uint16_t>(c), false, true, false, kReviewHelp);
  }
  add(vk::f(1), true, false, false, kReviewHelp);
  add('s', false, false, true, kReviewSearch);
  add('s', false, true, false, kReviewSearch);
  add(vk::Delete, true, false, false, kReviewDelete);
  add(vk::f(3), true, false, false, static_cast<std::uint16_t>(kDidOk));
  add(vk::Esc, true, false, false, static_cast<std::uint16_t>(kDidCancel));
  return keys;
}

// The whole screen, in the dialog's units: the text at the top, the separator across the
// full width, the buttons along the bottom and the list filling the space between, with its
// left margin on both sides.
void layOutFullScreen(WindowHandle d) {
  FontMetrics f;
  windowFontMetrics(d, f);
  const ScreenSize screen = screenSize();
  // A unit is a quarter of the average character width and an eighth of the line height: 640
  // pixels at width 8 give 640 * 4 / 8 = 320. The max keeps a metric of 0 from being a divisor.
  const int cx = screen.cx * 4 / std::max<int>(1, f.averageCharWidth);
  const int cy = screen.cy * 8 / std::max<int>(1, f.lineHeight);
  setWindowRect(d, {0, 0, cx, cy});
  const Rect text = windowRect(dialogItem(d, kReviewText));
  const Rect separator = windowRect(dialogItem(d, kReviewSeparator));
  const Rect list = windowRect(dialogItem(d, kReviewList));
  const int buttonHeight = windowRect(dialogItem(d, kDidOk)).cy;
  // With cy 240 and buttons 14 high, the buttons start at 220 and the list ends at 214. On a
  // screen too low for this the list gets height 0.
  const int buttonsTop = cy - buttonHeight - 6;
  setWindowRect(dialogItem(d, kReviewText), {text.x, text.y, cx - 2 * text.x, text.cy});
  setWindowRect(dialogItem(d, kReviewSeparator), {0, separator.y, cx, separator.cy});
  setWindowRect(dialogItem(d, kReviewList), {list.x, list.y, cx - 2 * list.x, std::max(0, buttonsTop - 6 - list.y)});
  for (std::uint16_t id : {std::uint16_t(kDidOk), std::uint16_t(kDidCancel), kReviewRequest, kReviewSearch, kReviewDelete,
                           kReviewHelp}) {
    const WindowHandle b = dialogItem(d, id);
    Rect rc = windowRect(b);
    rc.y = buttonsTop;
    setWindowRect(b, rc);
  }
}

void initialise(WindowHandle d, shell::AppContext& ctx) {
  auto* r = new ReviewRecord;
  r->ctx = &ctx;
  setWindowPtr(d, 0, r);
  setAcceleratorTable(d, reviewAccelerators());
  layOutFullScreen(d);
  setWindowText(d, "Review Newsgroup Headers");
  setDialogItemText(d, kReviewText, "Select Articles to be Downloaded");

  const std::filesystem::path newsrcPath = newsrcFile(ctx.profile);
  Newsrc newsrc;
  // readNewsrc gives a false value on success. After a failed read nothing is written back below,
  // so an empty Newsrc can't replace the file.
  const bool haveNewsrc = !readNewsrc(newsrcPath, newsrc);
  const WindowHandle list = dialogItem(d, kReviewList);
  setWindowFont(list, "10.System Proportional");
  if (const std::optional<std::filesystem::path> soup = soupFolder()) {
    for (const HeaderGroup& g : readHeaderFiles(*soup).groups) {
      const auto group = static_cast<std::uint16_t>(r->groups.size());
      r->groups.push_back(g.name);
      r->items.push_back({group, 0, g.name});
      // The item is pushed before this call, so items.size() is already its handle: 1 for the
      // first line.
      sendMessage(list, msg::ListSetItemHandle, static_cast<MParam>(insertItem(list, g.name)), r->items.size());
      for (const HeaderArticle& a : g.articles) {
        r->items.push_back({group, a.number, a.text});
        sendMessage(list, msg::ListSetItemHandle, static_cast<MParam>(insertItem(list, a.text)), r->items.size());
      }
      // Only groups the newsrc already lists are touched, and a number is raised but not lowered:
      // 120 in the newsrc against 95 here stays 120.
      if (NEWSRCENTRY* e = newsrc.find(g.name); e && g.highest > e->highest) e->highest = g.highest;
    }
  }
  if (haveNewsrc) writeNewsrc(newsrcPath, newsrc);
}

// Turns the selected articles into request lines, appends them in one call and then takes the
// selection off the list. A group's own line has number 0 and is not requested, though it leaves
// the list too if selected. The handles are read before the first deletion, while the indices
// still match.
void request(WindowHandle d, ReviewRecord& r) {
  const WindowHandle list = dialogItem(d, kReviewList);
  const std::vector<MResult> lines = selected(list);
  std::vector<std::string> out;
  for (MResult i : lines) {
    const auto handle = static_cast<std::size_t>(sendMessage(list, msg::ListQueryItemHandle, static_cast<MParam>(i)));
    if (handle == 0 || handle > r.items.size()) continue;
    const HEADERITEM& item = r.items[handle - 1];
    if (item.number) out.push_back(requestLine(r.groups[item.group], item.number, item.text));
  }
  if (!out.empty() && appendRequests(requestFile(r.ctx->profile), out) && r.ctx->boxes)
    shell::ErrBox(*r.ctx->boxes, d, "Review Newsgroup Headers", "The request file could not be written.");
  removeLines(list, lines);
}

// Selects the lines that contain the text, ignoring case, and reports their number. Nothing here
// clears an earlier selection, so a following Request or Delete acts on whatever is selected by
// then. Leaving the entry dialog without a text changes nothing.
void search(WindowHandle d, ReviewRecord& r) {
  char text[64] = {};
  if (OneFieldEntry(d, "Search Headers for Keyword", kSearchHelpPanel, 50, "Enter the string to be searched for?", text) != 1 ||
      !text[0])
    return;
  const std::string key = upper(text);
  const WindowHandle list = dialogItem(d, kReviewList);
  const MResult n = sendMessage(list, msg::ListQueryItemCount);
  int found = 0;
  for (MResult i = 0; i < n; ++i) {
    char line[1000] = {};
    // The low 16 bits carry the line's index and the high 16 bits the size of the buffer.
    sendMessage(list, msg::ListQueryItemText, static_cast<MParam>(i) | (MParam(sizeof line) << 16), mpFromPtr(line));
    if (upper(line).find(key) == std::string::npos) continue;
    sendMessage(list, msg::ListSelectItem, static_cast<MParam>(i), 1);
    ++found;
  }
  if (r.ctx->boxes)
    shell::InfoBox(*r.ctx->boxes, d, std::string("Search for: ") + text, std::to_string(found) + " entries were found");
}

}  // namespace

// recordOf can give null outside the span from InitDialog to Destroy, so the commands that need
// the record test it first. OK and Cancel go on to defaultDialogProc.
MResult HeaderReviewProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  switch (m) {
    case msg::InitDialog:
      initialise(d, *mpToPtr<shell::AppContext>(mp2));
      return 0;
    case msg::Command: {
      ReviewRecord* r = recordOf(d);
      switch (lowWord(mp1)) {
        case kReviewDelete: removeLines(dialogItem(d, kReviewList), selected(dialogItem(d, kReviewList))); return 0;
        case kReviewRequest: if (r) request(d, *r); return 0;
        case kReviewSearch: if (r) search(d, *r); return 0;
        case kReviewHelp: return 0;
        default: break;  // OK, Cancel
      }
      break;
    }
    case msg::User:
      // Help asked for in an entry dialog (Search): its panel, high 16 bits.
      if (lowWord(mp1) == PENSIRO_ENTRY_HELP) {
        if (ReviewRecord* r = recordOf(d); r && r->ctx && r->ctx->helpInstance)
          postMessage(r->ctx->helpInstance, hm::DisplayHelp, highWord(mp1), 0);
        return 0;
      }
      break;
    case msg::Destroy:
      setAcceleratorTable(d, {});
      // The pointer is cleared right after the delete, so a later message finds null and not a
      // freed record. Deleting a null record does nothing.
      delete recordOf(d);
      setWindowPtr(d, 0, static_cast<ReviewRecord*>(nullptr));
      break;
    default:
      break;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

// The rectangles are starting values: layOutFullScreen keeps the left margins and the button
// sizes, and works out the list's size and the row of the buttons from the screen.
DialogTemplate reviewDialogTemplate() {
  DialogTemplate t;
  t.id = kReviewDialogId;
  t.title = "Review Newsgroup Headers";
  t.rect = {0, 0, 400, 260};
  t.controls = {
      control(kReviewText, ControlKind::Static, "", {8, 4, 384, 10}),
      control(kReviewSeparator, ControlKind::Static, "", {0, 16, 400, 2}),
      control(kReviewList, ControlKind::ListBox, "", {8, 22, 384, 210}, ws::Visible | cs::Extended),
      control(kDidOk, ControlKind::PushButton, "OK", {8, 240, 56, 14}, ws::Visible | cs::DefaultButton),
      control(kDidCancel, ControlKind::PushButton, "Cancel", {70, 240, 56, 14}),
      control(kReviewRequest, ControlKind::PushButton, "Request", {132, 240, 56, 14}),
      control(kReviewSearch, ControlKind::PushButton, "Search", {194, 240, 56, 14}),
      control(kReviewDelete, ControlKind::PushButton, "Delete", {256, 240, 56, 14}),
      control(kReviewHelp, ControlKind::PushButton, "Help", {318, 240, 56, 14}),
  };
  return t;
}

// ctx travels as the dialog's data to InitDialog, where the record keeps its address, so it must
// outlive the dialog.
MResult runHeaderReview(shell::AppContext& ctx) {
  return dialogBox(kDesktop, ctx.hwndMain, HeaderReviewProc, reviewDialogTemplate(), &ctx);
}

}  // namespace news
