// Whether copies of one name hold the same bytes: only copies of equal size are read, a
// 64-bit xxHash sorts them into candidates, and a byte-by-byte comparison confirms them.
#include <fcntl.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "housekeeping/duplicate_rule.h"
#include "housekeeping/search_rules.h"

namespace housekeeping {

namespace {

constexpr std::size_t kBlock = 1 << 16;

// No separator is added between the two parts, so pszDir has to end in one.
std::string pathOf(const FOUNDFILE& f) { return std::string(f.pszDir) + f.szName; }

// O_NOFOLLOW makes the open fail when the last path component is a symbolic link, so the link's
// target is not read in its place.
int openFile(const FOUNDFILE& f) { return open(pathOf(f).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); }

// Gives no hash if the file cannot be opened or read, or on cancel; the caller then leaves the
// file marked unique.
std::optional<XXH64_hash_t> hashOf(const FOUNDFILE& f, const std::atomic<std::int32_t>& cancel) {
  const int fd = openFile(f);
  if (fd < 0) return std::nullopt;
  XXH3_state_t* state = XXH3_createState();
  XXH3_64bits_reset(state);
  std::vector<char> buf(kBlock);
  bool ok = true;
  for (;;) {
    const ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0 || cancel.load(std::memory_order_relaxed)) {
      ok = false;
      break;
    }
    if (n == 0) break;
    XXH3_64bits_update(state, buf.data(), static_cast<std::size_t>(n));
  }
  const XXH64_hash_t h = XXH3_64bits_digest(state);
  XXH3_freeState(state);
  close(fd);
  if (!ok) return std::nullopt;
  return h;
}

// read() may return fewer bytes than asked, so this repeats until n bytes or the end of the file.
// A got below n therefore means the end, and two files stay in step block by block.
bool readFull(int fd, char* to, std::size_t n, std::size_t& got) {
  got = 0;
  while (got < n) {
    const ssize_t r = read(fd, to + got, n - got);
    if (r < 0) return false;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

bool sameBytes(const FOUNDFILE& a, const FOUNDFILE& b, const std::atomic<std::int32_t>& cancel) {
  const int fa = openFile(a), fb = openFile(b);
  bool same = fa >= 0 && fb >= 0;
  std::vector<char> x(kBlock), y(kBlock);
  while (same && !cancel.load(std::memory_order_relaxed)) {
    std::size_t na = 0, nb = 0;
    if (!readFull(fa, x.data(), kBlock, na) || !readFull(fb, y.data(), kBlock, nb) || na != nb ||
        std::memcmp(x.data(), y.data(), na) != 0) {
      same = false;
      break;
    }
    // A short block is the last one. A file of 100000 bytes takes blocks of 65536 and 34464; one
    // of exactly 65536 needs a second, empty round.
    if (na < kBlock) break;
  }
  // A cancelled comparison may have stopped before the end, so it does not count as equal.
  if (cancel.load(std::memory_order_relaxed)) same = false;
  if (fa >= 0) close(fa);
  if (fb >= 0) close(fb);
  return same;
}

// Every file starts as unique and becomes same only through a byte comparison. With sizes 10, 10
// and 20 the third file is not even opened, since no other has its size.
void compareGroup(std::vector<FOUNDFILE*>& group, const std::atomic<std::int32_t>& cancel) {
  for (FOUNDFILE* f : group) f->usSame = kContentUnique;
  std::map<std::pair<std::int64_t, XXH64_hash_t>, std::vector<FOUNDFILE*>> candidates;
  std::map<std::int64_t, int> sizes;
  for (FOUNDFILE* f : group) ++sizes[f->cbFile];
  for (FOUNDFILE* f : group) {
    if (sizes[f->cbFile] < 2) continue;
    if (auto h = hashOf(*f, cancel)) candidates[{f->cbFile, *h}].push_back(f);
  }
  for (auto& [key, files] : candidates) {
    for (std::size_t i = 0; i < files.size() && !cancel.load(std::memory_order_relaxed); ++i)
      for (std::size_t j = i + 1; j < files.size(); ++j) {
        // Both already have a proven match and the mark records no more than that, so reading them
        // again would change nothing.
        if (files[i]->usSame == kContentSame && files[j]->usSame == kContentSame) continue;
        if (sameBytes(*files[i], *files[j], cancel)) files[i]->usSame = files[j]->usSame = kContentSame;
      }
  }
}

}  // namespace

// A group is a run of neighbouring entries whose names match in lower case, so the entries must
// arrive sorted that way. Null and unmarked entries are skipped without ending a run. On cancel
// the group being collected is dropped uncompared.
void compareDuplicateContents(std::vector<FOUNDFILE*>& entries, const std::atomic<std::int32_t>& cancel) {
  std::vector<FOUNDFILE*> group;
  std::string groupName;
  auto flush = [&] {
    if (group.size() > 1) compareGroup(group, cancel);
    group.clear();
  };
  for (FOUNDFILE* f : entries) {
    if (cancel.load(std::memory_order_relaxed)) return;
    if (!f || f->usMark == kMarkNone) continue;
    std::string name = lowerAscii(f->szName);
    if (name != groupName) {
      flush();
      groupName = std::move(name);
    }
    group.push_back(f);
  }
  // No further name follows to trigger the flush of the last group.
  flush();
}

}  // namespace housekeeping
