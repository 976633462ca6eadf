// The Valuation Manager: its thread, window and the protocol, which is all it serves. The
// Print Manager lives in printing/, the Disk Manager in news/.
#include "platform/message_queue.h"
#include "shell/manager_thread.h"

namespace shell {

using namespace platform;

namespace {

struct ProtocolManagerData {
  ManagerCommon common;
};

MResult protocolManagerProc(WindowHandle window, MsgId msg, MParam mp1, MParam mp2, std::uint16_t id) {
  if (msg == platform::msg::Create) {
    auto* r = createManagerRecord<ProtocolManagerData>(window, mp1, mp2);
    if (!r) return 1;
    postUntilTaken(r->common.owner, UM_HANDLE, id, window);
    return 0;
  }
  auto* r = windowPtr<ProtocolManagerData>(window, 0);
  if (!r) return defaultWindowProc(window, msg, mp1, mp2);
  switch (msg) {
    case UM_SYNC:
      answerSync(r->common, window);
      return 0;
    case UM_CLOSE:
      finishClose(r->common, window, mp2);
      return 0;
    default:
      return defaultWindowProc(window, msg, mp1, mp2);
  }
}

}  // namespace

MResult ValuationManagerProc(WindowHandle w, MsgId m, MParam mp1, MParam mp2) {
  return protocolManagerProc(w, m, mp1, mp2, ID_VALUATION_MANAGER);
}

}  // namespace shell
