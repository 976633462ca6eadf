// The file tools dialog's steps on its lists, split from its procedure.
#pragma once
#include <string>
#include <vector>

#include "housekeeping/dialog/file_tool_dialog.h"
#include "housekeeping/sort_orders.h"
#include "platform/window_list.h"

namespace housekeeping {

struct FileToolRecord {
  std::uint16_t usSize = sizeof(FileToolRecord);
  shell::AppContext* ctx = nullptr;
  platform::SwitchHandle switchEntry = 0;
  ResultLimits limits;
  FILETOOLDATA data;
};

void showWindowControl(WindowHandle d, std::uint16_t id, bool show);
void startDialogSort(FileToolRecord& r, WindowHandle d, SortOrder order, bool compareContents);
std::string itemTextOf(SearchKind kind, const FOUNDFILE& f);
void fillLists(FileToolRecord& r, WindowHandle d);
void relist(FileToolRecord& r, WindowHandle d, DuplicateMark mark);
void moveItems(FileToolRecord& r, WindowHandle d, bool down);
void toggleSort(FileToolRecord& r, WindowHandle d);
void actOnLowerList(FileToolRecord& r, WindowHandle d);

// The confirmation: paths in the order given (sorted for duplicates); notes names files
// that have no identical copy left. 1 Yes, 2 No.
platform::DialogTemplate confirmTemplate();
platform::MResult runConfirmation(WindowHandle owner, SearchKind kind, std::vector<std::string> paths,
                                  const std::vector<std::string>& lastCopies);

// Marks the files as backed up on a thread of its own, registered with the main window.
platform::ThreadId startMarkingThread(shell::AppContext& ctx, WindowHandle mainWindow, std::vector<std::string> paths);

}  // namespace housekeeping
