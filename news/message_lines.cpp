/*
 * Turns mailbox and length-prefixed message files into the same stream of lines as the "#! rnews"
 * form. nextOfForm puts a start line before a mailbox message, while nextBinary loads one whole
 * message and hands it out in pieces. The views returned point into members that the next call may
 * overwrite.
 */
#include "news/message_lines.h"

#include <algorithm>
#include <cstdint>

namespace news {

MessageLines::MessageLines(std::istream& in, char form, std::size_t buffer)
    : in_(in, buffer, form == 'b' || form == 'B'), form_(form), plain_(form != 'b' && form != 'B' && form != 'm') {}

bool MessageLines::nextOfForm(std::string_view& line) {
  if (form_ == 'b' || form_ == 'B') return nextBinary(line);
  if (hasPending_) {
    hasPending_ = false;
    line = pending_;
    return true;
  }
  if (!in_.next(line)) return false;
  // The "From " line is copied, since the reader's view does not last, and the following call
  // returns it after the start line.
  if (form_ == 'm' && line.substr(0, 5) == "From ") {
    pending_.assign(line);
    hasPending_ = true;
    line = "#! rnews";
  }
  return true;
}

bool MessageLines::nextBinary(std::string_view& line) {
  while (true) {
    if (inMessage_) {
      std::size_t length = 0, used = 0;
      if (cutPiece(message_.data() + at_, message_.size() - at_, true, length, used)) {
        blankNuls(message_.data() + at_, length);
        line = std::string_view(message_.data() + at_, length);
        at_ += used;
        return true;
      }
      inMessage_ = false;
    }
    unsigned char len[4];
    if (in_.read(reinterpret_cast<char*>(len), 4) < 4) return false;  // a cut length ends the file
    // The length is stored high byte first: 00 00 01 2C gives 300 and the line "#! rnews 300",
    // even if the file holds fewer bytes.
    std::uint32_t size = std::uint32_t(len[0]) << 24 | std::uint32_t(len[1]) << 16 |
                         std::uint32_t(len[2]) << 8 | len[3];
    // Read in bounded steps: a length beyond the file's end takes only what is there.
    message_.clear();
    at_ = 0;
    for (std::uint32_t left = size; left > 0;) {
      const std::size_t step = std::min<std::uint32_t>(left, 65536), old = message_.size();
      message_.resize(old + step);
      const std::size_t got = in_.read(message_.data() + old, step);
      message_.resize(old + got);
      left -= static_cast<std::uint32_t>(got);
      if (got < step) break;
    }
    inMessage_ = true;
    start_ = "#! rnews " + std::to_string(size);
    line = start_;
    return true;
  }
}

}  // namespace news
