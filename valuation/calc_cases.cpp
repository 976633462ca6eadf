#include "calc_cases.h"

namespace orv::valuation {

CalcCases::CalcCases(RateSource &rates, const NationalSettings &national, SinkFactory sinks)
    : rates_(rates), national_(national), sinks_(std::move(sinks)) {}

bool CalcCases::open(std::uintptr_t hwndDialog, const CvDialogData &dialog) {
  if (hwndDialog == 0 || find(hwndDialog) != nullptr) return false;
  for (Slot &slot : slots_) {
    if (slot.hwnd != 0) continue;
    slot.sink = sinks_(hwndDialog);
    slot.session = std::make_unique<CalcSession>(*slot.sink, rates_, national_);
    slot.session->open(dialog, hwndDialog);
    slot.hwnd = hwndDialog;  // entered only after the first computation
    return true;
  }
  return false;
}

CalcSession *CalcCases::find(std::uintptr_t hwndDialog) {
  if (hwndDialog == 0) return nullptr;
  for (Slot &slot : slots_)
    if (slot.hwnd == hwndDialog) return slot.session.get();
  return nullptr;
}

void CalcCases::close(std::uintptr_t hwndDialog) {
  for (Slot &slot : slots_) {
    if (slot.hwnd != hwndDialog || hwndDialog == 0) continue;
    slot.session->close();
    slot.session.reset();
    slot.sink.reset();
    slot.hwnd = 0;
  }
}

int CalcCases::openCount() const {
  int n = 0;
  for (const Slot &slot : slots_) n += slot.hwnd != 0;
  return n;
}

}  // namespace orv::valuation
