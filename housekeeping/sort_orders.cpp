/*
 * Orders the pointer array of a result set by one of several keys, with a quicksort that finishes
 * short ranges by insertion. Each comparison runs through the whole key without letter case and
 * turns to exact bytes only on a full tie. Records that differ in folder or name therefore never
 * compare equal, which makes the result independent of the order of arrival. The cancel flag is
 * tested between ranges, and a stop is passed up through the recursion as false.
 */
#include "housekeeping/sort_orders.h"

#include <cstring>
#include <utility>

namespace housekeeping {

namespace {

int foldByte(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

int compareFolded(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Bytes compare as unsigned, so those above 127 sort after the ASCII letters on every
    // platform.
    const int x = foldByte(static_cast<unsigned char>(*a)), y = foldByte(static_cast<unsigned char>(*b));
    if (x != y) return x < y ? -1 : 1;
    // Both bytes are equal here apart from case, so a zero in one text means that both have ended.
    if (!*a) return 0;
  }
}

// Keys without letter case first; texts that differ only in case then by their bytes.
int compareKeys(SortOrder order, const FOUNDFILE& a, const FOUNDFILE& b, int (*cmp)(const char*, const char*)) {
  int c = 0;
  switch (order) {
    case SortOrder::ByLocation:
      if ((c = cmp(a.pszDir, b.pszDir))) return c;
      return cmp(a.szName, b.szName);
    case SortOrder::ByExtension:
      if ((c = cmp(a.szExt, b.szExt))) return c;
      if ((c = cmp(a.szName, b.szName))) return c;
      return cmp(a.pszDir, b.pszDir);
    case SortOrder::ByName:
      if ((c = cmp(a.szName, b.szName))) return c;
      return cmp(a.pszDir, b.pszDir);
    case SortOrder::ByNameAndSize:
      if ((c = cmp(a.szName, b.szName))) return c;
      if (a.cbFile != b.cbFile) return a.cbFile < b.cbFile ? -1 : 1;
      return cmp(a.pszDir, b.pszDir);
  }
  return 0;
}

int compareRecords(SortOrder order, const FOUNDFILE& a, const FOUNDFILE& b) {
  // By name, "readme" in "/a/" comes before "Readme" in "/b/", as the folder decides before the
  // case does. In the same folder the bytes decide, and "Readme" goes first because 'R' is 82 and
  // 'r' is 114.
  if (int c = compareKeys(order, a, b, compareFolded)) return c;
  return compareKeys(order, a, b, [](const char* x, const char* y) { return std::strcmp(x, y); });
}

}  // namespace

bool sortsBefore(SortOrder order, const FOUNDFILE* a, const FOUNDFILE* b) {
  // True only for a record against a null; two nulls count as equal, which keeps the order strict.
  if (!a || !b) return a && !b;
  return compareRecords(order, *a, *b) < 0;
}

namespace {

using Iter = FOUNDFILE**;

void insertionSort(Iter lo, Iter hi, SortOrder order) {
  for (Iter i = lo + 1; i < hi; ++i) {
    FOUNDFILE* v = *i;
    Iter j = i;
    for (; j > lo && sortsBefore(order, v, *(j - 1)); --j) *j = *(j - 1);
    *j = v;
  }
}

}  // namespace

// Quicksort, the smaller part by recursion and the larger by iteration, so the depth stays
// logarithmic. The pivot is the median of three: the array often arrives sorted by a
// neighbouring order, which a first-entry pivot would turn quadratic.
static bool sortRange(Iter lo, Iter hi, SortOrder order, const std::atomic<std::int32_t>& cancel) {
  while (hi - lo > 16) {
    if (cancel.load(std::memory_order_relaxed)) return false;
    Iter mid = lo + (hi - lo) / 2;
    Iter last = hi - 1;
    // These three swaps leave *lo <= *mid <= *last. The ends then stop the first scans below,
    // which have no bounds check of their own.
    if (sortsBefore(order, *mid, *lo)) std::swap(*mid, *lo);
    if (sortsBefore(order, *last, *lo)) std::swap(*last, *lo);
    if (sortsBefore(order, *last, *mid)) std::swap(*last, *mid);
    // The pointer is kept by value, because a swap may move another record into the middle slot.
    FOUNDFILE* pivot = *mid;
    Iter i = lo, j = last;
    for (;;) {
      while (sortsBefore(order, *i, pivot)) ++i;
      while (sortsBefore(order, pivot, *j)) --j;
      // Scans also stop on entries equal to the pivot, so i and j can meet on one.
      if (i >= j) break;
      std::swap(*i, *j);
      ++i;
      --j;
    }
    // Both parts hold at least one entry, so each round shrinks the range.
    Iter split = j + 1;  // [lo, split) <= pivot <= [split, hi)
    if (split - lo < hi - split) {
      if (!sortRange(lo, split, order, cancel)) return false;
      lo = split;
    } else {
      if (!sortRange(split, hi, order, cancel)) return false;
      hi = split;
    }
  }
  // Ranges of 16 or fewer skip the loop, so the flag is tested here for them as well.
  if (cancel.load(std::memory_order_relaxed)) return false;
  insertionSort(lo, hi, order);
  return true;
}

bool sortEntries(std::vector<FOUNDFILE*>& entries, SortOrder order, const std::atomic<std::int32_t>& cancel) {
  // The insertion sort forms lo + 1, which needs at least one entry.
  if (entries.empty()) return !cancel.load();
  return sortRange(entries.data(), entries.data() + entries.size(), order, cancel);
}

}  // namespace housekeeping
