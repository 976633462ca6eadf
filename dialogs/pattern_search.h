// Case-folded search of a short pattern in a block of memory. Both sides are folded with
// foldBytes (every byte OR 0x20), after which bytes match when they differ at most in bit 5.
#pragma once
#include <cstddef>
#include <cstdint>

namespace orv::dialogs {

constexpr std::size_t kMaxPattern = 20;

void foldBytes(unsigned char* block, std::size_t length);

// First occurrence of the n-byte pattern (1 <= n <= 20) wholly inside the block, or null.
// Reads only the n pattern bytes and the `length` block bytes, whatever their alignment.
const unsigned char* findPattern(const unsigned char* pattern, std::size_t n,
                                 const unsigned char* block, std::size_t length);

// Offsets of successive non-overlapping occurrences, each search resuming just past the one
// before, up to maxCount; returns how many were stored. Offsets that would not fit 32 bits
// end the search.
std::int32_t listOccurrences(const unsigned char* pattern, std::size_t n,
                             const unsigned char* block, std::size_t length,
                             std::int32_t maxCount, std::int32_t* offsets);

}  // namespace orv::dialogs
