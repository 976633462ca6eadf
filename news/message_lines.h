// The lines of a message file in any of its forms, as the "#! rnews" form shows them: a
// message of the other forms starts with a "#! rnews LENGTH" line of its own.
#pragma once
#include <istream>
#include <sstream>
#include <string>

namespace news {

class MessageLines {
 public:
  MessageLines(std::istream& in, char form);
  // The next line piece (at most 255 characters); false at the end.
  bool next(std::string& line);

 private:
  bool nextBinary(std::string& line);
  std::istream& in_;
  char form_;
  std::string pending_;  // a mailbox "From " line held back after its "#!" line
  bool hasPending_ = false;
  std::istringstream message_;  // the current length-prefixed message
  bool inMessage_ = false;
};

}  // namespace news
