/*
 * Searches memory for short patterns by testing first and last bytes before comparing what lies
 * between. findPattern and listOccurrences choose from kFinders a routine compiled for the exact
 * pattern length, and listOccurrences calls it again after each hit. The comparison itself is
 * exact, so the caller must run foldBytes over both pattern and block beforehand if case is not to
 * count.
 */
#include "dialogs/pattern_search.h"

#include <array>
#include <climits>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::dialogs {
namespace {

// One routine per length so that the pattern compare is a fixed-size memcmp the compiler
// turns into a few word loads. Candidates are offsets whose first and last bytes match,
// found 16 offsets at a time; loads never reach past the block's last byte.
template <std::size_t N>
const unsigned char* findFixed(const unsigned char* p, const unsigned char* b, std::size_t len) {
  // This also keeps len - N below from wrapping round to a huge offset.
  if (len < N) return nullptr;
  if constexpr (N == 1) {
    return static_cast<const unsigned char*>(std::memchr(b, p[0], len));
  } else {
    const std::size_t last = len - N;  // greatest start offset
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(static_cast<char>(p[0]));
    const __m128i final = _mm_set1_epi8(static_cast<char>(p[N - 1]));
    // Testing last >= 15 first keeps last - 15 from wrapping. For N = 4 and len = 40, last is 36:
    // the blocks at 0 and 16 are taken here, and offsets 32 to 36 are left to the byte loop.
    for (; last >= 15 && i <= last - 15; i += 16) {
      __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + N - 1));
      unsigned mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(z, final))));
      while (mask != 0) {
        // The lowest set bit is the lowest offset, so the earliest match is found first.
        std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(mask));
        // For two bytes the first and last are the whole pattern, so nothing is left to compare.
        if constexpr (N <= 2) {
          return b + k;
        } else {
          if (std::memcmp(b + k + 1, p + 1, N - 2) == 0) return b + k;
        }
        // Drops the lowest set bit, the candidate that just failed: 0110 becomes 0100.
        mask &= mask - 1;
      }
    }
#endif
    // Handles the offsets left over from the 16-wide steps, or the whole block when SSE2 is not
    // available.
    for (; i <= last; ++i) {
      if (b[i] == p[0] && b[i + N - 1] == p[N - 1] && std::memcmp(b + i, p, N) == 0) return b + i;
    }
    return nullptr;
  }
}

using Finder = const unsigned char* (*)(const unsigned char*, const unsigned char*, std::size_t);

template <std::size_t... I>
constexpr auto makeFinders(std::index_sequence<I...>) {
  return std::array<Finder, sizeof...(I)>{&findFixed<I + 1>...};
}

constexpr auto kFinders = makeFinders(std::make_index_sequence<kMaxPattern>{});
}  // namespace

void foldBytes(unsigned char* block, std::size_t length) {
  // 'A' (0x41) becomes 'a' (0x61), but the change is not limited to letters: '[' becomes '{' too.
  // The block is altered in place.
  for (std::size_t i = 0; i < length; ++i) block[i] |= 0x20;
}

const unsigned char* findPattern(const unsigned char* pattern, std::size_t n,
                                 const unsigned char* block, std::size_t length) {
  if (n < 1 || n > kMaxPattern || pattern == nullptr || block == nullptr) return nullptr;
  return kFinders[n - 1](pattern, block, length);
}

std::int32_t listOccurrences(const unsigned char* pattern, std::size_t n,
                             const unsigned char* block, std::size_t length,
                             std::int32_t maxCount, std::int32_t* offsets) {
  if (n < 1 || n > kMaxPattern || pattern == nullptr || block == nullptr || length == 0 ||
      maxCount <= 0 || offsets == nullptr) {
    return 0;
  }
  Finder find = kFinders[n - 1];
  std::int32_t count = 0;
  std::size_t pos = 0;
  while (pos < length) {
    const unsigned char* hit = find(pattern, block + pos, length - pos);
    if (hit == nullptr) break;
    auto offset = static_cast<std::size_t>(hit - block);
    if (offset > static_cast<std::size_t>(INT32_MAX)) break;
    offsets[count++] = static_cast<std::int32_t>(offset);
    if (count >= maxCount) break;
    // Skipping the whole match keeps hits from overlapping: "aa" in "aaaa" is found at 0 and 2,
    // not at 1.
    pos = offset + n;
  }
  return count;
}

}  // namespace orv::dialogs
