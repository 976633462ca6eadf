// The message boxes and entry dialogs of libpensiro.so with C linkage.
#include "dialogs/box_images.h"
#include "dialogs/entry_dialog.h"
#include "dialogs/message_box.h"
#include "pensirolib.h"

using namespace orv::dialogs;

extern "C" {

// The text goes to the middle of the three buttons, so the outer two are hidden. OK therefore ends
// the box with 2, the same code that Escape gives.
int ErrBox(uintptr_t hwndOwner, const char* pszTitle, const char* pszText) {
  return runMessageBox(hwndOwner, pszTitle, pszText, "", "OK", "", kImageStop);
}

int InfoBox(uintptr_t hwndOwner, const char* pszTitle, const char* pszText) {
  // As in ErrBox, OK is button 2, so a caller sees 2 and not 1 after the box is closed.
  return runMessageBox(hwndOwner, pszTitle, pszText, "", "OK", "", kImageInfo);
}

// The standard message box's codes for Yes and No: the button's number plus 5. Without the
// library's module the answer is 0, as from every box.
int YesNoBox(uintptr_t hwndOwner, const char* pszTitle, const char* pszText) {
  // This check has to come before the addition: runMessageBox also gives 0 without the module, and
  // adding 5 would turn that into 5. With the module, Yes is 1 + 5 = 6 and No is 2 + 5 = 7.
  if (!findResourceModule()) return 0;
  return runMessageBox(hwndOwner, pszTitle, pszText, "Yes", "No", "", kImageQuestion) + 5;
}

// OK gives 1 and Cancel 2. Escape gives 2 as well, so it counts as Cancel.
int OkCancelBox(uintptr_t hwndOwner, const char* pszTitle, const char* pszText) {
  return runMessageBox(hwndOwner, pszTitle, pszText, "OK", "Cancel", "", kImageQuestion);
}

// A null or empty button text hides that button without renumbering the others: with only the
// second and third given, the answers are still 2 and 3. Texts longer than kButtonTextMax bytes
// are cut.
int ThreeButtonBox(uintptr_t hwndOwner, const char* pszTitle, const char* pszText,
                   const char* pszButton1, const char* pszButton2, const char* pszButton3,
                   uint32_t idBitmap) {
  return runMessageBox(hwndOwner, pszTitle, pszText, pszButton1, pszButton2, pszButton3, idBitmap);
}

uintptr_t MsgBoxProc(uintptr_t hwnd, uint32_t msg, uintptr_t mp1, uintptr_t mp2) {
  return msgBoxProc(hwnd, msg, mp1, mp2);
}

int OneFieldEntry(uintptr_t hwndOwner, const char* pszTitle, unsigned short usHelpId,
                  unsigned short usLimit, const char* pszLabel, char* pszText) {
  // pszText is read before it is written, so it must hold a terminated string on entry, and have
  // room for usLimit + 1 bytes for the answer.
  const EntryRow rows[] = {{2, usLimit, pszLabel, pszText}};
  return runEntryDialog(hwndOwner, pszTitle, usHelpId, rows, 1);
}

int TwoFieldEntry(uintptr_t hwndOwner, const char* pszTitle, unsigned short usHelpId,
                  unsigned short usLimit1, const char* pszLabel1, char* pszText1,
                  unsigned short usLimit2, const char* pszLabel2, char* pszText2) {
  // Rows 1 and 2 are taken here, which leaves the third row to be hidden.
  const EntryRow rows[] = {{1, usLimit1, pszLabel1, pszText1}, {2, usLimit2, pszLabel2, pszText2}};
  return runEntryDialog(hwndOwner, pszTitle, usHelpId, rows, 2);
}

int ThreeFieldEntry(uintptr_t hwndOwner, const char* pszTitle, unsigned short usHelpId,
                    unsigned short usLimit1, const char* pszLabel1, char* pszText1,
                    unsigned short usLimit2, const char* pszLabel2, char* pszText2,
                    unsigned short usLimit3, const char* pszLabel3, char* pszText3) {
  const EntryRow rows[] = {{1, usLimit1, pszLabel1, pszText1},
                           {2, usLimit2, pszLabel2, pszText2},
                           {3, usLimit3, pszLabel3, pszText3}};
  // The count must match the number of entries in rows, since the dialog code indexes the array by
  // it.
  return runEntryDialog(hwndOwner, pszTitle, usHelpId, rows, 3);
}

}  // extern "C"
