// The one dialog behind the entry functions: three rows of a label over an entry field, and
// "OK" (1), "Cancel" (2) and "Help" (3). One field uses the middle row, two the upper two.
#pragma once
#include <cstdint>

#include "dialogs/resource_module.h"
#include "platform/dialog.h"

namespace orv::dialogs {

inline constexpr std::uint16_t kEntryTemplate = 1002;
inline constexpr std::uint16_t kEntryLabel1 = 11;  // labels of rows 1-3: 11, 12, 13
inline constexpr std::uint16_t kEntryField1 = 21;  // fields of rows 1-3: 21, 22, 23
inline constexpr std::uint16_t kEntryOk = 1;
inline constexpr std::uint16_t kEntryCancel = 2;
inline constexpr std::uint16_t kEntryHelp = 3;
inline constexpr std::size_t kEntrySlot = 200;     // bytes of a field's text slot
inline constexpr std::uint16_t kEntryHelpCode = 0x8801;  // low word of the help request

struct ENTRYDLGDATA {
  std::uint16_t usSize = sizeof(ENTRYDLGDATA);
  ResourceModule hmodResources = nullptr;
  platform::WindowHandle hwndOwner = 0;  // receives the help request
  std::uint16_t usHelpId = 0;
  char szText1[kEntrySlot] = {};
  char szText2[kEntrySlot] = {};
  char szText3[kEntrySlot] = {};
};

const platform::DialogTemplate& entryTemplate();

platform::MResult entryDlgProc(platform::WindowHandle dlg, platform::MsgId m, platform::MParam mp1,
                               platform::MParam mp2);

// One row the caller uses: its 1-based position, limit, label and buffer.
struct EntryRow {
  int row = 2;
  std::uint16_t limit = 0;
  const char* label = nullptr;
  char* buffer = nullptr;
};

// Runs the dialog with `count` rows: 1 with the buffers updated, 2 cancelled (buffers
// untouched), 0 when the library's module is not found, kDidError when it cannot be created.
int runEntryDialog(platform::WindowHandle owner, const char* title, std::uint16_t helpId,
                   const EntryRow* rows, int count);

}  // namespace orv::dialogs
