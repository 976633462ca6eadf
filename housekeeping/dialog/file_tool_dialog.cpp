/*
 * Runs one dialog for three jobs: finding temporary files, files needing backup, or duplicates,
 * with found files in an upper list and chosen ones in a lower. A pool-allocated record hangs on
 * the window from initialisation to close, and the handlers work on it. Search threads report by
 * posted message; the last report starts a sort, and a finished sort leads to filling the lists,
 * duplicates first going through a rule and another sort. Closing cancels the work and puts off
 * freeing the record while a print job still uses it.
 */
#include "housekeeping/dialog/file_tool_dialog.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "housekeeping/dialog/file_tool_steps.h"
#include "housekeeping/duplicate_rule.h"
#include "housekeeping/search_threads.h"
#include "pensiro/main_window_messages.h"
#include "pensiro/print_messages.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/services/beep.h"
#include "platform/timer.h"
#include "platform/window_input.h"
#include "platform/window_list.h"

namespace housekeeping {

using namespace platform;

namespace {

constexpr std::uint16_t kCloseTimer = 1;

const char* upperLabel(SearchKind k) {
  return k == SEARCH_TEMP ? "Possible Unneeded Temporary Files" : k == SEARCH_BACKUP ? "Files Needing Backup" : "Duplicate Files";
}
const char* lowerLabel(SearchKind k) {
  return k == SEARCH_TEMP ? "Files to Delete"
         : k == SEARCH_BACKUP ? "File to Mark as Already Backed Up"
                              : "Duplicate Files which can be deleted";
}
const char* restoredTitle(SearchKind k) {
  return k == SEARCH_TEMP ? "Possible Temporary Files to be Deleted"
         : k == SEARCH_BACKUP ? "Files Needing to be Backed Up"
                              : "Duplicate Files";
}
const char* switchTitle(SearchKind k) {
  return k == SEARCH_TEMP ? "Search for Temporary Files"
         : k == SEARCH_BACKUP ? "Search for Files Needing Backup"
                              : "Search for Duplicate Files";
}

// The text travels as a pool copy. Once posted it belongs to the receiver; it is freed here only
// when the post fails.
void statusLine(shell::AppContext& ctx, WindowHandle main, const std::string& text) {
  std::size_t n = 0;
  if (char* s = shell::poolString(ctx, text.c_str(), &n))
    if (!postMessage(main, UM_STATUS_LINE, mpFromPtr(s), 0)) shell::poolFree(ctx, s, n);
}

// The title tells the state while minimized: still searching, or how many files were found.
// fInTransition brackets the changes made here, so it must be cleared on the way out.
void minimise(FileToolRecord& r, WindowHandle d) {
  r.data.fInTransition = true;
  showWindowControl(d, ftd::Act, false);
  setWindowText(d, r.data.cRunning > 0 ? searchingTitle(r.data.kind)
                                       : foundTitle(r.data.kind, r.data.lFound, r.data.results->leftOut()));
  setWindowState(d, WindowState::Minimized);
  r.data.fInTransition = false;
}

// Refused with a message while any search is still running, since the lists are filled only after
// the last one has ended and the result is sorted.
void restore(FileToolRecord& r, WindowHandle d) {
  if (r.data.cRunning > 0) {
    if (r.ctx->boxes)
      shell::InfoBox(*r.ctx->boxes, d, searchingTitle(r.data.kind),
                     "This routine is currently busy!!! Please wait until background searching has completed.");
    return;
  }
  r.data.fInTransition = true;
  setWindowText(d, restoredTitle(r.data.kind));
  const ScreenSize screen = screenSize();
  setWindowState(d, WindowState::Normal);
  Rect rc = windowRect(d);
  // Centres the dialog: on a screen 1024 wide, a dialog 600 wide gets x = 212.
  rc.x = (screen.cx - rc.cx) / 2;
  rc.y = (screen.cy - rc.cy) / 2;
  setWindowRect(d, rc);
  showWindowControl(d, ftd::Act, true);
  showWindow(d, true);
  setActiveWindow(d);
  setFocus(dialogItem(d, ftd::UpperList));  // the keys go to the found files at once
  r.data.fInTransition = false;
}

// Handles one search thread's end. The thread is waited for and its slot zeroed, so the same id
// cannot be counted twice. With three searches cRunning goes 3, 2, 1, 0, and only the message that
// brings it to 0 goes on to the totals and the sort.
void searchDone(FileToolRecord& r, WindowHandle d, ThreadId id) {
  FILETOOLDATA& f = r.data;
  for (ThreadId& t : f.searchThreads)
    if (t == id) {
      waitThread(t);
      t = 0;
      --f.cRunning;
    }
  if (f.cRunning > 0) return;
  f.lFound = f.results->recordCount();
  const std::uint64_t left = f.results->leftOut();
  if (f.kind == SEARCH_DUPLICATES) {
    setWindowText(d, "Sorting " + std::to_string(f.lFound) + " Files");
  } else {
    setWindowText(d, foundTitle(f.kind, f.lFound, left));
  }
  if (left) statusLine(*r.ctx, f.hwndMain, foundTitle(f.kind, f.lFound, left));
  // Duplicates are sorted by name and size first, ahead of the duplicate rule that UC_DUPSORT_DONE
  // applies; the other kinds are sorted by location.
  startDialogSort(r, d, f.kind == SEARCH_DUPLICATES ? SortOrder::ByNameAndSize : SortOrder::ByLocation, false);
}

// Frees the record, so r must not be used afterwards. The main window's handle, the closing code
// and the context are copied out first because they are needed once the record is gone.
void finishClose(FileToolRecord* r, WindowHandle d) {
  stopTimer(d, kCloseTimer);
  if (r->switchEntry) removeSwitchEntry(r->switchEntry);
  const WindowHandle main = r->data.hwndMain;
  const std::uint16_t code = r->data.kind == SEARCH_TEMP ? UC_TEMP_TOOL_CLOSED
                             : r->data.kind == SEARCH_BACKUP ? UC_BACKUP_TOOL_CLOSED
                                                             : UC_DUP_TOOL_CLOSED;
  // The window's slot is cleared before the record is destroyed, so that later messages take the
  // default path instead of reaching freed memory.
  setWindowWord(d, 0, 0);
  shell::AppContext* ctx = r->ctx;
  r->~FileToolRecord();
  shell::poolFree(*ctx, r, sizeof(FileToolRecord));
  postMessage(main, msg::User, code, d);
}

// Threads are stopped before anything is freed. With a print job busy the dialog is only hidden,
// and the timer branch of the dialog procedure calls finishClose() once fPrintBusy has dropped.
void closeDialog(FileToolRecord* r, WindowHandle d) {
  cancelAndWait(r->data);
  showWindow(d, false);
  // The Print Manager may still be reading the result set: let go of it afterwards.
  if (r->data.fPrintBusy.load()) {
    r->data.fClosePending = true;
    startTimer(d, kCloseTimer, 50);
    return;
  }
  finishClose(r, d);
}

void print(FileToolRecord& r, WindowHandle d) {
  if (r.data.fPrintBusy.load()) {
    if (r.ctx->boxes)
      shell::ErrBox(*r.ctx->boxes, d, "Unable to Start Print Job",
                    "A Print Job is already being prepared for the printer. Please wait until that is finished "
                    "before requesting another.");
    return;
  }
  const WindowHandle pm = r.ctx->manager(shell::Manager::Print);
  if (!pm) return;
  // Set before posting, because the Print Manager receives the address of this record's data: from
  // here on a second print is refused and closing waits. If the post fails nobody will use the
  // data, and the flag is taken back.
  r.data.fPrintBusy = 1;
  if (!postMessage(pm, msg::User, PRINT_FILE_LIST, mpFromPtr(&r.data))) r.data.fPrintBusy = 0;
}

// A missing context or pool, or a failed allocation, leaves the window without a record, and its
// messages then get default handling.
MResult initDialog(WindowHandle d, shell::AppContext* ctx) {
  if (!ctx || !ctx->poolMutex) return 0;
  void* block = shell::poolAllocate(*ctx, sizeof(FileToolRecord));
  if (!block) return 0;
  // Built in place in pool memory, so it must be ended by an explicit destructor call and
  // poolFree() with the same size, not by delete.
  auto* r = new (block) FileToolRecord;
  r->ctx = ctx;
  FILETOOLDATA& f = r->data;
  // A mode beyond the last kind falls back to 0.
  f.kind = static_cast<SearchKind>(ctx->mode <= SEARCH_DUPLICATES ? ctx->mode : 0);
  f.hwndSelf = d;
  f.hwndMain = ctx->hwndMain;
  f.hwndHelp = ctx->helpInstance;
  f.results = std::make_unique<ResultSet>(*ctx->poolMutex, r->limits);
  setWindowPtr(d, 0, r);
  setAcceleratorTable(d, dialogKeyTable(ftd::Help, ftd::Act, ftd::Cancel));
  r->switchEntry = addSwitchEntry(d, switchTitle(f.kind));
  setDialogItemText(d, ftd::UpperLabel, upperLabel(f.kind));
  setDialogItemText(d, ftd::LowerLabel, lowerLabel(f.kind));
  setDialogItemText(d, ftd::Act, f.kind == SEARCH_BACKUP ? "Mark Files" : "Delete");
  showWindowControl(d, ftd::Sort, f.kind == SEARCH_DUPLICATES);
  for (std::uint16_t id : {ftd::Add, ftd::Remove, ftd::Act, ftd::Sort}) enableWindow(dialogItem(d, id), false);
  const std::vector<std::string> roots = searchRoots(ctx->profile);
  // Started last, when the record is attached and the controls are set up. The callback does no
  // more than post the thread's id, so the results are handled in the dialog's own message
  // processing.
  startSearches(f, roots, [d](ThreadId id) { postMessage(d, msg::User, UC_SEARCH_DONE, id); }, currentMounts());
  postMessage(d, msg::SysCommand, sc::Minimize, 0);
  return 0;
}

void userCode(FileToolRecord& r, WindowHandle d, std::uint16_t code, MParam mp2) {
  switch (code) {
    case UC_SEARCH_DONE: searchDone(r, d, static_cast<ThreadId>(mp2)); return;
    case UC_DUPSORT_DONE:
      // The sort thread is waited for before its entries are touched, and sortThread goes back to
      // 0, which marks that no sort is running.
      waitThread(r.data.sortThread);
      r.data.sortThread = 0;
      applyDuplicateRule(r.data.results->entries());
      startDialogSort(r, d, SortOrder::ByName, true);
      return;
    case UC_SORT_DONE:
      waitThread(r.data.sortThread);
      r.data.sortThread = 0;
      // After a cancel the entries are not listed.
      if (r.data.results->cancelled()) return;
      fillLists(r, d);
      // The beep sounds once: clearing the flag keeps later sorts quiet.
      if (r.data.fBeepPending) {
        beep(900, 100);
        r.data.fBeepPending = false;
      }
      enableWindow(dialogItem(d, ftd::Sort), true);
      return;
    case UC_RELIST_UPPER: relist(r, d, kMarkDuplicate); return;
    case UC_RELIST_LOWER: relist(r, d, kMarkChosen); return;
    default: return;
  }
}

}  // namespace

// Null when the dialog has no record, either before initialisation or after closing.
FILETOOLDATA* fileToolData(WindowHandle dialog) {
  auto* r = windowPtr<FileToolRecord>(dialog, 0);
  return r ? &r->data : nullptr;
}

MResult FileToolDialogProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  // Handled ahead of the lookup because the record does not exist yet.
  if (m == msg::InitDialog) return initDialog(d, mpToPtr<shell::AppContext>(mp2));
  auto* r = windowPtr<FileToolRecord>(d, 0);
  if (!r) return defaultDialogProc(d, m, mp1, mp2);
  switch (m) {
    case msg::User: userCode(*r, d, lowWord(mp1), mp2); return 0;
    case msg::Timer:
      // Each tick checks again whether the print job has let go; finishClose() stops the timer.
      if (lowWord(mp1) == kCloseTimer && r->data.fClosePending && !r->data.fPrintBusy.load()) finishClose(r, d);
      return 0;
    case msg::SysCommand:
      // While a close is pending, system commands and dialog commands are swallowed, so a hidden
      // dialog cannot be restored or closed a second time.
      if (r->data.fClosePending) return 0;
      switch (lowWord(mp1)) {
        case sc::Minimize: minimise(*r, d); return 0;
        case sc::Restore: restore(*r, d); return 0;
        case sc::Close:
          // The cancel flag is raised at once, while the close itself waits its turn in the queue
          // as a Cancel command.
          r->data.results->cancel().store(1);
          postMessage(d, msg::Command, ftd::Cancel, cmdsrc::Other);
          return 0;
        default: break;
      }
      break;
    case msg::Control: {
      const std::uint16_t id = lowWord(mp1), code = highWord(mp1);
      // Add and Remove are enabled only while their own list has a selection.
      if (code == notify::Select && (id == ftd::UpperList || id == ftd::LowerList))
        enableWindow(dialogItem(d, id == ftd::UpperList ? ftd::Add : ftd::Remove),
                     selectedItem(dialogItem(d, id)) != kListNone);
      if (code == notify::Enter && id == ftd::UpperList) moveItems(*r, d, true);
      if (code == notify::Enter && id == ftd::LowerList) moveItems(*r, d, false);
      return 0;
    }
    case msg::Command:
      if (r->data.fClosePending) return 0;
      switch (lowWord(mp1)) {
        case ftd::Add: moveItems(*r, d, true); return 0;
        case ftd::Remove: moveItems(*r, d, false); return 0;
        case ftd::Act:
          // Act is also in the dialog's key table, so the command is checked against the button's
          // enabled state.
          if (isWindowEnabled(dialogItem(d, ftd::Act))) actOnLowerList(*r, d);
          return 0;
        case ftd::Sort:
          // Only one sort runs at a time; a request during a running sort is dropped.
          if (r->data.kind == SEARCH_DUPLICATES && !r->data.sortThread) toggleSort(*r, d);
          return 0;
        case ftd::Print: print(*r, d); return 0;
        case ftd::Help:
          if (r->data.hwndHelp)
            postMessage(r->data.hwndHelp, hm::DisplayHelp,
                        r->data.kind == SEARCH_TEMP ? ftd::PanelTemp
                        : r->data.kind == SEARCH_BACKUP ? ftd::PanelBackup
                                                        : ftd::PanelDuplicates,
                        0);
          return 0;
        case ftd::Cancel: closeDialog(r, d); return 0;
        default: return 0;
      }
    case msg::Activate:
      if (r->data.hwndHelp) postMessage(r->data.hwndHelp, hm::SetActiveWindow, mp1 ? d : 0, 0);
      break;
    case msg::Destroy:
      cancelAndWait(r->data);
      // After finishClose() the lookup above finds no record, so this frees only a record whose
      // dialog was destroyed without that route. With a print job busy the record stays, since the
      // job holds its address.
      if (!r->data.fPrintBusy.load()) {
        if (r->switchEntry) removeSwitchEntry(r->switchEntry);
        setWindowWord(d, 0, 0);
        shell::AppContext* ctx = r->ctx;
        r->~FileToolRecord();
        shell::poolFree(*ctx, r, sizeof(FileToolRecord));
      }
      break;
    default: break;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

// The kind travels in ctx.mode, which initDialog() reads, so it is set before loading. The record
// keeps a pointer to ctx, which therefore has to outlive the dialog.
WindowHandle openFileToolDialog(shell::AppContext& ctx, WindowHandle mainWindow, SearchKind kind) {
  ctx.mode = kind;
  return loadDialog(kDesktop, mainWindow, FileToolDialogProc, fileToolTemplate(), &ctx);
}

}  // namespace housekeeping
