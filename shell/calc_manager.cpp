#include "shell/calc_manager.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "calc_cases.h"
#include "cv_fields.h"
#include "pensiro/calc_messages.h"
#include "pensiro/packet_messages.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/services/beep.h"
#include "platform/services/user_profile.h"
#include "platform/services/process_paths.h"
#include "shell/manager_thread.h"
#include "shell/packet_manager.h"

namespace shell {

using namespace platform;
namespace val = orv::valuation;

// ---------------------------------------------------------------- rates

int PacketRateSource::getRates(std::string_view key, int shift, int column, double out[val::kRateColumnSize]) {
  if (!packetManager_ || !isWindow(packetManager_)) return val::RatesNoSource;
  char k[16] = {};
  if (key.size() >= sizeof k) return val::RatesNoTable;
  std::memcpy(k, key.data(), key.size());
  double buffer[val::kRateColumnSize] = {};
  setRateRequest(buffer, shift, column);
  const MResult r = sendMessage(packetManager_, UM_GET_RATES, mpFromPtr(k), mpFromPtr(buffer));
  if (r == 0) std::memcpy(out, buffer, sizeof buffer);
  return static_cast<int>(r);
}

// ---------------------------------------------------------------- replies

namespace {
void postReply(WindowHandle dialog, std::uint16_t code, std::uint16_t id, MParam mp2) {
  postMessage(dialog, msg::User, makeParam(code, id), mp2);  // a reply that cannot be posted is lost
}
}  // namespace

const void* DialogReplySink::keep(std::uint32_t key, std::string_view bytes) {
  auto it = last_.find(key);
  if (it != last_.end() && *it->second == bytes) return it->second->data();
  const std::string& copy = kept_.emplace_back(bytes);
  last_[key] = &copy;
  return copy.data();
}

void DialogReplySink::error(val::ControlId id, const char* reply) {
  MParam mp2 = 0;
  if (reply) {
    // Title, NUL, message, NUL.
    const std::size_t title = std::strlen(reply);
    const std::size_t message = std::strlen(reply + title + 1);
    mp2 = mpFromPtr(keep(0x10000u | id, std::string_view(reply, title + 1 + message + 1)));
  }
  postReply(dialog_, UC_CV_ERROR, id, mp2);
}

void DialogReplySink::update(val::ControlId id, val::CvUpdateValue value) {
  MParam mp2 = 0;
  if (auto p = std::get_if<const char*>(&value)) {
    if (*p) mp2 = mpFromPtr(keep(id, std::string_view(*p, std::strlen(*p) + 1)));
  } else if (auto d = std::get_if<const double*>(&value)) {
    if (*d) mp2 = mpFromPtr(keep(id, std::string_view(reinterpret_cast<const char*>(*d), sizeof(double))));
  } else if (auto b = std::get_if<const val::Bool32*>(&value)) {
    if (*b) mp2 = mpFromPtr(keep(id, std::string_view(reinterpret_cast<const char*>(*b), sizeof(val::Bool32))));
  } else if (auto n = std::get_if<std::uint32_t>(&value)) {
    mp2 = *n;
  }
  if (id == cvid::AmountOther) {
    // The other-basis amount must arrive: retried every millisecond while the dialog exists,
    // serving meanwhile what is sent to this thread (the dialog may be waiting in a send to
    // it, its queue full).
    postUntilTaken(dialog_, msg::User, makeParam(UC_CV_UPDATE, id), mp2);
    return;
  }
  postReply(dialog_, UC_CV_UPDATE, id, mp2);
}

void DialogReplySink::fixup() { postMessage(dialog_, UM_CV_FIXUP, 0, 0); }

void DialogReplySink::setControlText(val::ControlId id, const char* text) {
  const WindowHandle d = dialog_;
  runOnWindowThread(d, [d, id, text]() -> MResult { return setDialogItemText(d, id, text ? text : "") ? 1 : 0; });
}

void DialogReplySink::selectItem(val::ControlId id, std::uint16_t index) {
  const WindowHandle d = dialog_;
  runOnWindowThread(d, [d, id, index]() -> MResult {
    return sendDialogItemMessage(d, id, msg::ListSelectItem, index, 1);
  });
}

void DialogReplySink::beep(unsigned hertz, unsigned milliseconds) { platform::beep(hertz, milliseconds); }

// ---------------------------------------------------------------- the manager

namespace {

// What the manager owns beside its pool record: the rates every case reads and the cases.
struct CalcManagerState {
  CalcManagerState(WindowHandle packetManager, const val::NationalSettings& national)
      : rates(packetManager),
        cases(rates, national, [](std::uintptr_t dialog) { return std::make_unique<DialogReplySink>(dialog); }) {}
  PacketRateSource rates;
  val::CalcCases cases;
};

struct CalcManagerData {
  ManagerCommon common;
  WindowHandle hwndPacketManager = 0;
  WindowHandle hwndPrintManager = 0;  // 0 until UM_HANDLE 1004
  // The pool record is plain data: its one owner of the cases is made at creation and
  // taken back into a unique_ptr at UM_CLOSE.
  CalcManagerState* state = nullptr;
};

val::NationalSettings readNational(const AppContext& ctx) {
  if (!ctx.userProfile) return {};
  const Profile* p = ctx.userProfile;
  return val::nationalFromProfile([p](std::string_view key) { return p->queryString(kNationalApp, key); });
}

}  // namespace

MResult CalcManagerProc(WindowHandle window, MsgId message, MParam mp1, MParam mp2) {
  if (message == msg::Create) {
    auto* r = createManagerRecord<CalcManagerData>(window, mp1, mp2);
    if (!r) return 1;
    r->hwndPacketManager = r->common.ctx->manager(Manager::Packet);
    r->state = std::make_unique<CalcManagerState>(r->hwndPacketManager, readNational(*r->common.ctx)).release();
    postUntilTaken(r->common.owner, UM_HANDLE, ID_CALC_MANAGER, window);
    return 0;
  }
  auto* r = windowPtr<CalcManagerData>(window, 0);
  if (!r) return defaultWindowProc(window, message, mp1, mp2);

  val::CalcCases& cases = r->state->cases;
  if (val::fieldOfRequest(message) != nullptr) {
    val::CalcSession* session = cases.find(mp1);
    if (!session) return 0;
    // Read now: the dialog may close and free its field slot while this request runs.
    const std::string text = mpToPtr<const char>(mp2) ? mpToPtr<const char>(mp2) : "";
    val::CalcCases::Serving serving(cases);
    session->commit(message, text.c_str());
    return 0;
  }
  switch (message) {
    case UM_CV_OPEN: {
      if (!r->hwndPrintManager) postMessage(r->common.owner, UM_QUERY_HANDLE, ID_PRINT_MANAGER, window);
      const auto* data = mpToPtr<const CvDialogData>(mp2);
      if (!data) return 0;
      const CvDialogData copy = *data;  // the dialog may close (and free it) while rates load
      cases.open(mp1, copy);
      return 0;
    }
    case UM_CV_CHOICE: {
      val::CalcSession* session = cases.find(mp1);
      if (!session) return 0;
      val::CalcCases::Serving serving(cases);
      session->choice(lowWord(mp2), highWord(mp2));
      return 0;
    }
    case UM_CV_PRINT: {
      val::CalcSession* session = cases.find(mp1);
      // Only once the Print Manager is known; it copies the case before it answers.
      if (!session || !r->hwndPrintManager) return 0;
      val::CalcCases::Serving serving(cases);
      sendMessage(r->hwndPrintManager, msg::User, PRINT_VALUATION, mpFromPtr(&session->valuationCase()));
      return 0;
    }
    case msg::User:
      if (lowWord(mp1) == UC_CV_CLOSE) cases.close(mp2);
      return 0;
    case UM_HANDLE:
      if (lowWord(mp1) == ID_PRINT_MANAGER) r->hwndPrintManager = mp2;
      return 0;
    case UM_SYNC:
      answerSync(r->common, window);
      return 0;
    case UM_CLOSE:
      // Cases whose dialogs never said goodbye go with the manager.
      std::unique_ptr<CalcManagerState>(std::exchange(r->state, nullptr)).reset();
      finishClose(r->common, window, mp2);
      return 0;
    default:
      return defaultWindowProc(window, message, mp1, mp2);
  }
}

}  // namespace shell
