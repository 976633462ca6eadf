#include "shell/dialog_boxes.h"

#include <algorithm>
#include <sstream>

#include "platform/message_queue.h"

namespace shell {

using namespace platform;

namespace {

MResult BoxProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    const ScreenSize s = screenSize();
    Rect r = windowRect(d);
    r.x = (s.cx - r.cx) / 2;
    r.y = (s.cy - r.cy) / 2;
    setWindowRect(d, r);
    return 0;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

}  // namespace

DialogTemplate boxTemplate(const BoxRequest& box) {
  std::istringstream in(box.text);
  std::string line;
  int lines = 0;
  std::size_t widest = 0;
  while (std::getline(in, line)) {
    ++lines;
    widest = std::max(widest, line.size());
  }
  lines = std::max(lines, 1);
  const int width = std::clamp(static_cast<int>(widest) * 4 + 24, 200, 400);
  const int textHeight = lines * 8 + 4;
  DialogTemplate t;
  t.id = 1700;
  t.title = box.title;
  t.style = ws::Visible;
  t.rect = Rect{0, 0, width, textHeight + 40};
  t.controls.push_back(ControlTemplate{kBoxTextId, ControlKind::Static, box.text, ws::Visible,
                                       Rect{12, 10, width - 24, textHeight}});
  const int bw = 56, gap = 8, y = textHeight + 18;
  const int x0 = (width - 3 * bw - 2 * gap) / 2;
  bool first = true;
  for (int i = 0; i < 3; ++i) {
    if (box.buttons[static_cast<std::size_t>(i)].empty()) continue;
    std::uint32_t style = ws::Visible;
    if (first) style |= ws::Group | cs::DefaultButton;
    first = false;
    t.controls.push_back(ControlTemplate{static_cast<std::uint16_t>(i + 1), ControlKind::PushButton,
                                         box.buttons[static_cast<std::size_t>(i)], style,
                                         Rect{x0 + i * (bw + gap), y, bw, 16}});
  }
  return t;
}

int DialogBoxes::show(const BoxRequest& box) {
  if (!MessageQueue::current()) return 2;
  const WindowHandle owner = box.owner && box.owner != kDesktop && isWindow(box.owner) ? box.owner : 0;
  const MResult r = dialogBox(kDesktop, owner, BoxProc, boxTemplate(box));
  return r >= 1 && r <= 3 ? static_cast<int>(r) : 2;
}

}  // namespace shell
