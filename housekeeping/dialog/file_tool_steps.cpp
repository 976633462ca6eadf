/*
 * Runs the dialog's two lists from the result set: a list item carries its text and a pointer to
 * its FOUNDFILE, so later steps get from a line back to the record. For duplicates the record's
 * usMark decides which list it belongs to, and the lists are rebuilt from the marks; for the other
 * kinds the lists alone say where a file is. Sorting runs through startSort and reports by posted
 * message, so toggleSort empties both lists first. The last step asks for confirmation, then
 * deletes or marks what the lower list holds.
 */
#include "housekeeping/dialog/file_tool_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "housekeeping/file_actions.h"
#include "housekeeping/search_threads.h"
#include "platform/control.h"

namespace housekeeping {

using namespace platform;

void showWindowControl(WindowHandle d, std::uint16_t id, bool show) { showWindow(dialogItem(d, id), show); }

// The Sort button is disabled before the sort starts, so it cannot start a second one over the
// same data. The callback holds only the window handle and posts its code, leaving list updates to
// the dialog's own message handling.
void startDialogSort(FileToolRecord& r, WindowHandle d, SortOrder order, bool compareContents) {
  enableWindow(dialogItem(d, ftd::Sort), false);
  r.data.sortThread = startSort(r.data, {order, compareContents}, [d](std::uint16_t code) {
    postMessage(d, msg::User, code, 0);
  });
}

std::string itemTextOf(SearchKind kind, const FOUNDFILE& f) {
  if (kind != SEARCH_DUPLICATES) {
    // pszDir is joined without a separator, so it must already end in a slash. This text doubles
    // as the path later, once withoutZeroMarker has cut off the marker.
    std::string t = std::string(f.pszDir) + f.szName;
    if (f.cbFile == 0) t += kZeroLengthMarker;
    return t;
  }
  std::string t = std::string(f.szName) + "   in dir: " + f.pszDir + "   size = " + std::to_string(f.cbFile);
  if (f.usSame == kContentSame) t += "   (same content as another copy)";
  if (f.usSame == kContentUnique) t += "   (content differs from every other copy)";
  return t;
}

namespace {

void append(WindowHandle list, const std::string& text, const FOUNDFILE* f, MParam where = kListEnd) {
  // A failed insertion gives kListNone, and then there is no item to attach the record to.
  const MResult at = insertItem(list, text, where);
  if (at != kListNone) sendMessage(list, msg::ListSetItemHandle, at, mpFromPtr(f));
}

FOUNDFILE* handleOf(WindowHandle list, MResult index) {
  return mpToPtr<FOUNDFILE>(sendMessage(list, msg::ListQueryItemHandle, index, 0));
}

}  // namespace

void fillLists(FileToolRecord& r, WindowHandle d) {
  const WindowHandle upper = dialogItem(d, ftd::UpperList), lower = dialogItem(d, ftd::LowerList);
  const auto& entries = r.data.results->entries();
  if (r.data.kind != SEARCH_DUPLICATES) {
    for (const FOUNDFILE* f : entries)
      if (f) append(upper, itemTextOf(r.data.kind, *f), f);
    return;
  }
  r.data.lFound = 0;
  for (const FOUNDFILE* f : entries) {
    // For duplicates a null entry ends the list, while the loop for the other kinds steps over
    // nulls.
    if (!f) break;
    if (f->usMark == kMarkDuplicate) append(upper, itemTextOf(r.data.kind, *f), f);
    else if (f->usMark == kMarkChosen) append(lower, itemTextOf(r.data.kind, *f), f);
    else continue;
    ++r.data.lFound;
  }
  setWindowText(d, foundTitle(r.data.kind, r.data.lFound, r.data.results->leftOut()));
}

// Rebuilds one list from the marks in entry order, so moved duplicates fall into the current sort
// order instead of being inserted by text.
void relist(FileToolRecord& r, WindowHandle d, DuplicateMark mark) {
  const WindowHandle list = dialogItem(d, mark == kMarkDuplicate ? ftd::UpperList : ftd::LowerList);
  sendMessage(list, msg::ListDeleteAll, 0, 0);
  for (const FOUNDFILE* f : r.data.results->entries()) {
    if (!f) break;
    if (f->usMark == mark) append(list, itemTextOf(r.data.kind, *f), f);
  }
  if (mark == kMarkChosen && itemCount(list) > 0) enableWindow(dialogItem(d, ftd::Act), true);
}

void moveItems(FileToolRecord& r, WindowHandle d, bool down) {
  const WindowHandle from = dialogItem(d, down ? ftd::UpperList : ftd::LowerList);
  const WindowHandle to = dialogItem(d, down ? ftd::LowerList : ftd::UpperList);
  const bool dups = r.data.kind == SEARCH_DUPLICATES;
  // The selection is queried afresh each round because deleting an item shifts the indexes after
  // it; the loop ends when nothing is selected.
  for (MResult sel = selectedItem(from); sel != kListNone; sel = selectedItem(from)) {
    FOUNDFILE* f = handleOf(from, sel);
    const std::string text = itemText(from, sel);
    if (dups) {
      if (f) f->usMark = down ? kMarkChosen : kMarkDuplicate;
    } else {
      append(to, text, f, kListSortAscending);
      // Counts the text plus one terminating byte: moving a 10-character path down takes cbList
      // from 2 to 13, and moving it back up returns it to 2.
      r.data.cbList += (down ? 1 : -1) * static_cast<std::int32_t>(text.size() + 1);
    }
    sendMessage(from, msg::ListDeleteItem, sel, 0);
  }
  if (dups) {
    sendMessage(to, msg::ListDeleteAll, 0, 0);
    postMessage(d, msg::User, down ? UC_RELIST_LOWER : UC_RELIST_UPPER, 0);
  }
  enableWindow(dialogItem(d, down ? ftd::Add : ftd::Remove), false);
  const WindowHandle lower = dialogItem(d, ftd::LowerList);
  // After a move down, the lower list of duplicates is still empty until the posted relist runs,
  // so its count cannot be relied on and down alone enables the button.
  enableWindow(dialogItem(d, ftd::Act), down || itemCount(lower) > 0);
}

void toggleSort(FileToolRecord& r, WindowHandle d) {
  sendDialogItemMessage(d, ftd::UpperList, msg::ListDeleteAll);
  sendDialogItemMessage(d, ftd::LowerList, msg::ListDeleteAll);
  if (r.data.usSortOrder == 1) {
    r.data.usSortOrder = 2;
    // The button names the order the next press will give, not the current one.
    setDialogItemText(d, ftd::Sort, "Sort By Name");
    startDialogSort(r, d, SortOrder::ByExtension, false);
  } else {
    r.data.usSortOrder = 1;
    setDialogItemText(d, ftd::Sort, "Sort By Extension");
    startDialogSort(r, d, SortOrder::ByName, false);
  }
}

namespace {

// Chosen duplicates whose every identical copy is chosen too: deleting them all leaves
// no copy of those bytes.
std::vector<std::string> lastCopies(const std::vector<FOUNDFILE*>& entries, const std::vector<FOUNDFILE*>& chosen) {
  std::vector<std::string> out;
  for (const FOUNDFILE* c : chosen) {
    bool kept = false;
    for (const FOUNDFILE* f : entries) {
      if (!f) break;
      // Only a copy still marked kMarkDuplicate counts as kept. With two identical copies,
      // choosing one reports nothing and choosing both reports both; a chosen file without
      // kContentSame matches nothing and is reported every time.
      if (f->usMark != kMarkDuplicate || f->cbFile != c->cbFile || c->usSame != kContentSame ||
          f->usSame != kContentSame || std::strcmp(f->szName, c->szName) != 0)
        continue;
      kept = true;  // same name and size, both with a twin: taken as this one's copy
      break;
    }
    if (!kept) out.push_back(std::string(c->pszDir) + c->szName);
  }
  return out;
}

}  // namespace

void actOnLowerList(FileToolRecord& r, WindowHandle d) {
  const WindowHandle lower = dialogItem(d, ftd::LowerList);
  const MResult n = itemCount(lower);
  if (n <= 0) return;
  std::vector<std::string> paths;
  std::vector<FOUNDFILE*> records;
  for (MResult i = 0; i < n; ++i) {
    FOUNDFILE* f = handleOf(lower, i);
    records.push_back(f);
    // A duplicate's item text starts with the name and adds folder and size, so its path is
    // rebuilt from the record.
    paths.push_back(r.data.kind == SEARCH_DUPLICATES && f ? std::string(f->pszDir) + f->szName : itemText(lower, i));
  }
  const std::vector<std::string> last =
      r.data.kind == SEARCH_DUPLICATES ? lastCopies(r.data.results->entries(), records) : std::vector<std::string>{};
  if (runConfirmation(d, r.data.kind, paths, last) != ftd::Yes) return;
  if (r.data.kind == SEARCH_BACKUP) {
    startMarkingThread(*r.ctx, r.data.hwndMain, paths);
  } else {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const std::string path = withoutZeroMarker(paths[i]);
      const FOUNDFILE* f = records[i];
      // The identity comes from the search's record, so a file changed since then is refused; an
      // item without a record is refused as well.
      const std::error_code ec = f ? deleteFoundFile(path, identityOf(*f)) : std::make_error_code(std::errc::invalid_argument);
      if (ec && r.ctx->boxes) shell::InfoBox(*r.ctx->boxes, d, "Unable to Delete File!", path);
    }
    // The records stay in the result set, and kMarkNone makes fillLists and relist pass over them.
    if (r.data.kind == SEARCH_DUPLICATES)
      for (FOUNDFILE* f : records)
        if (f) f->usMark = kMarkNone;
  }
  r.data.lFound -= static_cast<std::int32_t>(n);
  r.data.cbList = 2;
  sendMessage(lower, msg::ListDeleteAll, 0, 0);
  enableWindow(dialogItem(d, ftd::Act), false);
  enableWindow(dialogItem(d, ftd::Remove), false);
}

}  // namespace housekeeping
