// The image control: shows the bitmap it was handed (a static control otherwise).
#include "platform/bitmap.h"
#include "platform/control_internal.h"
#include "platform/window_view.h"

namespace platform::detail {

MResult imageProc(WindowHandle window, MsgId m, MParam mp1, MParam mp2) {
  ControlState& st = ensureState(window, ControlKind::Image);
  switch (m) {
    case msg::ImageSetHandle:
      st.image = mp1;
      notifyView(window, Change::Paint);
      return 1;
    case msg::ImageQueryHandle:
      return st.image;
    default:
      return controlCommon(window, m, mp1, mp2);
  }
}

}  // namespace platform::detail
