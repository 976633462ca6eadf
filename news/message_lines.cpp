#include "news/message_lines.h"

#include <cstdint>

#include "news/header_lines.h"

namespace news {

MessageLines::MessageLines(std::istream& in, char form) : in_(in), form_(form) {}

bool MessageLines::next(std::string& line) {
  if (form_ == 'b' || form_ == 'B') return nextBinary(line);
  if (hasPending_) {
    hasPending_ = false;
    line = pending_;
    return true;
  }
  if (!readLinePiece(in_, line)) return false;
  if (form_ == 'm' && line.rfind("From ", 0) == 0) {
    pending_ = line;
    hasPending_ = true;
    line = "#! rnews";
  }
  return true;
}

bool MessageLines::nextBinary(std::string& line) {
  while (true) {
    if (inMessage_) {
      if (readLinePiece(message_, line)) return true;
      inMessage_ = false;
    }
    unsigned char len[4];
    if (!in_.read(reinterpret_cast<char*>(len), 4)) return false;  // a cut length ends the file
    std::uint32_t size = std::uint32_t(len[0]) << 24 | std::uint32_t(len[1]) << 16 |
                         std::uint32_t(len[2]) << 8 | len[3];
    // Read in bounded steps: a length beyond the file's end takes only what is there.
    std::string body;
    char buf[65536];
    std::uint32_t left = size;
    while (left > 0 && in_) {
      in_.read(buf, std::min<std::uint32_t>(left, sizeof buf));
      body.append(buf, static_cast<std::size_t>(in_.gcount()));
      left -= static_cast<std::uint32_t>(in_.gcount());
      if (in_.gcount() == 0) break;
    }
    message_.clear();
    message_.str(std::move(body));
    inMessage_ = true;
    line = "#! rnews " + std::to_string(size);
    return true;
  }
}

}  // namespace news
