// The one dialog behind every message box: an image at the left, the message wrapped to its
// right in four lines at most, and three equal buttons along the bottom (1, 2, 3 from the
// left; an empty text hides a button; Escape gives 2).
#pragma once
#include <cstdint>

#include "dialogs/resource_module.h"
#include "platform/dialog.h"

namespace orv::dialogs {

inline constexpr std::uint16_t kMsgBoxTemplate = 1001;
inline constexpr std::uint16_t kMsgBoxImage = 10;
inline constexpr std::uint16_t kMsgBoxText = 11;
inline constexpr std::uint16_t kMsgBoxUpperFrame = 12;
inline constexpr std::uint16_t kMsgBoxButtonFrame = 13;
inline constexpr std::size_t kButtonTextMax = 11;  // characters (bytes) of a button's text
inline constexpr int kMsgBoxTextLines = 4;
inline constexpr int kMsgBoxCx = 200;  // the box's fixed size in dialog units
inline constexpr int kMsgBoxCy = 80;

struct MSGBOXDATA {
  std::uint16_t usSize = sizeof(MSGBOXDATA);
  ResourceModule hmodResources = nullptr;  // the image is loaded from here
  const char* pszTitle = nullptr;          // referenced, not copied
  const char* pszText = nullptr;
  char szButton1[kButtonTextMax + 1] = {};  // empty: the button is hidden
  char szButton2[kButtonTextMax + 1] = {};
  char szButton3[kButtonTextMax + 1] = {};
  std::uint32_t idBitmap = 0;
};

const platform::DialogTemplate& msgBoxTemplate();

// The dialog procedure (exported from the library as MsgBoxProc).
platform::MResult msgBoxProc(platform::WindowHandle dlg, platform::MsgId m, platform::MParam mp1,
                             platform::MParam mp2);

// Runs the box modally to `owner` on the calling thread: the dismissal code, 0 when the
// library's module is not found, kDidError when the dialog cannot be created.
int runMessageBox(platform::WindowHandle owner, const char* title, const char* text,
                  const char* button1, const char* button2, const char* button3,
                  std::uint32_t image);

// Moves a dialog to the middle of the screen (in the dialog's units).
void centreOnScreen(platform::WindowHandle dlg);

}  // namespace orv::dialogs
