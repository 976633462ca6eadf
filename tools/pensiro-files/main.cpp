// pensiro-files: the file searches without a display. Runs the dialog's engine (one thread
// per drive, the sorts, the duplicate rule and the content comparison) and prints what the
// dialog would list; `mark` marks files as backed up.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "housekeeping/duplicate_rule.h"
#include "housekeeping/search_threads.h"
#include "housekeeping/tree_walk.h"
#include "platform/services/archive_mark.h"

using namespace housekeeping;

namespace {

// Returns 2 for a root that is not a folder, before any search has started, and otherwise 0, even
// when nothing is found.
int runSearch(SearchKind kind, const std::vector<std::string>& rootArgs, bool json, int threads) {
  std::vector<std::string> roots;
  if (rootArgs.empty()) {
    roots = searchRoots(nullptr);
  } else {
    for (const std::string& r : rootArgs) {
      const std::string c = canonicalFolder(r);
      if (c.empty()) {
        std::cerr << "pensiro-files: not a folder: " << r << "\n";
        return 2;
      }
      roots.push_back(c);
    }
  }
  // Declared before data so that it is destroyed after the result set, which is built on it.
  platform::Mutex poolMutex;
  FILETOOLDATA data;
  data.kind = kind;
  data.results = std::make_unique<ResultSet>(poolMutex);
  startSearches(data, roots, [](platform::ThreadId) {}, currentMounts(), threads);
  // Every walker must have finished before the entries are sorted and read below. Zero ids are
  // skipped, and each id is cleared once waited for.
  for (platform::ThreadId& t : data.searchThreads) {
    if (t) platform::waitThread(t);
    t = 0;
  }
  auto& entries = data.results->entries();
  // Being const, this reads as 0 throughout the sorts and the content comparison.
  const std::atomic<std::int32_t> go{0};
  if (kind == SEARCH_DUPLICATES) {
    // Order matters here: the duplicate rule runs on entries sorted by name and size, and the list
    // is then sorted again by name for the content comparison, which sets the usSame that is
    // printed below.
    sortEntries(entries, SortOrder::ByNameAndSize, go);
    applyDuplicateRule(entries);
    sortEntries(entries, SortOrder::ByName, go);
    compareDuplicateContents(entries, go);
  } else {
    sortEntries(entries, SortOrder::ByLocation, go);
  }
  nlohmann::json out = nlohmann::json::array();
  for (const FOUNDFILE* f : entries) {
    // The list can hold null entries, which are passed over.
    if (!f) continue;
    // The two parts are joined with nothing between them, so the separator has to be in pszDir
    // already.
    const std::string path = std::string(f->pszDir) + f->szName;
    if (json) {
      // Integer division drops the fraction of a second: 5,900,000,000 ns is printed as 5.
      nlohmann::json o = {{"path", path}, {"size", f->cbFile}, {"modified", f->mtimeNs / 1'000'000'000}};
      if (kind == SEARCH_DUPLICATES) o["same_content"] = f->usSame == kContentSame;
      out.push_back(o);
    } else {
      std::cout << path << "\t" << f->cbFile;
      if (kind == SEARCH_DUPLICATES) std::cout << "\t" << (f->usSame == kContentSame ? "same" : "differs");
      std::cout << "\n";
    }
  }
  if (json) std::cout << out.dump(2) << "\n";
  // A full result set is reported on stderr only, so the listing on stdout stays parseable and the
  // status stays 0.
  if (const auto left = data.results->leftOut())
    std::cerr << "pensiro-files: " << left << " files left out: the result set is full\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The file searches of Orvello, without a display"};
  app.require_subcommand(1);
  std::vector<std::string> roots;
  bool json = false;
  int threads = 1;
  SearchKind kind = SEARCH_TEMP;
  // The three searches share the same option variables, which works because exactly one subcommand
  // is accepted per run.
  for (auto [name, k, help] : {std::tuple{"temp", SEARCH_TEMP, "possible temporary files"},
                               std::tuple{"backup", SEARCH_BACKUP, "files needing backup"},
                               std::tuple{"duplicates", SEARCH_DUPLICATES, "duplicate files"}}) {
    CLI::App* sub = app.add_subcommand(name, help);
    sub->add_option("--root", roots, "a folder walked as its own drive (default: the local disks)");
    sub->add_flag("--json", json, "an array of objects");
    sub->add_option("--threads", threads, "walkers sharing each drive (default 1)")->check(CLI::Range(1, 64));
    // The callback runs during parsing, after this loop has ended, so k is copied into it while
    // kind is captured by reference.
    sub->callback([&kind, k = k] { kind = k; });
  }
  std::vector<std::string> files;
  CLI::App* mark = app.add_subcommand("mark", "mark files as backed up");
  mark->add_option("FILE", files, "files to mark")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int rc = app.exit(e);  // prints the help or the error
    // Asking for help also arrives as a ParseError, with code 0, and must stay a success.
    return rc == 0 ? 0 : 2;      // bad input is exit 2, whatever the parser's own code
  }
  if (mark->parsed()) {
    // A file that cannot be marked does not stop the rest; one failure is enough to make the exit
    // status 1.
    int failed = 0;
    for (const std::string& f : files)
      if (const std::error_code ec = platform::clearArchive(f)) {
        std::cerr << "pensiro-files: " << f << ": " << ec.message() << "\n";
        failed = 1;
      }
    return failed;
  }
  return runSearch(kind, roots, json, threads);
}
