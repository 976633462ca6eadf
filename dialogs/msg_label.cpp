#include "dialogs/msg_label.h"

#include <cstdio>
#include <cstring>

#include "dialogs/msg_label_table.h"

namespace orv::dialogs {

char* messageLabel(std::uint32_t msg, char* buf) {
  // The names are kept in groups of 16 numbers; a group exists when one of its numbers has
  // a name, and inside it the others are empty.
  bool groupPresent = false;
  for (const MsgName& m : kMsgNames) {
    if (m.number == msg) {
      std::strcpy(buf, m.name);
      return buf;
    }
    if (m.number / 16 == msg / 16) groupPresent = true;
  }
  if (groupPresent) {
    buf[0] = '\0';
  } else {
    std::snprintf(buf, kMsgLabelBuffer, "Window Message: %4lu", static_cast<unsigned long>(msg));
  }
  return buf;
}

}  // namespace orv::dialogs
