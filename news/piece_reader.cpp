/*
 * Cuts a stream into pieces of at most kLineMax characters from one buffer. fill moves the unread
 * rest to the front, reads more behind it and, unless the reader is raw, lists the line feeds in
 * ends_. next and plainLines walk that list, with begin_ at the first unread byte and nextEnd_ at
 * the first line feed not yet passed, so the two must move together. A raw reader has no list and
 * searches for each line end when asked.
 */
#include "news/piece_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace news {

void blankNuls(char* text, std::size_t length) {
  for (char* end = text + length; (text = static_cast<char*>(std::memchr(text, '\0', static_cast<std::size_t>(end - text))));)
    *text++ = ' ';
}

namespace {

// Appends the positions of the set bits of mask (offsets from at) to ends[n...]. The first
// four are written whatever their count, since a branch on each line end would miss on
// every line of a new length.
inline std::size_t putEnds(std::uint64_t mask, std::size_t at, std::uint32_t* ends, std::size_t n) {
  // A mask of binary 1001 at 64 writes 64 and 67 and raises n by 2; the two further rounds write
  // 128 into the next free slot without keeping it. These spare writes are why ends needs room
  // beyond the real count.
  for (int k = 0; k < 4; ++k, mask &= mask - 1) {
    ends[n] = static_cast<std::uint32_t>(at + static_cast<std::size_t>(std::countr_zero(mask)));
    n += mask != 0;
  }
  for (; mask != 0; mask &= mask - 1) ends[n++] = static_cast<std::uint32_t>(at + static_cast<std::size_t>(std::countr_zero(mask)));
  return n;
}

std::size_t tailEnds(char* data, std::size_t i, std::size_t to, std::uint32_t* ends, std::size_t n) {
  for (; i < to; ++i) {
    if (data[i] == '\n') ends[n++] = static_cast<std::uint32_t>(i);
    else if (data[i] == '\0') data[i] = ' ';
  }
  return n;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same in 32-byte steps, on processors that have them.
__attribute__((target("avx2,bmi"))) std::size_t lineEndsAvx2(char* data, std::size_t i, std::size_t to, std::uint32_t* ends) {
  std::size_t n = 0;
  const __m256i feed = _mm256_set1_epi8('\n'), zero = _mm256_setzero_si256();
  for (; i + 64 <= to; i += 64) {
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
    const __m256i nuls = _mm256_or_si256(_mm256_cmpeq_epi8(b0, zero), _mm256_cmpeq_epi8(b1, zero));
    // b0 and b1 are already loaded, so the line feed test below sees the old bytes; blanking a NUL
    // does not change its result.
    if (!_mm256_testz_si256(nuls, nuls)) blankNuls(data + i, 64);
    // Each half passes through an unsigned 32-bit type first, since a set top bit would otherwise
    // spread as a sign into the upper half.
    const std::uint64_t mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b0, feed))) |
                               static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b1, feed)))) << 32;
    n = putEnds(mask, i, ends, n);
  }
  return tailEnds(data, i, to, ends, n);
}

const bool kHasAvx2 = [] {
  __builtin_cpu_init();  // may run before the library's own constructors
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

}  // namespace

std::size_t findLineEnds(char* data, std::size_t from, std::size_t to, std::uint32_t* ends) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (kHasAvx2) return lineEndsAvx2(data, from, to, ends);
#endif
  return findLineEndsNarrow(data, from, to, ends);
}

std::size_t findLineEndsNarrow(char* data, std::size_t from, std::size_t to, std::uint32_t* ends) {
  std::size_t n = 0, i = from;
#if defined(__SSE2__)
  // 64 bytes a step. NUL bytes are found in the same pass (the rare block that holds one is
  // blanked apart).
  const __m128i feed = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  for (; i + 64 <= to; i += 64) {
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16));
    const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 32));
    const __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 48));
    auto bits = [](__m128i v) { return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))); };
    const __m128i nuls = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b0, zero), _mm_cmpeq_epi8(b1, zero)),
                                      _mm_or_si128(_mm_cmpeq_epi8(b2, zero), _mm_cmpeq_epi8(b3, zero)));
    if (_mm_movemask_epi8(nuls) != 0) blankNuls(data + i, 64);
    n = putEnds(bits(_mm_cmpeq_epi8(b0, feed)) | bits(_mm_cmpeq_epi8(b1, feed)) << 16 |
                    bits(_mm_cmpeq_epi8(b2, feed)) << 32 | bits(_mm_cmpeq_epi8(b3, feed)) << 48,
                i, ends, n);
  }
#endif
  return tailEnds(data, i, to, ends, n);
}

PieceReader::PieceReader(std::istream& in, std::size_t buffer, bool raw)
    : in_(in), buf_(std::max(buffer, kLineMax + 1)), raw_(raw) {
  // Left unset: only the few entries of each fill are written, so few of its pages are touched.
  if (!raw_) ends_ = std::make_unique_for_overwrite<std::uint32_t[]>(buf_.size() + 4);
}

// Callers come here holding at most kLineMax bytes, so after the move there is room for at least
// one more; with a full buffer nothing could be read and their loops would not end.
bool PieceReader::fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  in_.read(buf_.data() + end_, static_cast<std::streamsize>(buf_.size() - end_));
  const auto got = static_cast<std::size_t>(in_.gcount());
  end_ += got;
  if (!in_) atEnd_ = true;
  if (!raw_) {
    endCount_ = findLineEnds(buf_.data(), begin_, end_, ends_.get());
    nextEnd_ = 0;
  }
  return got > 0;
}

bool PieceReader::nextAfterFill(std::string_view& piece) {
  if (raw_) {
    std::size_t length = 0, used = 0;
    // Once atEnd_ is set, cutPiece fails only on an empty rest, so a last line without a line feed
    // still comes out.
    while (!cutPiece(buf_.data() + begin_, end_ - begin_, atEnd_, length, used)) {
      if (atEnd_) return false;
      fill();
    }
    // Only the piece is blanked: the bytes after it may be a length prefix that read must give
    // unchanged.
    blankNuls(buf_.data() + begin_, length);
    piece = std::string_view(buf_.data() + begin_, length);
    begin_ += used;
    return true;
  }
  // No line feed is left in the buffer: a whole piece of 255, the last piece, or more to read.
  while (nextEnd_ == endCount_) {
    // With 255 bytes held and no line feed, the next byte decides, as a line feed there belongs to
    // the piece. So the cut waits for 256 bytes or the end of the stream.
    const std::size_t held = end_ - begin_;
    if (held > kLineMax || (atEnd_ && held > 0)) {
      const std::size_t length = std::min(held, kLineMax);
      piece = std::string_view(buf_.data() + begin_, length);
      begin_ += length;
      return true;
    }
    if (atEnd_) return false;
    fill();
  }
  return next(piece);
}

// The lines "a", "" and "b " give a run of the first two and a count of 2; the trailing blank ends
// the run, and "b " stays for next. A line whose line feed is not yet in the buffer is not listed,
// so it is left as well.
std::size_t PieceReader::plainLines(std::string_view& run) {
  const char* b = buf_.data();
  std::size_t start = begin_, k = nextEnd_;
  for (; k < endCount_; ++k) {
    const std::size_t end = ends_[k], length = end - start;
    if (length > kLineMax) break;
    if (length > 0) {
      const char last = b[end - 1];
      if (last == ' ' || last == '\t' || last == '\r' || (b[start] == '#' && length > 1 && b[start + 1] == '!')) break;
    }
    start = end + 1;
  }
  run = std::string_view(b + begin_, start - begin_);
  const std::size_t count = k - nextEnd_;
  begin_ = start;
  nextEnd_ = k;
  return count;
}

// Moves begin_ but not nextEnd_, so it belongs with a raw reader, where next searches from begin_.
std::size_t PieceReader::read(char* out, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    if (begin_ == end_ && !fill()) break;
    const std::size_t k = std::min(n - done, end_ - begin_);
    std::memcpy(out + done, buf_.data() + begin_, k);
    begin_ += k;
    done += k;
  }
  return done;
}

}  // namespace news
