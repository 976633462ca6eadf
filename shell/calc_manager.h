// The Calc Manager (window id 1003): holds every open commuted value case, up to 50, one
// CalcSession each, keyed by the dialog's window. Requests come from the dialogs (their
// window first); replies are posted back, direct control writes are carried out on the
// dialog's thread. Table columns come from the Packet Manager by UM_GET_RATES.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/message.h"
#include "rate_source.h"
#include "reply_sink.h"

namespace shell {

// The engine's table columns through the Packet Manager's UM_GET_RATES.
class PacketRateSource final : public orv::valuation::RateSource {
 public:
  explicit PacketRateSource(platform::WindowHandle packetManager) : packetManager_(packetManager) {}
  int getRates(std::string_view key, int shift, int column, double out[orv::valuation::kRateColumnSize]) override;

 private:
  platform::WindowHandle packetManager_;
};

// The engine's replies as the dialog receives them: UC_CV_ERROR and UC_CV_UPDATE posted
// as WM_USER (code low, control id high), UM_CV_FIXUP, and the writes into controls 442,
// 501, 502 and the selections in 401, 402 done on the dialog's own thread.
//
// A posted reply is read on the dialog's thread while this thread may already be serving
// the next request, which rewrites the case. So a reply never points into the case: it
// points to a copy of the text or number as it was when the reply was made, kept here
// (unchanged) until the case closes. A reply that repeats the last one for its control
// shares that copy.
class DialogReplySink final : public orv::valuation::ReplySink {
 public:
  explicit DialogReplySink(platform::WindowHandle dialog) : dialog_(dialog) {}
  void error(orv::valuation::ControlId id, const char* reply) override;
  void update(orv::valuation::ControlId id, orv::valuation::CvUpdateValue value) override;
  void fixup() override;
  void setControlText(orv::valuation::ControlId id, const char* text) override;
  void selectItem(orv::valuation::ControlId id, std::uint16_t index) override;
  void beep(unsigned hertz, unsigned milliseconds) override;

 private:
  // The kept copy of `bytes` for replies of control `id` (errors keyed apart).
  const void* keep(std::uint32_t key, std::string_view bytes);

  platform::WindowHandle dialog_;
  std::deque<std::string> kept_;                       // never moved once made
  std::unordered_map<std::uint32_t, const std::string*> last_;  // per key, the latest copy
};

}  // namespace shell
