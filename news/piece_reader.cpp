#include "news/piece_reader.h"

#include <algorithm>
#include <cstring>

namespace news {

void blankNuls(char* text, std::size_t length) {
  for (char* end = text + length; (text = static_cast<char*>(std::memchr(text, '\0', static_cast<std::size_t>(end - text))));)
    *text++ = ' ';
}

PieceReader::PieceReader(std::istream& in, std::size_t buffer, bool raw)
    : in_(in), buf_(std::max(buffer, kLineMax + 1)), raw_(raw) {}

bool PieceReader::fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  in_.read(buf_.data() + end_, static_cast<std::streamsize>(buf_.size() - end_));
  const auto got = static_cast<std::size_t>(in_.gcount());
  if (!raw_) blankNuls(buf_.data() + end_, got);
  end_ += got;
  if (!in_) atEnd_ = true;
  return got > 0;
}

bool PieceReader::nextAfterFill(std::string_view& piece) {
  std::size_t length = 0, used = 0;
  while (!cutPiece(buf_.data() + begin_, end_ - begin_, atEnd_, length, used)) {
    if (atEnd_) return false;
    fill();
  }
  if (raw_) blankNuls(buf_.data() + begin_, length);
  piece = std::string_view(buf_.data() + begin_, length);
  begin_ += used;
  return true;
}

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
