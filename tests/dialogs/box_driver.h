// Runs a modal box or entry dialog and acts in it as the user, from inside its own loop: the
// script is posted before the call and runs once the dialog is up. A script that leaves the
// dialog open gets it dismissed with kLeftOpen, so a broken case fails instead of hanging.
#pragma once
#include <functional>

#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace boxtest {

inline constexpr platform::MResult kLeftOpen = 0x7777;

class BoxDriver {
 public:
  using Script = std::function<void(platform::WindowHandle dialog)>;

  BoxDriver() {
    platform::registerClass("#box-driver", &BoxDriver::proc, 0, 1);
    platform::WindowSpec s;
    s.parent = platform::kObjectRoot;
    s.className = "#box-driver";
    window_ = platform::createWindow(s);
  }
  ~BoxDriver() { platform::destroyWindow(window_); }

  // Runs `call` (which opens the dialog) with `script` acting in it; returns what call returns.
  template <class Call> auto run(Script script, Call call) {
    script_ = std::move(script);
    current() = this;
    platform::postMessage(window_, kStep);
    auto result = call();
    current() = nullptr;
    return result;
  }
  bool ran() const { return ran_; }

 private:
  static constexpr platform::MsgId kStep = platform::msg::User + 0x7A0;
  static BoxDriver*& current() {
    static thread_local BoxDriver* d = nullptr;
    return d;
  }
  static platform::MResult proc(platform::WindowHandle w, platform::MsgId m, platform::MParam mp1,
                                platform::MParam mp2) {
    if (m == kStep && current()) {
      BoxDriver* d = current();
      d->ran_ = true;
      platform::WindowHandle dialog = platform::frameOf(platform::focusWindow());
      if (!dialog) dialog = platform::activeWindow();
      d->script_(dialog);
      if (platform::isWindow(dialog) && !platform::isDialogDismissed(dialog))
        platform::dismissDialog(dialog, kLeftOpen);
      return 0;
    }
    return platform::defaultWindowProc(w, m, mp1, mp2);
  }

  platform::WindowHandle window_ = 0;
  Script script_;
  bool ran_ = false;
};

}  // namespace boxtest
