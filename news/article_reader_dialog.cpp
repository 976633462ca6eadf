/*
 * Runs the dialog that shows, prints and deletes the articles of a queue. The caller's ForumState
 * is handed over at InitDialog and kept with the window, and the button commands work on it. Its
 * position counts from 1, and show turns it into a title and a list of lines read from the open
 * area file through articleLines. Deleting marks the queued record and tells the owning dialog,
 * while Done empties the queue.
 */
#include "news/article_reader_dialog.h"

#include <cstdio>
#include <cstring>

#include "news/dialog_controls.h"
#include "news/topic_list_dialog.h"
#include "pensiro/print_messages.h"
#include "platform/message_queue.h"

namespace news {

using namespace platform;

namespace {

constexpr std::size_t kShownWidth = 199;

ForumState* stateOf(WindowHandle d) { return windowPtr<ForumState>(d, 0); }

// A position outside the queue leaves the window as it is, which also covers an empty queue.
void show(WindowHandle d, ForumState& s) {
  if (s.position < 1 || s.position > s.queue.size()) return;
  const ARTICLEINDEX& r = s.queue[s.position - 1];
  setWindowText(d, std::strcmp(r.szSender, kDeletedSender) == 0 ? std::string("DELETED MESSAGE!!!   --> ") + r.szSubject
                                                                 : std::string(r.szSubject));
  const WindowHandle list = dialogItem(d, kReaderList);
  sendMessage(list, msg::ListDeleteAll);
  const std::uint32_t count = r.ulLastLine >= r.ulFirstLine ? r.ulLastLine - r.ulFirstLine + 1 : 0;
  for (const std::string& line : articleLines(s.area, r.ulOffset, count)) insertItem(list, line);
}

void next(WindowHandle d, ForumState& s) {
  if (s.position < s.queue.size()) {
    ++s.position;
    show(d, s);
  } else if (!s.queue.empty()) {
    // At the last article there is nowhere to go, but the title is set again, because remove may
    // just have marked this record as deleted.
    const ARTICLEINDEX& r = s.queue[s.position - 1];
    setWindowText(d, std::strcmp(r.szSender, kDeletedSender) == 0 ? std::string("DELETED MESSAGE!!!   --> ") + r.szSubject
                                                                   : std::string(r.szSubject));
  }
}

// The list shows the choice, and printing takes it too.
void setFont(WindowHandle d, ForumState& s, bool proportional) {
  s.proportional = proportional;
  setWindowFont(dialogItem(d, kReaderList), proportional ? "10.System Proportional" : "10.System Monospaced");
}

// The text is copied into the pool because the message is posted: the manager handles it later,
// when the local lines are gone.
void print(ForumState& s) {
  if (!s.ctx || s.position < 1 || s.position > s.queue.size()) return;
  const WindowHandle pm = s.ctx->manager(shell::Manager::Print);
  if (!pm) return;
  const ARTICLEINDEX& r = s.queue[s.position - 1];
  const std::uint32_t count = r.ulLastLine >= r.ulFirstLine ? r.ulLastLine - r.ulFirstLine + 1 : 0;
  const std::vector<std::string> lines = articleLines(s.area, r.ulOffset, count);
  // One slot more than there are lines, for the null pointer that ends the array.
  auto** array = static_cast<char**>(shell::poolAllocate(*s.ctx, (lines.size() + 1) * sizeof(char*)));
  if (!array) return;
  std::size_t n = 0;
  for (const std::string& line : lines) {
    char* copy = shell::poolString(*s.ctx, line.c_str(), nullptr);
    if (!copy) break;  // pool full: print what fits
    array[n++] = copy;
  }
  // n counts the copies made, so the array ends properly even when the pool ran out early.
  array[n] = nullptr;
  postMessage(pm, msg::User, makeParam(PRINT_TEXT_LINES, s.proportional ? 1 : 0), mpFromPtr(array));
}

void remove(WindowHandle d, ForumState& s) {
  if (s.position < 1 || s.position > s.queue.size()) return;
  ARTICLEINDEX& r = s.queue[s.position - 1];
  // The record stays in the queue with the marker as its sender, so positions do not shift and
  // show can still display it under the deleted title.
  std::snprintf(r.szSender, sizeof r.szSender, "%s", kDeletedSender);
  const std::uint32_t offset = r.ulOffset;
  const bool only = s.queue.size() == 1;
  // The mark must come first, as next reads it when this is the last article. A lone article skips
  // this, since the dialog closes.
  if (!only) next(d, s);
  ++s.deleted;
  // The byte offset tells the owning dialog which article is meant.
  sendMessage(s.dialog, msg::User, UC_ARTICLE_DELETED, offset);
  // Posted rather than sent, so this handler returns before Done clears the queue that r points
  // into.
  if (only) postMessage(d, msg::Command, kReaderDone, cmdsrc::Other);
}

}  // namespace

// Reads up to count lines from a byte offset. A missing file or failed seek gives an empty list,
// and the end of the file gives a shorter one.
std::vector<std::string> articleLines(std::FILE* area, std::uint32_t offset, std::uint32_t count) {
  std::vector<std::string> out;
  if (!area || std::fseek(area, static_cast<long>(offset), SEEK_SET) != 0) return out;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string line;
    int c;
    while ((c = std::fgetc(area)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    // End of file with nothing read is no line; a last line without a newline is kept, and the
    // loop ends after it.
    if (c == EOF && line.empty()) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A long line becomes two entries: 250 characters give 199 and 51. The result may thus hold
    // more than count entries.
    if (line.size() > kShownWidth) {
      out.push_back(line.substr(0, kShownWidth));
      out.push_back(line.substr(kShownWidth));
    } else {
      out.push_back(std::move(line));
    }
    if (c == EOF) break;
  }
  return out;
}

MResult ArticleReaderProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  switch (m) {
    case msg::InitDialog: {
      ForumState* s = mpToPtr<ForumState>(mp2);
      setWindowPtr(d, 0, s);
      // An unset position opens the first article.
      if (s->position < 1) s->position = 1;
      setFont(d, *s, s->proportional);
      show(d, *s);
      return 0;
    }
    case msg::Command: {
      ForumState* s = stateOf(d);
      // A command may arrive before InitDialog has stored the state.
      if (!s) break;
      switch (lowWord(mp1)) {
        case kReaderPrevious:
          if (s->position > 1) {
            --s->position;
            show(d, *s);
          }
          return 0;
        case kReaderNext: next(d, *s); return 0;
        case kReaderFixed: setFont(d, *s, false); return 0;
        case kReaderProportional: setFont(d, *s, true); return 0;
        case kReaderPrint: print(*s); return 0;
        case kReaderDelete: remove(d, *s); return 0;
        case kReaderDone:
        case kDidCancel:
          // The queue and font choice belong to the caller's state and outlive the window, so they
          // are reset for the next opening.
          s->queue.clear();
          s->proportional = true;
          dismissDialog(d, kReaderDone);
          return 0;
        default: return 0;
      }
    }
    default:
      break;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

// The list's font here is only a start value; InitDialog sets the one the state asks for.
DialogTemplate readerDialogTemplate() {
  DialogTemplate t;
  t.id = kReaderDialogId;
  t.title = "";
  t.rect = {0, 0, 480, 280};
  t.controls = {
      control(kReaderList, ControlKind::ListBox, "", {8, 8, 464, 240}, ws::Visible, "10.System Proportional"),
      control(kReaderPrevious, ControlKind::PushButton, "Previous", {8, 256, 56, 14}),
      control(kReaderNext, ControlKind::PushButton, "Next", {70, 256, 56, 14}, ws::Visible | cs::DefaultButton),
      control(kReaderDone, ControlKind::PushButton, "Done", {132, 256, 56, 14}),
      control(kReaderFixed, ControlKind::PushButton, "Fixed Font", {194, 256, 60, 14}),
      control(kReaderProportional, ControlKind::PushButton, "Proportional", {260, 256, 70, 14}),
      control(kReaderPrint, ControlKind::PushButton, "Print", {336, 256, 56, 14}),
      control(kReaderDelete, ControlKind::PushButton, "Delete", {398, 256, 56, 14}),
  };
  return t;
}

// The window keeps a plain pointer to state, which must therefore outlive the dialog.
MResult runArticleReader(WindowHandle owner, ForumState& state) {
  return dialogBox(kDesktop, owner, ArticleReaderProc, readerDialogTemplate(), &state);
}

}  // namespace news
