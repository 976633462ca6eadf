#include "shell/calc_manager.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "calc_session.h"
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

// One open case: the dialog's replies, its rates and the session.
struct OpenCase {
  OpenCase(WindowHandle dialog, WindowHandle packetManager, const val::NationalSettings& national)
      : sink(dialog), rates(packetManager), session(sink, rates, national) {}
  DialogReplySink sink;
  PacketRateSource rates;
  val::CalcSession session;
};

struct CalcManagerData {
  ManagerCommon common;
  WindowHandle hwndPacketManager = 0;
  WindowHandle hwndPrintManager = 0;  // 0 until UM_HANDLE 1004
  val::NationalSettings national;
  WindowHandle slots[CV_MAX_CASES] = {};
  OpenCase* cases[CV_MAX_CASES] = {};
  // While a request is served, this thread still serves what other threads send it (it
  // waits for the Packet Manager's rates, the dialog's control writes, the Print Manager):
  // a dialog's UC_CV_CLOSE can arrive then. The case in use is freed only once the request
  // is done; the slot is free at once.
  int serving = 0;
  OpenCase* retired[CV_MAX_CASES] = {};
  WindowHandle opening = 0;   // the dialog whose case is being opened (not in a slot yet)
  bool openingClosed = false;
};

void freeCase(OpenCase* c) {
  c->session.close();
  delete c;
}

// Marks a request being served; frees the cases closed meanwhile at its end.
class Serving {
 public:
  explicit Serving(CalcManagerData& r) : r_(r) { ++r_.serving; }
  ~Serving() {
    if (--r_.serving > 0) return;
    for (OpenCase*& c : r_.retired)
      if (c) freeCase(std::exchange(c, nullptr));
  }
  Serving(const Serving&) = delete;
  Serving& operator=(const Serving&) = delete;

 private:
  CalcManagerData& r_;
};

int slotOf(const CalcManagerData& r, WindowHandle dialog) {
  if (!dialog) return -1;
  for (int i = 0; i < CV_MAX_CASES; ++i)
    if (r.slots[i] == dialog) return i;
  return -1;
}

val::NationalSettings readNational(const AppContext& ctx) {
  if (!ctx.userProfile) return {};
  const Profile* p = ctx.userProfile;
  return val::nationalFromProfile([p](std::string_view key) { return p->queryString(kNationalApp, key); });
}

void open(CalcManagerData& r, WindowHandle window, WindowHandle dialog, const CvDialogData* data) {
  if (!r.hwndPrintManager) postMessage(r.common.owner, UM_QUERY_HANDLE, ID_PRINT_MANAGER, window);
  if (!dialog || !data || slotOf(r, dialog) >= 0) return;
  int free = -1;
  for (int i = 0; i < CV_MAX_CASES && free < 0; ++i)
    if (!r.slots[i]) free = i;
  if (free < 0) return;  // all 50 in use
  const CvDialogData copy = *data;  // the dialog may close (and free it) while rates load
  Serving serving(r);
  auto* c = new OpenCase(dialog, r.hwndPacketManager, r.national);
  r.opening = dialog;
  r.openingClosed = false;
  c->session.open(copy, dialog);
  r.opening = 0;
  if (std::exchange(r.openingClosed, false)) {
    freeCase(c);  // closed while it was being opened
    return;
  }
  r.slots[free] = dialog;
  r.cases[free] = c;
}

void closeCase(CalcManagerData& r, int slot) {
  if (slot < 0) return;
  OpenCase* c = std::exchange(r.cases[slot], nullptr);
  r.slots[slot] = 0;
  if (r.serving > 0) {
    for (OpenCase*& p : r.retired)
      if (!p) {
        p = c;  // at most 50 cases: there is always room
        return;
      }
  }
  freeCase(c);
}

void closeDialog(CalcManagerData& r, WindowHandle dialog) {
  if (dialog && dialog == r.opening) {
    r.openingClosed = true;
    return;
  }
  closeCase(r, slotOf(r, dialog));
}

bool isTextRequest(MsgId m) {
  switch (m) {
    case UM_CV_PRIMARY_BIRTH: case UM_CV_JOINT_BIRTH: case UM_CV_SURVIVOR_PCT: case UM_CV_VALUATION_DATE:
    case UM_CV_COUNT: case UM_CV_INTEREST: case UM_CV_COMMENCE: case UM_CV_STOP_DATE: case UM_CV_ADJUST_DATE:
    case UM_CV_AMOUNT: case UM_CV_MALE_TABLE: case UM_CV_FEMALE_TABLE: case UM_CV_MALE_ADJ_YEARS:
    case UM_CV_FEMALE_ADJ_YEARS: case UM_CV_ADJUST_AMOUNT: case UM_CV_GUAR_PERIOD:
    case UM_CV_REFUND_AMOUNT_INT: case UM_CV_REFUND_AMOUNT: case UM_CV_BENEFIT_AMOUNT_INT:
    case UM_CV_BENEFIT_AMOUNT: case UM_CV_REFUND_RATE: case UM_CV_BENEFIT_RATE: case UM_CV_REFUND_ACCRUAL:
    case UM_CV_BENEFIT_ACCRUAL: case UM_CV_PRESENT_VALUE: case UM_CV_AMOUNT_OTHER: case UM_CV_ADJUST_OTHER:
      return true;
    default:
      return false;
  }
}

}  // namespace

MResult CalcManagerProc(WindowHandle window, MsgId message, MParam mp1, MParam mp2) {
  if (message == msg::Create) {
    auto* r = createManagerRecord<CalcManagerData>(window, mp1, mp2);
    if (!r) return 1;
    r->hwndPacketManager = r->common.ctx->manager(Manager::Packet);
    r->national = readNational(*r->common.ctx);
    postUntilTaken(r->common.owner, UM_HANDLE, ID_CALC_MANAGER, window);
    return 0;
  }
  auto* r = windowPtr<CalcManagerData>(window, 0);
  if (!r) return defaultWindowProc(window, message, mp1, mp2);

  if (isTextRequest(message)) {
    const int slot = slotOf(*r, mp1);
    if (slot < 0) return 0;
    // Read now: the dialog may close and free its field slot while this request runs.
    const std::string text = mpToPtr<const char>(mp2) ? mpToPtr<const char>(mp2) : "";
    Serving serving(*r);
    r->cases[slot]->session.commit(message, text.c_str());
    return 0;
  }
  switch (message) {
    case UM_CV_OPEN:
      open(*r, window, mp1, mpToPtr<const CvDialogData>(mp2));
      return 0;
    case UM_CV_CHOICE: {
      const int slot = slotOf(*r, mp1);
      if (slot < 0) return 0;
      Serving serving(*r);
      r->cases[slot]->session.choice(lowWord(mp2), highWord(mp2));
      return 0;
    }
    case UM_CV_PRINT: {
      const int slot = slotOf(*r, mp1);
      // Only once the Print Manager is known; it copies the case before it answers.
      if (slot < 0 || !r->hwndPrintManager) return 0;
      Serving serving(*r);
      sendMessage(r->hwndPrintManager, msg::User, PRINT_VALUATION,
                  mpFromPtr(&r->cases[slot]->session.valuationCase()));
      return 0;
    }
    case msg::User:
      if (lowWord(mp1) == UC_CV_CLOSE) closeDialog(*r, mp2);
      return 0;
    case UM_HANDLE:
      if (lowWord(mp1) == ID_PRINT_MANAGER) r->hwndPrintManager = mp2;
      return 0;
    case UM_SYNC:
      answerSync(r->common, window);
      return 0;
    case UM_CLOSE:
      // Cases whose dialogs never said goodbye go with the manager.
      for (int i = 0; i < CV_MAX_CASES; ++i)
        if (r->slots[i]) closeCase(*r, i);
      finishClose(r->common, window, mp2);
      return 0;
    default:
      return defaultWindowProc(window, message, mp1, mp2);
  }
}

}  // namespace shell
