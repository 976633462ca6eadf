/*
 * Runs the searches and sorts of a dialog on background threads and stops them again. The roots
 * come from the profile or the drive list, and each started root gets a thread that adds to the
 * one result set. Sorting works in place on that set's entries, so it must start only after the
 * searches have ended. Threads hold a plain pointer to the set, so it has to outlive them;
 * cancelling and waiting comes before its release.
 */
#include "housekeeping/search_threads.h"

#include <fstream>
#include <sstream>

#include "housekeeping/duplicate_rule.h"
#include "housekeeping/tree_walk.h"

namespace housekeeping {

// Blanks around a part are trimmed and blank parts dropped: " /a ; ;/b" gives "/a" and "/b".
std::vector<std::string> splitFolders(const std::string& text) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ';')) {
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.pop_back();
    const auto start = part.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    out.push_back(part.substr(start));
  }
  return out;
}

std::vector<std::string> searchRoots(const platform::Profile* profile) {
  std::vector<std::string> roots;
  if (profile)
    if (auto chosen = profile->queryString(kSearchProfileApp, kSearchFoldersKey)) {
      for (const std::string& f : splitFolders(*chosen))
        if (std::string c = canonicalFolder(f); !c.empty()) roots.push_back(c);
      return roots;  // chosen folders replace the drives, even when none of them exists
    }
  for (const platform::Drive& drive : platform::listDrives()) roots.push_back(drive.root);
  return roots;
}

std::vector<platform::MountEntry> currentMounts() {
  std::ifstream in("/proc/self/mounts");
  std::stringstream text;
  text << in.rdbuf();
  return platform::parseMounts(text.str());
}

void startSearches(FILETOOLDATA& d, const std::vector<std::string>& roots,
                   std::function<void(platform::ThreadId)> done, const std::vector<platform::MountEntry>& mounts,
                   int walkThreads) {
  ResultSet* set = d.results.get();
  const SearchKind kind = d.kind;
  for (const std::string& root : roots) {
    int slot = -1;
    // A slot stays taken after its thread has ended, until cancelAndWait clears it.
    for (int i = 0; i < kMaxSearchThreads; ++i)
      if (!d.searchThreads[i]) {
        slot = i;
        break;
      }
    if (slot < 0) break;
    // Mounts below this root are left out of its walk, so a drive with a root of its own is not
    // searched twice.
    std::vector<std::string> others = mountPointsBelow(root, mounts);
    // The root, the mount list and the callback are captured by value because the thread outlives
    // this loop pass.
    const platform::ThreadId id = platform::startThread([set, kind, root, others, done, walkThreads] {
      walkDrive(root, kind, *set, others, nullptr, walkThreads);
      if (!set->cancelled()) done(platform::currentThreadId());
    });
    // The slot is still empty after a failed start, so the next root can use it, and cRunning
    // counts started threads only.
    if (!id) continue;
    d.searchThreads[slot] = id;
    ++d.cRunning;
  }
}

platform::ThreadId startSort(FILETOOLDATA& d, SortJob job, std::function<void(std::uint16_t)> done) {
  ResultSet* set = d.results.get();
  return platform::startThread([set, job, done] {
    const bool finished = sortEntries(set->entries(), job.order, set->cancel());
    if (job.order == SortOrder::ByNameAndSize) {
      // A cancelled first duplicate sort reports nothing, since the duplicate rule needs equal
      // names and sizes side by side.
      if (finished) done(UC_DUPSORT_DONE);
      return;
    }
    if (finished && job.compareContents) compareDuplicateContents(set->entries(), set->cancel());
    done(UC_SORT_DONE);
  });
}

void cancelAndWait(FILETOOLDATA& d) {
  // The flag goes up before the first wait; otherwise each wait would last as long as the full
  // walk or sort.
  if (d.results) d.results->cancel().store(1);
  for (platform::ThreadId& t : d.searchThreads) {
    if (t) platform::waitThread(t);
    t = 0;
  }
  if (d.sortThread) platform::waitThread(d.sortThread);
  d.sortThread = 0;
  d.cRunning = 0;
}

}  // namespace housekeeping
