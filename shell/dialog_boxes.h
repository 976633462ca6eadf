// Message boxes as platform dialogs on the calling thread (any thread with a queue): the
// title, the text, and up to three buttons left, middle and right; Escape gives 2.
#pragma once
#include "platform/dialog.h"
#include "shell/message_boxes.h"

namespace shell {

class DialogBoxes final : public MessageBoxes {
 public:
  int show(const BoxRequest& box) override;
};

platform::DialogTemplate boxTemplate(const BoxRequest& box);
inline constexpr std::uint16_t kBoxTextId = 10;

}  // namespace shell
