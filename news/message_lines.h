// The lines of a message file in any of its forms, as the "#! rnews" form shows them: a
// message of the other forms starts with a "#! rnews LENGTH" line of its own.
#pragma once
#include <istream>
#include <string>
#include <string_view>

#include "news/piece_reader.h"

namespace news {

class MessageLines {
 public:
  MessageLines(std::istream& in, char form, std::size_t buffer = PieceReader::kDefaultBuffer);
  // The next line piece (at most 255 characters), valid until the next call; false at the end.
  bool next(std::string_view& line) {
    return plain_ ? in_.next(line) : nextOfForm(line);
  }
  // In the "#! rnews" form, the next lines that read back as they stand (PieceReader).
  std::size_t plainLines(std::string_view& run) {
    if (plain_) return in_.plainLines(run);
    run = {};
    return 0;
  }

 private:
  bool nextOfForm(std::string_view& line);
  bool nextBinary(std::string_view& line);
  PieceReader in_;
  char form_;
  bool plain_;  // the "#! rnews" form: the pieces as they are
  std::string pending_;  // a mailbox "From " line held back after its "#!" line
  bool hasPending_ = false;
  std::string message_;  // the current length-prefixed message, cut into pieces from at_
  std::size_t at_ = 0;
  bool inMessage_ = false;
  std::string start_;  // its "#! rnews LENGTH" line
};

}  // namespace news
