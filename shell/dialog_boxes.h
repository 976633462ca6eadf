// Message boxes as libpensiro.so's boxes on the calling thread (any thread with a queue):
// the title, the text, the image, and up to three buttons left, middle and right.
#pragma once
#include "shell/message_boxes.h"

namespace shell {

class DialogBoxes final : public MessageBoxes {
 public:
  int show(const BoxRequest& box) override;
};

}  // namespace shell
