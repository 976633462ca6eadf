/*
 * Builds and runs a modal box of a picture, a text and up to three buttons. runMessageBox collects
 * the contents in a MSGBOXDATA on its stack and passes its address with InitDialog, where
 * initialise fills the controls; pressing a button then ends the box with that button's number.
 * The picture's bitmap is created at the start, its handle is kept in window word 0, and Destroy
 * releases it.
 */
#include "dialogs/message_box.h"

#include "platform/font_info.h"

namespace orv::dialogs {
using namespace platform;

namespace {

// Dialog units: the picture (48 by 64 pixels with the default font) at the left, the text
// area four lines high beside it, three buttons of one size below.
DialogTemplate makeTemplate() {
  DialogTemplate t;
  t.id = kMsgBoxTemplate;
  t.rect = Rect{0, 0, kMsgBoxCx, kMsgBoxCy};
  constexpr std::uint32_t kShown = ws::Visible;
  t.controls = {
      {kMsgBoxUpperFrame, ControlKind::GroupBox, "", kShown, Rect{4, 2, 192, 50}},
      {kMsgBoxImage, ControlKind::Image, "", kShown, Rect{10, 6, 28, 32}},
      {kMsgBoxText, ControlKind::Static, "", kShown | cs::Top | cs::WordBreak,
       Rect{46, 8, 144, 8 * kMsgBoxTextLines}},
      {kMsgBoxButtonFrame, ControlKind::GroupBox, "", kShown, Rect{4, 54, 192, 24}},
      {1, ControlKind::PushButton, "", kShown | ws::Group | cs::DefaultButton, Rect{10, 59, 56, 14}},
      {2, ControlKind::PushButton, "", kShown, Rect{72, 59, 56, 14}},
      {3, ControlKind::PushButton, "", kShown, Rect{134, 59, 56, 14}},
  };
  return t;
}

void initialise(WindowHandle dlg, const MSGBOXDATA& d) {
  centreOnScreen(dlg);
  setWindowText(dlg, d.pszTitle ? d.pszTitle : "");
  setDialogItemText(dlg, kMsgBoxText, d.pszText ? d.pszText : "");
  const char* texts[3] = {d.szButton1, d.szButton2, d.szButton3};
  WindowHandle firstShown = 0;
  for (std::uint16_t id = 1; id <= 3; ++id) {
    WindowHandle b = dialogItem(dlg, id);
    // An empty text hides the button, and the leftmost button left showing is remembered for the
    // focus. For the texts "", "OK", "" that is button 2.
    if (texts[id - 1][0] != '\0') {
      setWindowText(b, texts[id - 1]);
      if (!firstShown) firstShown = b;
    } else {
      showWindow(b, false);
    }
  }
  if (d.hmodResources) {
    // An id without an image gives null; the box then appears without a picture and no handle is
    // stored.
    if (const Bitmap* image = d.hmodResources(d.idBitmap)) {
      BitmapHandle h = createBitmap(*image);
      sendDialogItemMessage(dlg, kMsgBoxImage, msg::ImageSetHandle, h);
      setWindowWord(dlg, 0, h);
    }
  }
  // With every button hidden the dialog itself keeps the keyboard, so Escape still closes it.
  setFocus(firstShown ? firstShown : dlg);
}

}  // namespace

const DialogTemplate& msgBoxTemplate() {
  static const DialogTemplate t = makeTemplate();
  return t;
}

void centreOnScreen(WindowHandle dlg) {
  FontMetrics f;
  // Without usable font metrics the dialog stays where it is. The test also keeps the divisions
  // below from dividing by zero.
  if (!windowFontMetrics(dlg, f) || f.averageCharWidth <= 0 || f.lineHeight <= 0) return;
  ScreenSize screen = screenSize();
  Rect r = windowRect(dlg);
  // A dialog unit is a quarter of the average character width across and an eighth of the line
  // height down. A screen 1920 pixels wide with 8-pixel characters is 1920 * 4 / 8 = 960 units, so
  // a box of 200 lands at x = 380.
  int screenCx = screen.cx * 4 / f.averageCharWidth;
  int screenCy = screen.cy * 8 / f.lineHeight;
  r.x = (screenCx - r.cx) / 2;
  r.y = (screenCy - r.cy) / 2;
  setWindowRect(dlg, r);
}

MResult msgBoxProc(WindowHandle dlg, MsgId m, MParam mp1, MParam mp2) {
  switch (m) {
    case msg::InitDialog:
      if (const auto* d = mpToPtr<const MSGBOXDATA>(mp2)) initialise(dlg, *d);
      // The default handling runs for its effects and its result is dropped, because the answer
      // here must be 1.
      defaultDialogProc(dlg, m, mp1, mp2);
      return 1;  // the focus is given already
    case msg::Command:
      if (lowWord(mp1) >= 1 && lowWord(mp1) <= 3) dismissDialog(dlg, lowWord(mp1));
      break;
    case msg::Destroy:
      if (BitmapHandle h = windowWord(dlg, 0)) {
        deleteBitmap(h);
        // Clearing the word keeps a repeated Destroy from deleting the same bitmap twice.
        setWindowWord(dlg, 0, 0);
      }
      break;
    default:
      break;
  }
  return defaultDialogProc(dlg, m, mp1, mp2);
}

int runMessageBox(WindowHandle owner, const char* title, const char* text, const char* button1,
                  const char* button2, const char* button3, std::uint32_t image) {
  MSGBOXDATA d;
  d.hmodResources = findResourceModule();
  if (!d.hmodResources) return 0;
  d.pszTitle = title;
  d.pszText = text;
  // Button texts are copied and cut to kButtonTextMax bytes, and a null one becomes empty and so
  // hides its button. Title and text stay the caller's pointers, which must remain valid while the
  // box runs.
  copyTextCut(d.szButton1, button1, kButtonTextMax);
  copyTextCut(d.szButton2, button2, kButtonTextMax);
  copyTextCut(d.szButton3, button3, kButtonTextMax);
  d.idBitmap = image;
  return static_cast<int>(dialogBox(kDesktop, owner, msgBoxProc, msgBoxTemplate(), &d));
}

}  // namespace orv::dialogs
