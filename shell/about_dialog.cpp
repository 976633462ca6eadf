/*
 * Builds and runs the modal About box. runAboutDialog passes the context as the creation
 * parameter, and the procedure receives it in mp2 at InitDialog, where it stores a record from the
 * shared pool in the dialog's window data. Later messages reach the context and the help window
 * through that record, which goes back to the pool on Destroy. Messages not fully handled go on to
 * the default dialog procedure.
 */
#include "shell/about_dialog.h"

#include <new>

#include "pensiro/main_window_messages.h"
#include "pensiro/shell_messages.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/window_input.h"

namespace shell {

using namespace platform;

namespace {

struct AboutRecord {
  // Holds the record's own size, filled in by the default initialiser when the record is
  // constructed.
  std::uint16_t usSize = sizeof(AboutRecord);
  AppContext* ctx = nullptr;
  WindowHandle hwndHelp = 0;
};

}  // namespace

DialogTemplate aboutTemplate() {
  using CK = ControlKind;
  DialogTemplate t;
  t.id = about::Template;
  t.title = "About Orvello";
  t.rect = Rect{0, 0, 300, 120};
  t.controls = {
      ControlTemplate{about::Picture, CK::Image, "#22", ws::Visible, Rect{10, 10, 32, 48}},
      ControlTemplate{about::Title, CK::Static, MAIN_TITLE, ws::Visible | cs::Center, Rect{48, 14, 246, 30}},
      ControlTemplate{about::Version, CK::Static, "Commuted values of annuities and pensions", ws::Visible | cs::Center,
                      Rect{48, 50, 246, 12}},
      ControlTemplate{about::Ok, CK::PushButton, "OK", ws::Visible | ws::Group | cs::DefaultButton,
                      Rect{125, 96, 50, 16}},
  };
  return t;
}

MResult AboutDialogProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    auto* ctx = mpToPtr<AppContext>(mp2);
    if (ctx) {
      auto* r = new (poolAllocate(*ctx, sizeof(AboutRecord))) AboutRecord;
      r->ctx = ctx;
      // Copied when the dialog opens, so a help window created later is not seen by this dialog.
      r->hwndHelp = ctx->helpInstance;
      setWindowPtr(d, 0, r);
    }
    Accelerator f1;
    f1.key = vk::f(1);
    // F1 arrives as an ordinary Command message with this id and is handled below, so the template
    // needs no help button.
    f1.command = about::Help;
    setAcceleratorTable(d, {f1});
    const ScreenSize screen = screenSize();
    Rect rc = windowRect(d);
    // Centres the dialog on the screen: a width of 300 on a 1024 screen starts at 362.
    rc.x = (screen.cx - rc.cx) / 2;
    rc.y = (screen.cy - rc.cy) / 2;
    setWindowRect(d, rc);
    return 0;
  }
  // Null when the dialog was created without a context, so each use below tests it.
  auto* r = windowPtr<AboutRecord>(d, 0);
  switch (m) {
    case msg::Command:
      if (lowWord(mp1) == about::Help) {
        if (r && r->hwndHelp) postMessage(r->hwndHelp, hm::DisplayHelp, PANEL_ABOUT_KEYS, 0);
        return 0;
      }
      // Other commands, OK among them, are left to the default procedure.
      break;
    case msg::Destroy:
      if (r) {
        setWindowWord(d, 0, 0);
        // Taken out first, because the record that holds the pointer is destroyed before poolFree
        // needs the context.
        AppContext* ctx = r->ctx;
        r->~AboutRecord();
        poolFree(*ctx, r, sizeof(AboutRecord));
      }
      break;
    default:
      break;
  }
  return defaultDialogProc(d, m, mp1, mp2);
}

MResult runAboutDialog(AppContext& ctx, WindowHandle owner) {
  return dialogBox(kDesktop, owner, AboutDialogProc, aboutTemplate(), &ctx);
}

}  // namespace shell
