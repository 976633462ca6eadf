// The search and sort threads of one file tools dialog. One search thread per drive walks
// it into the shared result set; a thread that was not cancelled reports its end through
// `done` (the dialog posts itself UC_SEARCH_DONE). Sorts run on a thread of their own.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "housekeeping/file_tool_data.h"
#include "housekeeping/sort_orders.h"
#include "platform/services/drives.h"
#include "platform/services/profile.h"

namespace housekeeping {

// The profile key of chosen folders that replace the drives ("/home/ann;/srv/data").
inline constexpr char kSearchProfileApp[] = "ORVELL";
inline constexpr char kSearchFoldersKey[] = "SearchFolders";

// The folders to walk, each as its own drive: the chosen folders when the profile names
// any (those that are folders), else the roots of the local disks in mount order.
std::vector<std::string> searchRoots(const platform::Profile* profile);
std::vector<std::string> splitFolders(const std::string& text);

// Starts one thread per root and enters it in the table (at most kMaxSearchThreads).
// done(thread) runs on the search thread after its walk, only when not cancelled.
// walkThreads > 1: that many walkers share each root (started by its search thread).
void startSearches(FILETOOLDATA& d, const std::vector<std::string>& roots,
                   std::function<void(platform::ThreadId)> done,
                   const std::vector<platform::MountEntry>& mounts, int walkThreads = 1);
std::vector<platform::MountEntry> currentMounts();

// What a sort thread does after sorting: ByNameAndSize ends as UC_DUPSORT_DONE; a
// ByName sort started by the duplicate rule first compares the duplicates' contents.
struct SortJob {
  SortOrder order;
  bool compareContents = false;
};
// done(code) runs on the sort thread: UC_DUPSORT_DONE for ByNameAndSize (unless
// cancelled), UC_SORT_DONE for every other order, cancelled or not.
platform::ThreadId startSort(FILETOOLDATA& d, SortJob job, std::function<void(std::uint16_t)> done);

// Sets the cancel flag and waits for every search thread and the sort thread.
void cancelAndWait(FILETOOLDATA& d);

}  // namespace housekeeping
