// Line pieces read through one large buffer: the pieces readLinePiece gives (at most 255
// characters, a NUL byte read as a blank, the line end of a piece of exactly 255 taken
// with it), without a call into the stream for every character.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <string_view>
#include <vector>

#include "news/header_lines.h"

namespace news {

// Cuts the next piece from the front of data[0, size). With atEnd false and too few bytes
// to tell where the piece ends, gives false (read more first). used counts the line end.
inline bool cutPiece(const char* data, std::size_t size, bool atEnd, std::size_t& length, std::size_t& used) {
  // A line end right after 255 characters still belongs to that piece.
  if (const void* nl = std::memchr(data, '\n', size < kLineMax + 1 ? size : kLineMax + 1)) {
    length = static_cast<std::size_t>(static_cast<const char*>(nl) - data);
    used = length + 1;
    return true;
  }
  if (size > kLineMax) {
    length = used = kLineMax;
    return true;
  }
  if (!atEnd || size == 0) return false;
  length = used = size;
  return true;
}

// NUL bytes in text[0, length) become blanks.
void blankNuls(char* text, std::size_t length);

// Writes the positions of the line feeds in data[from, to) to ends, which has room for
// to - from + 4 of them; gives their count. NUL bytes on the way become blanks.
std::size_t findLineEnds(char* data, std::size_t from, std::size_t to, std::uint32_t* ends);
// The same in 16-byte steps only, as on processors without wider ones.
std::size_t findLineEndsNarrow(char* data, std::size_t from, std::size_t to, std::uint32_t* ends);

class PieceReader {
 public:
  static constexpr std::size_t kDefaultBuffer = std::size_t(1) << 17;
  // The buffer holds at least one piece and its line end. A raw reader leaves NUL bytes
  // as they are (for length prefixes); the others blank them as they are read.
  explicit PieceReader(std::istream& in, std::size_t buffer = kDefaultBuffer, bool raw = false);
  // The next piece, valid until the next call; false at the end.
  bool next(std::string_view& piece) {
    // The line ends of the buffer are found in one pass when it is filled.
    if (!raw_ && nextEnd_ < endCount_) {
      const std::size_t length = ends_[nextEnd_] - begin_;
      piece = std::string_view(buf_.data() + begin_, length <= kLineMax ? length : kLineMax);
      if (length <= kLineMax) {
        begin_ += length + 1;
        ++nextEnd_;
      } else {
        begin_ += kLineMax;
      }
      return true;
    }
    return nextAfterFill(piece);
  }
  // The whole lines from here on that read back as they stand (at most 255 characters, no
  // trailing blank, tab or carriage return, not beginning with "#!"), with their line
  // ends, as far as the buffer holds them; gives their count. Not for a raw reader.
  std::size_t plainLines(std::string_view& run);
  // Up to n raw bytes into out; fewer only at the end of the stream.
  std::size_t read(char* out, std::size_t n);

 private:
  bool fill();  // false when the stream gave nothing more
  bool nextAfterFill(std::string_view& piece);  // refills first when no whole piece is held
  std::istream& in_;
  std::vector<char> buf_;
  std::size_t begin_ = 0, end_ = 0;
  bool atEnd_ = false;
  bool raw_;
  std::unique_ptr<std::uint32_t[]> ends_;  // line feeds from begin_ on (not for a raw reader)
  std::size_t endCount_ = 0, nextEnd_ = 0;
};

}  // namespace news
