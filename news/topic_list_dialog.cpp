/*
 * Shows one forum's articles in a list and lets the user change, search and read them. The state
 * is made at InitDialog, hangs on the window and is freed at Destroy; in between, TopicListProc
 * turns messages into calls on it. The list box and s.records run in step, line i showing record
 * i, so code that erases or reorders one has to do the same to the other. Edits stay in memory and
 * set changed, and finish passes the records on when the dialog closes. A null s.area means no
 * forum is open.
 */
#include "news/topic_list_dialog.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "news/area_rebuild.h"
#include "news/article_reader_dialog.h"
#include "news/dialog_controls.h"
#include "news/disk_messages.h"
#include "news/topic_search.h"
#include "pensirolib.h"
#include "platform/message_queue.h"
#include "platform/services/beep.h"
#include "platform/window_input.h"
#include "platform/window_pointer.h"
#include "shell/message_boxes.h"

namespace news {

using namespace platform;

namespace {

// Destroy clears the pointer, so TopicListProc tests the result for null before it uses it.
ForumState* stateOf(WindowHandle d) { return windowPtr<ForumState>(d, 0); }

// Asks the list for the next selected line after the last one found until it answers kListNone.
// The indexes therefore come in ascending order, which remove and rename rely on.
std::vector<std::size_t> selected(WindowHandle list) {
  std::vector<std::size_t> out;
  for (MResult i = selectedItem(list); i != kListNone; i = selectedItem(list, static_cast<MParam>(i)))
    out.push_back(static_cast<std::size_t>(i));
  return out;
}

void setTitle(ForumState& s) {
  setWindowText(s.dialog, s.areaPath + "   -   " + std::to_string(s.records.size()) + " messages");
}

// Rebuilds the list from the records in their present order, which keeps line i on record i. The
// selection and scroll position go with the old lines, so a caller that wants them back has to
// restore them.
void fill(ForumState& s) {
  sendMessage(s.list, msg::ListDeleteAll);
  for (const ARTICLEINDEX& r : s.records) insertItem(s.list, topicLine(r, s.longest));
}

// A forum that ends in unread articles opens at the first of them.
void showLastUnread(const ForumState& s) {
  // Walks back from the end over unread records. With ten records of which the last three are
  // unread, first stops at 7; if the last one is read, first stays at 10 and the list is left at
  // its top.
  std::size_t first = s.records.size();
  while (first > 0 && !s.records[first - 1].fRead) --first;
  if (first < s.records.size()) sendMessage(s.list, msg::ListSetTopIndex, first);
}

void initialise(WindowHandle d, TopicListData& data) {
  WaitPointer wait;
  auto* s = new ForumState;
  s->ctx = data.ctx;
  s->dialog = d;
  s->list = dialogItem(d, kTopicList);
  // Stored before anything below can fail: after an early return the dialog still has a state, so
  // its closing buttons work and Destroy can free it.
  setWindowPtr(d, 0, s);
  setDialogItemText(d, kTopicText, "Select Topic(s)");
  s->areaPath = data.forumPath;
  const std::filesystem::path area(s->areaPath);
  // The index has the area's own name in a sibling directory: for "x/ibm/foo" it is
  // "x/ibm/headers/foo".
  const std::filesystem::path index = area.parent_path() / "headers" / area.filename();
  std::error_code ec;
  const auto size = std::filesystem::file_size(index, ec);
  AreaIndex idx;
  // Both failures return with s->area still null, which leaves the dialog open but able only to
  // close. The order of the tones tells them apart: high then low for an index that cannot be
  // found, low then high for one that is unreadable or too big.
  if (ec) {
    beep(800, 2000);
    beep(600, 2000);
    return;
  }
  // A true answer from readIndexFile means failure. The size is unsigned, so a file shorter than
  // its 4 leading bytes wraps to a huge count and is refused here too.
  if (readIndexFile(index, idx) || (size - 4) / kIndexRecordSize > kForumRoom) {
    beep(600, 2000);
    beep(800, 2000);
    return;
  }
  s->crs = isCrsArea(s->areaPath);
  // One directory named exactly "ibm" anywhere above the area is enough; the area's own file name
  // is not looked at. A CRS area never counts as ibm.
  for (const std::filesystem::path& part : area.parent_path())
    if (part == "ibm") s->ibm = !s->crs;
  s->area = std::fopen(s->areaPath.c_str(), "rb");
  s->records = std::move(idx.records);
  s->longest = idx.longestSubject;
  setTitle(*s);
  fill(*s);
  showLastUnread(*s);
}

// Marks the selected articles read, queues copies of them and runs the reader on the same
// ForumState. While the reader is up, articleDeleted may shrink s.records, which is why the queue
// holds copies and not indexes.
void read(ForumState& s) {
  s.changed = true;
  s.queue.clear();
  s.position = 1;
  const WindowHandle disk = s.ctx ? s.ctx->manager(shell::Manager::Disk) : 0;
  for (std::size_t i : selected(s.list)) {
    // Records and queue share one limit: with 29990 records, ten articles can be queued and the
    // rest of the selection is left out, still unread.
    if (i >= s.records.size() || s.records.size() + s.queue.size() >= kForumRoom) break;
    ARTICLEINDEX& r = s.records[i];
    if (!r.fRead) {
      // Posted just for an article that goes from unread to read, with the list and the line
      // number. The record is marked before it is copied, so the queued copy is marked as well.
      if (disk) postMessage(disk, UM_UNMARK_ITEM, s.list, i);
      r.fRead = 1;
    }
    s.queue.push_back(r);
  }
  if (!s.queue.empty()) runArticleReader(s.dialog, s);
  // Posted and not sent: the command arrives after this call has returned, so the callers can
  // still use the state. It closes the dialog as the Forums button would, since the forum has no
  // articles left to list.
  if (s.emptied) postMessage(s.dialog, msg::Command, kTopicForums, cmdsrc::Other);
}

// Takes line i and record i out together to keep them in step. The caller must have checked that i
// is below the record count.
void removeAt(ForumState& s, std::size_t i) {
  s.changed = true;
  sendMessage(s.list, msg::ListDeleteItem, i);
  s.records.erase(s.records.begin() + static_cast<std::ptrdiff_t>(i));
}

void remove(ForumState& s) {
  const std::vector<std::size_t> lines = selected(s.list);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (*it < s.records.size()) removeAt(s, *it);
  setTitle(s);
}

// Handles the message saying that an article is gone. It is found by its file offset, since its
// line number depends on the sort order and on earlier deletions; an offset that no record has is
// ignored.
void articleDeleted(ForumState& s, std::uint32_t offset) {
  const auto it = std::find_if(s.records.begin(), s.records.end(), [&](const ARTICLEINDEX& r) { return r.ulOffset == offset; });
  if (it == s.records.end()) return;
  const auto i = static_cast<std::size_t>(it - s.records.begin());
  sendMessage(s.list, msg::ListSelectItem, i, 0);
  removeAt(s, i);
  // The dialog is not closed from here; read looks at the flag once the reader has returned.
  if (s.records.empty()) s.emptied = true;
  else setTitle(s);
}

// Gives all selected articles the same new subject. The entry box starts with the subject of the
// first one, and an answer other than 1 leaves the subjects as they were.
void rename(ForumState& s) {
  const std::vector<std::size_t> lines = selected(s.list);
  if (lines.empty() || lines[0] >= s.records.size()) return;
  s.changed = true;
  char text[128] = {};
  std::snprintf(text, sizeof text, "%s", s.records[lines[0]].szSubject);
  if (OneFieldEntry(s.dialog, "Rename Forum Article", kForumHelpPanel, 79, "Enter a new title for the article", text) != 1)
    return;
  for (std::size_t i : lines) {
    if (i >= s.records.size()) continue;
    setSubject(s.records[i], text);
    // Measures the subject as it was stored, not as it was typed. The width only grows here, so
    // topicLine has enough padding for the longest subject.
    s.longest = std::max<std::uint32_t>(s.longest, static_cast<std::uint32_t>(std::strlen(s.records[i].szSubject)));
  }
  // In title order a new subject can move an article, so the records are sorted again and the list
  // is refilled. The top line is saved first because the refill loses it.
  if (s.order == kTitleSort) {
    const MResult top = sendMessage(s.list, msg::ListQueryTopIndex);
    sortTopics(s.records, kTitleSort, kTitleSort);
    fill(s);
    sendMessage(s.list, msg::ListSetTopIndex, top);
    return;
  }
  for (std::size_t i : lines)
    if (i < s.records.size())
      sendMessage(s.list, msg::ListSetItemText, i, mpFromPtr(topicLine(s.records[i], s.longest).c_str()));
}

// The read mark is part of the line's text, so the list has to be refilled to show it.
void markAll(ForumState& s) {
  WaitPointer wait;
  for (ARTICLEINDEX& r : s.records) r.fRead = 1;
  fill(s);
  s.changed = true;
}

void sortBy(ForumState& s, TopicOrder order) {
  // s.order must still hold the old order in this call: the thread sort uses it to see whether the
  // records are already sorted by title.
  sortTopics(s.records, order, s.order);
  s.order = order;
  fill(s);
}

// Selects the articles that hold the text and then calls read, which works from the list's
// selection. The old selection is cleared first, or its articles would be read along with the
// hits.
void search(ForumState& s) {
  char text[64] = {};
  if (OneFieldEntry(s.dialog, "Search Articles", kForumHelpPanel, 20, "Enter the string to be searched for?", text) != 1 ||
      !text[0])
    return;
  sendMessage(s.list, msg::ListSelectItem, static_cast<MParam>(kListNone), 0);
  const std::string title = std::string("Search for: ") + text;
  // The area file is closed while searchArticles opens it by path, and opened again before any of
  // the returns below. If it cannot be reopened, s.area stays null and the buttons only close.
  if (s.area) std::fclose(s.area);
  s.area = nullptr;
  const std::optional<std::vector<std::size_t>> found = searchArticles(s.areaPath, text, s.records);
  s.area = std::fopen(s.areaPath.c_str(), "rb");
  shell::MessageBoxes* boxes = s.ctx ? s.ctx->boxes : nullptr;
  if (!found) {
    if (boxes) shell::InfoBox(*boxes, s.dialog, "Open File", "The second open of Forum file failed");
    return;
  }
  if (found->empty()) {
    if (boxes) shell::ErrBox(*boxes, s.dialog, title, "No occurrances were found!");
    return;
  }
  for (std::size_t i : *found) sendMessage(s.list, msg::ListSelectItem, i, 1);
  if (boxes) shell::InfoBox(*boxes, s.dialog, title, std::to_string(found->size()) + " articles were found!");
  read(s);
}

// Close and Forums hand a changed forum to the Disk Manager; Quit never writes.
void finish(WindowHandle d, ForumState& s, std::uint16_t command) {
  if (s.area) std::fclose(s.area);
  // Cleared so that Destroy does not close the same file again.
  s.area = nullptr;
  const WindowHandle disk = s.ctx ? s.ctx->manager(shell::Manager::Disk) : 0;
  // Without a Disk Manager window the changes are dropped, as they are on Quit.
  if (command != kTopicQuit && s.changed && disk) {
    auto* data = new FORUMDATA;
    std::snprintf(data->szAreaPath, sizeof data->szAreaPath, "%s", s.areaPath.c_str());
    data->cRecords = static_cast<std::uint32_t>(s.records.size());
    data->pRecords = new ARTICLEINDEX[s.records.size() ? s.records.size() : 1];
    std::copy(s.records.begin(), s.records.end(), data->pRecords);
    // Once posted, the block belongs to the receiver; it is freed here only when the post fails.
    if (!postMessage(disk, msg::User, UC_REBUILD_AREA, mpFromPtr(data))) delete data;
  }
  s.records.clear();
  dismissDialog(d, command);
}

}  // namespace

MResult TopicListProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  ForumState* s = m == msg::InitDialog ? nullptr : stateOf(d);
  switch (m) {
    case msg::InitDialog:
      initialise(d, *mpToPtr<TopicListData>(mp2));
      return 0;
    case msg::Control:
      // Enter on the list or a double click on an item gives this notification. The flag is set
      // after read returns, in time for the key that the list passes on next.
      if (s && lowWord(mp1) == kTopicList && highWord(mp1) == notify::Enter && s->area) {
        read(*s);
        s->enterRead = true;
      }
      return 0;
    case msg::Char: {
      // The list passes its Enter on after reading: that key must not press Read again.
      // Only a key from the list counts: a double click reads without one.
      const KeyInput k = keyFromParams(mp1, mp2);
      const bool enter = (k.flags & key::VirtualKey) && (k.vk == vk::Enter || k.vk == vk::Newline);
      // The first key press after a read clears the flag, whichever key it is; releases are
      // skipped so that they do not use it up. The key is swallowed only if it is Enter and the
      // list has the focus, so Enter on a button still works.
      if (s && s->enterRead && !(k.flags & key::KeyUp)) {
        s->enterRead = false;
        if (enter && focusWindow() == dialogItem(d, kTopicList)) return 1;
      }
      break;
    }
    case msg::User:
      if (lowWord(mp1) == PENSIRO_ENTRY_HELP && s && s->ctx) {  // the entry dialogs' Help: the main window shows it
        postMessage(s->ctx->hwndMain, msg::User, mp1, mp2);
        return 0;
      }
      if (lowWord(mp1) != UC_ARTICLE_DELETED) break;
      if (s) articleDeleted(*s, static_cast<std::uint32_t>(mp2));
      return 0;
    case msg::Command: {
      if (!s) break;
      const std::uint16_t id = lowWord(mp1);
      // Comes before the s->area test so that a dialog whose forum failed to open can still be
      // closed. Cancel is reported as Close and therefore saves changes.
      if (id == kTopicQuit || id == kTopicForums || id == kTopicClose || id == kDidCancel) {
        finish(d, *s, id == kDidCancel ? kTopicClose : id);
        return 0;
      }
      if (!s->area) return 0;  // no forum: the buttons only close
      switch (id) {
        case kTopicRead: read(*s); break;
        case kTopicDelete: remove(*s); break;
        case kTopicRename: rename(*s); break;
        case kTopicMarkAll: markAll(*s); break;
        case kTopicSearch: search(*s); break;
        case kTopicTitleSort: sortBy(*s, kTitleSort); break;
        case kTopicDateSort: sortBy(*s, kDateSort); break;
        case kTopicSenderSort: sortBy(*s, kSenderSort); break;
        case kTopicFileSort: sortBy(*s, kFileSort); break;
        case kTopicThreadSort: sortBy(*s, kThreadDateSort); break;
        default: break;  // Print: no action
      }
      return 0;
    }
    case msg::Destroy:
      // Covers a dialog destroyed without passing through finish, which would have cleared
      // s->area.
      if (s && s->area) std::fclose(s->area);
      delete s;
      setWindowPtr(d, 0, static_cast<ForumState*>(nullptr));
      break;
    default:
      break;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

// Lays out the text line, the list and two rows of buttons: actions at 224 and sort orders at 244.
// Read is the default button, which is why TopicListProc has to filter the Enter that follows a
// read.
DialogTemplate topicDialogTemplate() {
  DialogTemplate t;
  t.id = kTopicDialogId;
  t.title = "Select Topic(s)";
  t.rect = {0, 0, 480, 280};
  t.controls = {
      control(kTopicText, ControlKind::Static, "", {8, 4, 464, 10}),
      control(kTopicList, ControlKind::ListBox, "", {8, 18, 464, 200}, ws::Visible | cs::Extended, "10.System Monospaced"),
      control(kTopicRead, ControlKind::PushButton, "Read ", {8, 224, 52, 14}, ws::Visible | cs::DefaultButton),
      control(kTopicDelete, ControlKind::PushButton, "Delete", {64, 224, 52, 14}),
      control(kTopicRename, ControlKind::PushButton, "Rename", {120, 224, 52, 14}),
      control(kTopicMarkAll, ControlKind::PushButton, "MarkAll", {176, 224, 52, 14}),
      control(kTopicSearch, ControlKind::PushButton, "Search", {232, 224, 52, 14}),
      control(kTopicPrint, ControlKind::PushButton, "Print", {288, 224, 52, 14}),
      control(kTopicForums, ControlKind::PushButton, "Forums", {344, 224, 52, 14}),
      control(kTopicClose, ControlKind::PushButton, "Close", {400, 224, 34, 14}),
      control(kTopicQuit, ControlKind::PushButton, "Quit", {438, 224, 34, 14}),
      control(kTopicTitleSort, ControlKind::PushButton, "Title Sort", {8, 244, 84, 14}),
      control(kTopicDateSort, ControlKind::PushButton, "Date Sort", {98, 244, 84, 14}),
      control(kTopicSenderSort, ControlKind::PushButton, "Sender Sort", {188, 244, 84, 14}),
      control(kTopicFileSort, ControlKind::PushButton, "File Sort", {278, 244, 84, 14}),
      control(kTopicThreadSort, ControlKind::PushButton, "Thread Date Sort", {368, 244, 104, 14}),
  };
  return t;
}

// The address of data reaches initialise as mp2 of InitDialog. The path is copied there, while the
// context is kept as a pointer and must outlive the dialog.
MResult runTopicList(WindowHandle owner, TopicListData& data) {
  return dialogBox(kDesktop, owner, TopicListProc, topicDialogTemplate(), &data);
}

}  // namespace news
