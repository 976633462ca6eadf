#include "shell/dialog_boxes.h"

#include "pensirolib.h"
#include "platform/window.h"

namespace shell {

int DialogBoxes::show(const BoxRequest& box) {
  const platform::WindowHandle owner =
      box.owner && box.owner != platform::kDesktop && platform::isWindow(box.owner) ? box.owner : 0;
  const int r = ::ThreeButtonBox(owner, box.title.c_str(), box.text.c_str(), box.buttons[0].c_str(),
                                 box.buttons[1].c_str(), box.buttons[2].c_str(), box.bitmap);
  // A box that could not be made (no queue on this thread) counts as dismissed.
  return r >= 1 && r <= 3 ? r : 2;
}

}  // namespace shell
